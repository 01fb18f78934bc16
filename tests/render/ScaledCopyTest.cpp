// Pictures drawn larger than they were rasterised (a full-screen background on a large window) with the
// software renderer: kept in the target's own format when opaque, and cut to the screen before they are
// scaled, so that no frame makes a temporary surface of the whole drawn size.
#include <gtest/gtest.h>

#include <cstdlib>

#include "OffscreenScene.h"
#include "platform/render/Sprite.h"

namespace {

using dc::test::OffscreenScene;
using dc::test::Rgba;

// Four opaque quarters: red, green / blue, white.
const char* kQuarters =
    "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'><rect width='100' height='50' "
    "fill='#ff0000'/><rect x='100' width='100' height='50' fill='#00ff00'/><rect y='50' width='100' "
    "height='50' fill='#0000ff'/><rect x='100' y='50' width='100' height='50' fill='#ffffff'/></svg>";

void addPicture(eng::Node& canvas, eng::Vec3 at, eng::Vec2 size) {
    eng::Node& n = canvas.createChild("Background");
    n.setLocalPosition(at);
    auto& s = n.addComponent<eng::Sprite>();
    s.size = size;
    s.picture = "Fixtures/quarters";
    s.pivot = {0, 0};
}

bool near(Rgba p, int r, int g, int b) {
    return std::abs(p.r - r) < 8 && std::abs(p.g - g) < 8 && std::abs(p.b - b) < 8;
}

TEST(ScaledCopy, KeepsAnOpaquePictureInTheFormatOfTheScreenItIsDrawnOn) {
    OffscreenScene scene;
    scene.writeArt("Fixtures/quarters.svg", kQuarters);
    const eng::Picture& picture = scene.renderer().resources().picture("Fixtures/quarters", 200, 100);
    ASSERT_FALSE(picture.empty());
    Uint32 format = 0;
    SDL_QueryTexture(picture.texture, &format, nullptr, nullptr, nullptr);
    EXPECT_EQ(format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888));
}

// Drawn at 2400 x 1200 from the corner (-560, -240): the picture is rasterised at most at the layout's
// pixels and scaled up, most of it past the screen; its quarters still meet at (640, 360).
TEST(ScaledCopy, APictureScaledPastTheScreenKeepsItsPlaceWhenCutToTheScreen) {
    OffscreenScene scene;
    scene.writeArt("Fixtures/quarters.svg", kQuarters);
    addPicture(scene.addCanvas(), {-560, -240, 0}, {2400, 1200});
    scene.draw();
    struct Probe {
        int x, y, r, g, b;
    };
    for (const Probe& p : {Probe{636, 356, 255, 0, 0}, Probe{644, 356, 0, 255, 0}, Probe{636, 364, 0, 0, 255},
                           Probe{644, 364, 255, 255, 255}, Probe{0, 0, 255, 0, 0}, Probe{1279, 0, 0, 255, 0},
                           Probe{0, 719, 0, 0, 255}, Probe{1279, 719, 255, 255, 255}}) {
        const Rgba seen = scene.pixel(p.x, p.y);
        EXPECT_TRUE(near(seen, p.r, p.g, p.b))
            << "at " << p.x << ", " << p.y << ": " << seen.r << " " << seen.g << " " << seen.b;
    }
}

// A half-transparent picture drawn larger than its raster (a dialog panel growing open borrows the raster
// of its size at rest) is copied in bands of rows: its stripes grow lighter across every band's edge,
// with no row left out (the backdrop would show) and none blended twice (a lighter row, then darker).
TEST(ScaledCopy, AHalfTransparentPictureCopiedInBandsShowsNoSeam) {
    OffscreenScene scene;
    // Seven stripes from black to near white, half transparent.
    std::string stripes;
    for (int i = 0; i < 7; ++i) {
        const std::string grey = std::to_string(40 * i);
        stripes += "<rect y='" + std::to_string(10 * i) + "' width='100' height='10' fill='rgb(" + grey +
                   "," + grey + "," + grey + ")'/>";
    }
    scene.writeArt("Fixtures/gradient.svg",
                   "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='70'>"
                   "<g fill-opacity='0.5'>" +
                       stripes + "</g></svg>");
    eng::Node& canvas = scene.addCanvas();
    eng::Node& backdrop = canvas.createChild("Backdrop");
    backdrop.setLocalPosition({640, 360, 0});
    auto& fill = backdrop.addComponent<eng::Sprite>();
    fill.size = {1280, 720};
    fill.color = eng::Color(0, 0, 0.5f);
    ASSERT_EQ(scene.renderer().resources().preparePicture("Fixtures/gradient", 800, 560).width, 800);
    eng::Node& n = canvas.createChild("Panel");
    n.setLocalPosition({140, 10, 0});
    auto& s = n.addComponent<eng::Sprite>();
    s.size = {1000, 700};
    s.picture = "Fixtures/gradient";
    s.pivot = {0, 0};
    scene.draw();
    ASSERT_EQ(scene.renderer().resources().cachedPictureCount(), 1u) << "drawn from the 800 x 560 raster";
    int previous = scene.pixel(640, 14).r;
    for (int y = 15; y < 706; ++y) {
        const Rgba p = scene.pixel(640, y);
        EXPECT_GE(p.r, previous - 1) << "row " << y;
        EXPECT_FALSE(p.r < 5 && p.b > 110) << "row " << y << " shows the backdrop alone";
        previous = p.r;
    }
    EXPECT_GT(previous, 100);  // the last stripe, light
}

}  // namespace
