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

}  // namespace
