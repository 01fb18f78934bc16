// Mirrored and turned pictures land exactly where the plain picture does, at every window shape: the
// letterbox bars of a window that is not 16:9 must not move them (the castles and HUD of the right
// side are mirrored copies of the left ones).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "OffscreenScene.h"
#include "platform/render/Sprite.h"

namespace {

using dc::test::OffscreenScene;

const char* const kWhiteSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16' "
    "fill='#ffffff'/></svg>";

struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive output pixels
};

// The bounding box of the output pixels brighter than the threshold.
Box litBox(const OffscreenScene& scene, int width, int height, int threshold = 128) {
    Box b{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (scene.pixel(x, y).r > threshold) {
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
            }
        }
    }
    return b;
}

struct Pose {
    const char* name;
    bool flipX, flipY;
    float angle;  // degrees about the node's z axis
};

struct Window {
    int width, height;
};

void PrintTo(const Pose& p, std::ostream* os) {
    *os << p.name;
}
void PrintTo(const Window& w, std::ostream* os) {
    *os << w.width << "x" << w.height;
}

// One 200 x 120 white picture centred at logical (300, 200), added in the given pose.
eng::Sprite& addPicture(OffscreenScene& scene, Pose pose, eng::Vec2 pivot,
                        const std::string& picture = "Fixtures/white") {
    scene.writeArt("Fixtures/white.svg", kWhiteSvg);
    eng::Node& n = scene.addCanvas().createChild("Picture");
    n.setLocalPosition({300, 200, 0});
    n.setLocalEulerAngles({0, 0, pose.angle});
    auto& s = n.addComponent<eng::Sprite>();
    s.size = {200, 120};
    s.pivot = pivot;
    s.picture = picture;
    s.color = eng::Color(1, 1, 1);
    s.flipX = pose.flipX;
    s.flipY = pose.flipY;
    return s;
}

Box drawn(Window w, Pose pose, eng::Vec2 pivot) {
    OffscreenScene scene(w.width, w.height);
    addPicture(scene, pose, pivot);
    scene.draw();
    return litBox(scene, w.width, w.height);
}

class TurnedPicturePlacement : public ::testing::TestWithParam<std::tuple<Window, Pose>> {};

TEST_P(TurnedPicturePlacement, CoversTheSameOutputPixelsAsThePlainPicture) {
    const auto [w, pose] = GetParam();
    const Box plain = drawn(w, {"plain", false, false, 0}, {0.5f, 0.5f});
    const Box posed = drawn(w, pose, {0.5f, 0.5f});
    ASSERT_GE(plain.x1, plain.x0) << "the plain picture drew nothing";
    // A quarter turn swaps the box's sides about the same centre.
    const bool quarter = std::fmod(std::abs(pose.angle), 180.0f) == 90;
    const float cx = (plain.x0 + plain.x1) / 2.0f, cy = (plain.y0 + plain.y1) / 2.0f;
    const float halfW = (quarter ? plain.y1 - plain.y0 : plain.x1 - plain.x0) / 2.0f;
    const float halfH = (quarter ? plain.x1 - plain.x0 : plain.y1 - plain.y0) / 2.0f;
    EXPECT_NEAR(posed.x0, cx - halfW, 1) << "left edge";
    EXPECT_NEAR(posed.x1, cx + halfW, 1) << "right edge";
    EXPECT_NEAR(posed.y0, cy - halfH, 1) << "top edge";
    EXPECT_NEAR(posed.y1, cy + halfH, 1) << "bottom edge";
}

INSTANTIATE_TEST_SUITE_P(
    SdlRenderer, TurnedPicturePlacement,
    ::testing::Combine(::testing::Values(Window{1280, 720}, Window{844, 390}, Window{1920, 1080},
                                         Window{800, 600}),
                       ::testing::Values(Pose{"flipX", true, false, 0}, Pose{"flipY", false, true, 0},
                                         Pose{"flipXY", true, true, 0}, Pose{"turned90", false, false, 90},
                                         Pose{"turned180", false, false, 180})),
    [](const auto& info) {
        const Window w = std::get<0>(info.param);
        return std::to_string(w.width) + "x" + std::to_string(w.height) + "_" + std::get<1>(info.param).name;
    });

