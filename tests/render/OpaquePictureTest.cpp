// Fully opaque pictures are copied without blending: the screen must look exactly as if blended.
#include <gtest/gtest.h>

#include <cstdlib>

#include "OffscreenScene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/GroupFade.h"

namespace {

using dc::test::OffscreenScene;
using dc::test::Rgba;
using eng::Color;

// A gradient with a circle on it, every pixel opaque; the wide one has one transparent column more on
// the right, so its left 64 columns are the same pixels but the picture has to be blended.
std::string gradientSvg(int width) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) +
           "' height='64'><defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'><stop offset='0' "
           "stop-color='#204080'/><stop offset='1' stop-color='#f0c030'/></linearGradient></defs><rect "
           "width='64' height='64' fill='url(#g)'/><circle cx='30' cy='34' r='19.3' fill='#c02020'/></svg>";
}

eng::Sprite& addSprite(eng::Node& parent, eng::Vec3 at, eng::Vec2 size, Color color,
                       const std::string& picture) {
    eng::Node& n = parent.createChild("Sprite");
    n.setLocalPosition(at);
    auto& s = n.addComponent<eng::Sprite>();
    s.size = size;
    s.color = color;
    s.picture = picture;
    s.pivot = {0, 0};
    return s;
}

class OpaquePicture : public ::testing::Test {
protected:
    static void writeArt(OffscreenScene& scene) {
        scene.writeArt("Fixtures/opaque.svg", gradientSvg(64));
        scene.writeArt("Fixtures/wide.svg", gradientSvg(65));
    }
    // Draws the picture over a half-grey backdrop with the tint and group alpha and returns its 64 x 64
    // pixels at (100, 100).
    static std::vector<Rgba> drawn(const std::string& picture, int width, Color tint, float groupAlpha = 1) {
        OffscreenScene scene;
        writeArt(scene);
        eng::Node& canvas = scene.addCanvas();
        addSprite(canvas, {80, 80, 0}, {120, 120}, Color(0.3f, 0.6f, 0.2f), "");
        eng::Node& group = canvas.createChild("Group");
        group.addComponent<eng::GroupFade>().alpha = groupAlpha;
        addSprite(group, {100, 100, 0}, {static_cast<float>(width), 64}, tint, picture);
        scene.draw();
        std::vector<Rgba> pixels;
        for (int y = 100; y < 164; ++y) {
            for (int x = 100; x < 164; ++x) {
                pixels.push_back(scene.pixel(x, y));
            }
        }
        return pixels;
    }
    // Pixels whose channels differ by more than `tolerance`.
    static int differences(const std::vector<Rgba>& a, const std::vector<Rgba>& b, int tolerance = 0) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            n += std::abs(a[i].r - b[i].r) > tolerance || std::abs(a[i].g - b[i].g) > tolerance ||
                 std::abs(a[i].b - b[i].b) > tolerance;
        }
        return n;
    }
};

TEST_F(OpaquePicture, IsKnownOpaqueOnlyWhenEveryRasterisedPixelIs) {
    OffscreenScene scene;
    writeArt(scene);
    EXPECT_TRUE(scene.renderer().resources().picture("Fixtures/opaque", 64, 64).opaque);
    EXPECT_FALSE(scene.renderer().resources().picture("Fixtures/wide", 65, 64).opaque);
    scene.writeArt(
        "Fixtures/dot.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><circle cx='8' cy='8' r='8' "
        "fill='#ffffff'/></svg>");
    EXPECT_FALSE(scene.renderer().resources().picture("Fixtures/dot", 16, 16).opaque);
}

// An opaque picture is kept in the target's own format, without an alpha channel; SDL blends such a
// picture under a partial alpha with its own rounding, one step off at most.
struct TintCase {
    const char* name;
    Color tint;
    float groupAlpha;
    int tolerance;
};

class OpaquePictureTint : public OpaquePicture, public ::testing::WithParamInterface<TintCase> {};

TEST_P(OpaquePictureTint, DrawsTheSamePixelsAsTheBlendedCopy) {
    const TintCase& c = GetParam();
    const std::vector<Rgba> copied = drawn("Fixtures/opaque", 64, c.tint, c.groupAlpha);
    const std::vector<Rgba> blended = drawn("Fixtures/wide", 65, c.tint, c.groupAlpha);
    EXPECT_EQ(differences(copied, blended, c.tolerance), 0);
    // The picture is really there: its red circle, not the backdrop, at the centre.
    const Rgba centre = copied[34 * 64 + 30];
    EXPECT_GT(centre.r, centre.g);
}

INSTANTIATE_TEST_SUITE_P(Tints, OpaquePictureTint,
                         ::testing::Values(TintCase{"white", Color(1, 1, 1), 1, 0},
                                           TintCase{"tinted", Color(1, 0.5f, 0.8f), 1, 0},
                                           TintCase{"halfTransparentTint", Color(1, 1, 1, 0.5f), 1, 1},
                                           TintCase{"halfFadedGroup", Color(1, 1, 1), 0.5f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpaquePicture, StillBlendsWithTheBackdropUnderAHalfTransparentTint) {
    const std::vector<Rgba> full = drawn("Fixtures/opaque", 64, Color(1, 1, 1), 1);
    const std::vector<Rgba> half = drawn("Fixtures/opaque", 64, Color(1, 1, 1, 0.5f), 1);
    // Backdrop (0.3, 0.6, 0.2) -> (77, 153, 51); half of the picture plus half of the backdrop.
    for (size_t i : {size_t{0}, size_t{34 * 64 + 30}, size_t{64 * 64 - 1}}) {
        EXPECT_NEAR(half[i].r, (full[i].r + 77) / 2, 3) << i;
        EXPECT_NEAR(half[i].g, (full[i].g + 153) / 2, 3) << i;
        EXPECT_NEAR(half[i].b, (full[i].b + 51) / 2, 3) << i;
    }
}

}  // namespace