// The triangles a turned or mirrored picture is drawn with meet without a gap or an overlap: a half
// clear picture blends every pixel inside it exactly once.
TEST_P(TurnedPicturePlacement, BlendsEveryPixelOfAHalfClearPictureOnce) {
    const auto [w, pose] = GetParam();
    OffscreenScene scene(w.width, w.height);
    addPicture(scene, pose, {0.5f, 0.5f}).color = eng::Color(1, 1, 1, 0.5f);
    scene.draw();
    const Box b = litBox(scene, w.width, w.height, 64);
    ASSERT_GT(b.x1 - b.x0, 10);
    int uneven = 0;
    for (int y = b.y0 + 1; y < b.y1; ++y) {
        for (int x = b.x0 + 1; x < b.x1; ++x) {
            uneven += std::abs(scene.pixel(x, y).r - 128) > 3 ? 1 : 0;
        }
    }
    EXPECT_EQ(uneven, 0);
}

// Eight stripes from dark to bright red, left to right, and a light band along the top.
const char* const kStripesSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
    "<rect x='0' width='2' height='16' fill='#200000'/><rect x='2' width='2' height='16' fill='#400000'/>"
    "<rect x='4' width='2' height='16' fill='#600000'/><rect x='6' width='2' height='16' fill='#800000'/>"
    "<rect x='8' width='2' height='16' fill='#a00000'/><rect x='10' width='2' height='16' fill='#c00000'/>"
    "<rect x='12' width='2' height='16' fill='#e00000'/><rect x='14' width='2' height='16' fill='#ff0000'/>"
    "<rect width='16' height='3' fill='#00ff00'/></svg>";

// A mirrored picture is the plain one's mirror image pixel for pixel: no texel shifts inside it.
class MirrorImage : public ::testing::TestWithParam<Window> {};

// The red and green of every output pixel of the striped picture drawn in the pose.
std::vector<std::pair<int, int>> stripes(Window w, Pose pose) {
    OffscreenScene scene(w.width, w.height);
    scene.writeArt("Fixtures/stripes.svg", kStripesSvg);
    addPicture(scene, pose, {0.5f, 0.5f}, "Fixtures/stripes");
    scene.draw();
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < w.height; ++y) {
        for (int x = 0; x < w.width; ++x) {
            out.emplace_back(scene.pixel(x, y).r, scene.pixel(x, y).g);
        }
    }
    return out;
}

TEST_P(MirrorImage, ShowsThePlainPictureMirroredPixelForPixel) {
    const Window w = GetParam();
    const auto plain = stripes(w, {"plain", false, false, 0});
    const auto mirrored = stripes(w, {"flipX", true, false, 0});
    int x0 = w.width, x1 = -1;
    for (int i = 0; i < static_cast<int>(plain.size()); ++i) {
        if (plain[i].first > 16) {
            x0 = std::min(x0, i % w.width), x1 = std::max(x1, i % w.width);
        }
    }
    ASSERT_GT(x1 - x0, 10);
    int differ = 0;
    for (int y = 0; y < w.height; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const auto p = plain[y * w.width + x0 + x1 - x], m = mirrored[y * w.width + x];
            differ += std::abs(p.first - m.first) > 2 || std::abs(p.second - m.second) > 2 ? 1 : 0;
        }
    }
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(SdlRenderer, MirrorImage,
                         ::testing::Values(Window{1280, 720}, Window{844, 390}, Window{1920, 1080},
                                           Window{800, 600}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A mirror about the node's own position, as a negative scale gives: a picture hung from its left
// edge, mirrored, hangs from its right edge at the same point.
class MirroredPivotPlacement : public ::testing::TestWithParam<Window> {};

TEST_P(MirroredPivotPlacement, MirrorsAPictureWithAnOffCentrePivotAboutItsPosition) {
    const Window w = GetParam();
    const Box plain = drawn(w, {"plain", false, false, 0}, {0, 0});
    const Box mirrored = drawn(w, {"flipX", true, false, 0}, {0, 0});
    ASSERT_GE(plain.x1, plain.x0) << "the plain picture drew nothing";
    const float scale = std::min(w.width / 1280.0f, w.height / 720.0f);
    const float pivotX = (w.width - 1280 * scale) / 2 + 300 * scale;  // the node's x in output pixels
    EXPECT_NEAR(mirrored.x1 + 1, 2 * pivotX - plain.x0, 1.5f);
    EXPECT_NEAR(mirrored.x0, 2 * pivotX - (plain.x1 + 1), 1.5f);
    EXPECT_EQ(mirrored.y0, plain.y0);
    EXPECT_EQ(mirrored.y1, plain.y1);
}

INSTANTIATE_TEST_SUITE_P(SdlRenderer, MirroredPivotPlacement,
                         ::testing::Values(Window{1280, 720}, Window{844, 390}, Window{1920, 1080},
                                           Window{800, 600}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
