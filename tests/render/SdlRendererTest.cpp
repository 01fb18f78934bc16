// Offscreen drawing with the software renderer: tints, fills, depth, canvases, letterboxing, clipping.
#include <gtest/gtest.h>

#include <algorithm>

#include "OffscreenScene.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Camera.h"
#include "platform/ui/GroupFade.h"
#include "platform/ui/Panel.h"

namespace {

using dc::test::OffscreenScene;
using dc::test::Rgba;
using eng::Color;

// Builds small scenes, draws them offscreen and checks the result by reading single pixels or
// counting bright ones. The helpers add sprites under a canvas, in logical pixels of a 1280 x 720
// screen, or under the scene's root, in world units seen through a camera. Art has to be written
// before the draw that uses it, and a changed property shows only after another draw. The art is
// plain white, so the colour read back is the tint itself, blended over black unless something
// lies beneath.
const char* const kWhiteSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16' "
    "fill='#ffffff'/></svg>";

// The position is local to the parent, and the size is centred on it. Without a picture the sprite
// is a plain rectangle in its colour. The returned reference lets a test change the sprite between
// draws.
eng::Sprite& addSprite(eng::Node& parent, eng::Vec3 at, eng::Vec2 size, Color color,
                       const std::string& picture = "") {
    eng::Node& n = parent.createChild("Sprite");
    n.setLocalPosition(at);
    auto& s = n.addComponent<eng::Sprite>();
    s.size = size;
    s.color = color;
    s.picture = picture;
    return s;
}

// The picture is fixed, so the caller must have written Fixtures/white beforehand. The fill
// direction keeps its default until the caller sets it.
eng::FillSprite& addFill(eng::Node& parent, eng::Vec3 at, eng::Vec2 size, eng::FillMethod method,
                         float amount) {
    eng::Node& n = parent.createChild("Fill");
    n.setLocalPosition(at);
    auto& f = n.addComponent<eng::FillSprite>();
    f.size = size;
    f.picture = "Fixtures/white";
    f.fillMethod = method;
    f.fillAmount = amount;
    return f;
}

// The tolerance takes up rounding, such as a half coming out as 127 or 128. Alpha is not compared.
void expectNear(Rgba actual, Rgba expected, int tolerance = 3) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

// White times (1, 0.5, 0) gives (255, 128, 0). Blue at alpha 0.5 over black gives 128 in blue.
TEST(SdlRenderer, TintsAPictureByMultiplyingItsColourAndFadesItWithAlpha) {
    OffscreenScene scene;
    scene.writeArt("Fixtures/white.svg", kWhiteSvg);
    eng::Node& canvas = scene.addCanvas();
    addSprite(canvas, {200, 200, 0}, {100, 100}, Color(1, 0.5f, 0), "Fixtures/white");
    addSprite(canvas, {600, 200, 0}, {100, 100}, Color(0, 0, 1, 0.5f), "Fixtures/white");
    scene.draw();
    expectNear(scene.pixel(200, 200), {255, 128, 0, 255});
    expectNear(scene.pixel(600, 200), {0, 0, 128, 255});
    // The first sprite spans y from 150 to 250, so row 300 is well below it.
    expectNear(scene.pixel(200, 300), {0, 0, 0, 255});  // outside the sprite
}

// The rectangle is 20 high and spans y from 350 to 370: the centre is green and row 375 still
// shows the black background.
TEST(SdlRenderer, DrawsAPlainRectangleInTheTintWhenASpriteHasNoPicture) {
    OffscreenScene scene;
    addSprite(scene.addCanvas(), {640, 360, 0}, {40, 20}, Color(0, 1, 0));
    scene.draw();
    expectNear(scene.pixel(640, 360), {0, 255, 0, 255});
    expectNear(scene.pixel(640, 375), {0, 0, 0, 255});
}

// Output sizes and the edges of a band at fractions of a logical pixel: a veil built of plain
// rectangles that meet there (above the band, the band, below it) must cover every output pixel once.
struct SeamCase {
    // Size of the output in pixels, which may differ from the logical 1280 x 720.
    int width, height;
    float top, bottom;  // logical y of the band's edges
};

class PlainRectangleSeams : public ::testing::TestWithParam<SeamCase> {};

// Half-transparent white over black reads 128 where a row is covered once. A gap would read 0 and
// an overlap about 191, so a tolerance of 3 tells the three apart.
TEST_P(PlainRectangleSeams, RectanglesThatShareAnEdgeMeetWithoutAGapOrAnOverlap) {
    const SeamCase c = GetParam();
    OffscreenScene scene(c.width, c.height);
    eng::Node& canvas = scene.addCanvas();
    const Color half(1, 1, 1, 0.5f);
    // Sprites are placed by their centre, so each rectangle sits midway between its two edges.
    // Together they fill the logical height from 0 to 720, sharing the edges at top and bottom.
    addSprite(canvas, {640, c.top / 2, 0}, {1280, c.top}, half);
    addSprite(canvas, {640, (c.top + c.bottom) / 2, 0}, {1280, c.bottom - c.top}, half);
    addSprite(canvas, {640, (c.bottom + 720) / 2, 0}, {1280, 720 - c.bottom}, half);
    scene.draw();
    // The smaller ratio, so that the whole logical screen fits. For 1000 x 563 that is 1000 / 1280
    // = 0.78125, as 563 / 720 is slightly larger.
    const float scale = std::min(static_cast<float>(c.width) / 1280, static_cast<float>(c.height) / 720);
    const int offset = (c.height - static_cast<int>(720 * scale)) / 2;
    for (float edge : {c.top, c.bottom}) {
        // The output row in which the edge falls: 397.7 at scale 0.5 is 198.85, hence row 198.
        // Checking three rows to either side catches a seam whichever way the renderer rounds.
        const int at = offset + static_cast<int>(edge * scale);
        for (int y = at - 3; y <= at + 3; ++y) {
            EXPECT_NEAR(scene.pixel(c.width / 2, y).r, 128, 3) << "output row " << y;
        }
    }
}

// The output sizes give scales of 1, 0.5, about 0.78 and 1.5, so the edges land at different
// fractions of an output pixel.
INSTANTIATE_TEST_SUITE_P(
    SdlRenderer, PlainRectangleSeams,
    ::testing::Values(SeamCase{1280, 720, 397.7f, 441.3f}, SeamCase{1280, 720, 90.9f, 300.2f},
                      SeamCase{640, 360, 397.7f, 441.3f}, SeamCase{640, 360, 203.5f, 441.1f},
                      SeamCase{1000, 563, 100.95f, 300.45f}, SeamCase{1920, 1080, 123.9f, 500.1f}));

// One fill method and direction, with the points that must be lit or dark at half fill. In the
// samples u runs to the right and v runs down, so v = 0.75 is in the lower half.
struct FillCase {
    const char* name;
    eng::FillMethod method;
    bool fromEnd;
    // Sample points in 0..1 of the sprite: (u, v, lit)
    std::vector<std::tuple<float, float, bool>> samples;
};

class FillSpriteDrawing : public ::testing::TestWithParam<FillCase> {};

// The sprite spans 540 to 740 across and 260 to 460 down, so the sample (0.25, 0.5) is read at
// pixel (590, 360).
TEST_P(FillSpriteDrawing, ShowsOnlyTheFilledPartAtHalf) {
    const FillCase& c = GetParam();
    OffscreenScene scene;
    scene.writeArt("Fixtures/white.svg", kWhiteSvg);
    eng::FillSprite& f = addFill(scene.addCanvas(), {640, 360, 0}, {200, 200}, c.method, 0.5f);
    // Set after the sprite is added but before the draw, so the one frame drawn already fills from
    // the wanted end.
    f.fillFromEnd = c.fromEnd;
    scene.draw();
    for (auto [u, v, lit] : c.samples) {
        const Rgba p = scene.pixel(static_cast<int>(540 + u * 200), static_cast<int>(260 + v * 200));
        // Filled parts are white and the rest black. The samples keep a quarter of the sprite away
        // from the boundary, so a softened edge can't affect them.
        EXPECT_EQ(p.r > 200, lit) << c.name << " at " << u << "," << v;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FillSpriteDrawing,
    ::testing::Values(
        FillCase{
            "horizontal", eng::FillMethod::Horizontal, false, {{0.25f, 0.5f, true}, {0.75f, 0.5f, false}}},
        FillCase{"horizontal from the right",
                 eng::FillMethod::Horizontal,
                 true,
                 {{0.25f, 0.5f, false}, {0.75f, 0.5f, true}}},
        FillCase{"vertical from the bottom",
                 eng::FillMethod::Vertical,
                 false,
                 {{0.5f, 0.25f, false}, {0.5f, 0.75f, true}}},
        FillCase{"vertical from the top",
                 eng::FillMethod::Vertical,
                 true,
                 {{0.5f, 0.25f, true}, {0.5f, 0.75f, false}}},
        FillCase{"radial clockwise from the top",
                 eng::FillMethod::Radial360,
                 false,
                 {{0.75f, 0.25f, true}, {0.75f, 0.75f, true}, {0.25f, 0.25f, false}, {0.25f, 0.75f, false}}},
        FillCase{"radial anticlockwise",
                 eng::FillMethod::Radial360,
                 true,
                 {{0.75f, 0.25f, false}, {0.25f, 0.75f, true}}}),
    [](const auto& info) {
        // Spaces are not allowed in test names: "radial anticlockwise" becomes
        // "radial_anticlockwise".
        std::string n = info.param.name;
        for (char& ch : n) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return n;
    });

// At zero not one pixel may be bright, not even a sliver along the starting line. At one, 9800 of
// the 100 x 100 = 10000 pixels are asked for, which leaves 2 percent for the edges.
TEST(SdlRenderer, DrawsNothingOfAFillSpriteAtZeroAndAllOfItAtOne) {
    OffscreenScene scene;
    scene.writeArt("Fixtures/white.svg", kWhiteSvg);
    eng::Node& canvas = scene.addCanvas();
    addFill(canvas, {300, 360, 0}, {100, 100}, eng::FillMethod::Radial360, 0);
    addFill(canvas, {900, 360, 0}, {100, 100}, eng::FillMethod::Radial360, 1);
    scene.draw();
    EXPECT_EQ(scene.countBright(250, 310, 100, 100), 0);
    EXPECT_GT(scene.countBright(850, 310, 100, 100), 9800);
}

TEST(SdlRenderer, LetterboxesTheLogicalScreenInAWindowOfAnotherShape) {
    OffscreenScene scene(1000, 1000);
    // The background colour makes the camera's area visible, so it can be told from the black bars
    // around it.
    scene.addCamera().getComponent<eng::Camera>()->backgroundColor = Color(0, 1, 0);
    scene.draw();
    // 1280 x 720 scaled by 1000 / 1280 is 1000 x 562.5, centred: black bars of about 219 pixels.
    expectNear(scene.pixel(500, 100), {0, 0, 0, 255});
    expectNear(scene.pixel(500, 900), {0, 0, 0, 255});
    // The picture runs from about row 219 to row 781, so rows 230 and 770 lie just inside its
    // edges. Column 2 below shows that there are no bars at the sides.
    expectNear(scene.pixel(500, 230), {0, 255, 0, 255});
    expectNear(scene.pixel(500, 770), {0, 255, 0, 255});
    expectNear(scene.pixel(2, 500), {0, 255, 0, 255});
}

// The scale is 640 / 1280 = 0.5, and the 360 rows of the picture are centred in 640.
TEST(SdlRenderer, ScalesLogicalPositionsIntoTheLetterboxedArea) {
    OffscreenScene scene(640, 640);
    addSprite(scene.addCanvas(), {640, 360, 0}, {100, 100}, Color(1, 1, 1));
    scene.draw();
    // Logical (640, 360) is the output's centre; 100 logical pixels are 50 output pixels.
    expectNear(scene.pixel(320, 320), {255, 255, 255, 255});
    // The sprite reaches 25 output pixels from the centre, so 22 is inside it and 28 outside.
    expectNear(scene.pixel(320 + 22, 320), {255, 255, 255, 255});
    expectNear(scene.pixel(320 + 28, 320), {0, 0, 0, 255});
}

// Both sprites cover the screen's centre. The nearer blue one wins at first; raising the order of
// the farther red one must outweigh depth.
TEST(SdlRenderer, DrawsNearerWorldSpritesOverFartherOnesUnlessTheSortingOrderSaysOtherwise) {
    OffscreenScene scene;
    scene.addCamera(40);
    // Two upright sprites overlapping on screen: the far one is higher up the screen by depth.
    eng::Sprite& far = addSprite(scene.root(), {0, 0, 1}, {2, 2}, Color(1, 0, 0));
    eng::Sprite& near = addSprite(scene.root(), {0, 0, 0}, {2, 2}, Color(0, 0, 1));
    scene.draw();
    expectNear(scene.pixel(640, 360), {0, 0, 255, 255});
    far.sortingOrder = 1;
    scene.draw();
    expectNear(scene.pixel(640, 360), {255, 0, 0, 255});
    (void)near;
}

// The far plane at 15 lies between the two depths, so the sprite at 10 is drawn and the one at 18
// is not. Moving the plane to 20 brings the second one in, which shows that nothing else was
// hiding it.
TEST(SdlRenderer, LeavesOutWorldSpritesBeyondTheCameraFarClipPlane) {
    OffscreenScene scene;
    eng::Camera& camera = *scene.addCamera(40).getComponent<eng::Camera>();
    camera.viewDistance = 10;
    camera.farClip = 15;
    addSprite(scene.root(), {-5, 0, 0}, {1, 1}, Color(1, 1, 1));  // depth 10
    addSprite(scene.root(), {5, 0, 8}, {1, 1}, Color(1, 1, 1));   // depth 18
    scene.draw();
    // The default output has the size of the logical screen, so projected positions can be used
    // directly as pixels.
    const eng::Vec2 a = camera.worldToScreen({-5, 0, 0});
    const eng::Vec2 b = camera.worldToScreen({5, 0, 8});
    EXPECT_GT(scene.pixel(static_cast<int>(a.x), static_cast<int>(a.y)).r, 200);
    EXPECT_EQ(scene.pixel(static_cast<int>(b.x), static_cast<int>(b.y)).r, 0);
    camera.farClip = 20;
    scene.draw();
    EXPECT_GT(scene.pixel(static_cast<int>(b.x), static_cast<int>(b.y)).r, 200);
}

// Each layer is larger than the one above it, so each shows at its own distance: blue reaches 25
// pixels from the centre, green 50, and at 150 only the red world sprite is left.
TEST(SdlRenderer, DrawsCanvasesOverTheBattlefieldAndHigherCanvasesOverLowerOnes) {
    OffscreenScene scene;
    scene.addCamera(40);
    addSprite(scene.root(), {0, 0, 0}, {10, 10}, Color(1, 0, 0));
    eng::Node& top = scene.addCanvas(5);
    eng::Node& bottom = scene.addCanvas(1);  // later in the tree, but a lower order
    addSprite(top, {640, 360, 0}, {50, 50}, Color(0, 0, 1));
    addSprite(bottom, {640, 360, 0}, {100, 100}, Color(0, 1, 0));
    scene.draw();
    expectNear(scene.pixel(640, 360), {0, 0, 255, 255});
    expectNear(scene.pixel(640 + 40, 360), {0, 255, 0, 255});
    expectNear(scene.pixel(640 + 150, 360), {255, 0, 0, 255});
}

// At x = 640 the raised panel comes first in the tree and still ends up over the later green
// sprite. At x = 800 neither sprite has a panel, so the later one covers the earlier.
TEST(SdlRenderer, DrawsACanvasInTreeOrderWithPanelDepthOnTop) {
    OffscreenScene scene;
    eng::Node& canvas = scene.addCanvas();
    eng::Node& raised = canvas.createChild("Raised");
    raised.addComponent<eng::Panel>().depth = 3;
    addSprite(raised, {640, 360, 0}, {50, 50}, Color(1, 0, 0));
    addSprite(canvas, {640, 360, 0}, {80, 80}, Color(0, 1, 0));  // later in the tree
    addSprite(canvas, {800, 360, 0}, {80, 80}, Color(0, 1, 0));
    addSprite(canvas, {800, 360, 0}, {50, 50}, Color(0, 0, 1));  // later: over the green one
    scene.draw();
    expectNear(scene.pixel(640, 360), {255, 0, 0, 255});
    expectNear(scene.pixel(800, 360), {0, 0, 255, 255});
}

// The fade sits two levels above the sprite, so its alpha must pass through the node between them.
// White at 0.5 over black reads 128, and at 0 nothing is left.
TEST(SdlRenderer, MultipliesGroupAlphaIntoEverythingBelowAFade) {
    OffscreenScene scene;
    eng::Node& canvas = scene.addCanvas();
    eng::Node& group = canvas.createChild("Group");
    auto& fade = group.addComponent<eng::GroupFade>();
    fade.alpha = 0.5f;
    addSprite(group.createChild("Inner"), {640, 360, 0}, {50, 50}, Color(1, 1, 1));
    scene.draw();
    expectNear(scene.pixel(640, 360), {128, 128, 128, 255});
    fade.alpha = 0;
    scene.draw();
    expectNear(scene.pixel(640, 360), {0, 0, 0, 255});
}

// The clip rectangle reaches 50 pixels from the window's centre and the sprite 200. So 40 pixels
// out is lit, while at 80 the sprite is cut off.
TEST(SdlRenderer, ClipsWhatIsBelowAClippingPanelToItsRectangle) {
    OffscreenScene scene;
    eng::Node& window = scene.addCanvas().createChild("Window");
    window.setLocalPosition({640, 360, 0});
    auto& panel = window.addComponent<eng::Panel>();
    panel.clip = true;
    panel.clipSize = {100, 100};
    // Relative to the window, so the sprite's centre falls on the clip rectangle's centre at (640,
    // 360).
    addSprite(window, {0, 0, 0}, {400, 40}, Color(1, 1, 1));
    scene.draw();
    expectNear(scene.pixel(640 + 40, 360), {255, 255, 255, 255});
    expectNear(scene.pixel(640 + 80, 360), {0, 0, 0, 255});
}

// The reset must empty the picture cache, as the count going from 1 to 0 shows. The next draw has
// to make the picture again without any help from the test.
TEST(SdlRenderer, DrawsPicturesAndTextAgainAfterTheGraphicsDeviceWasReset) {
    OffscreenScene scene;
    scene.writeArt("Fixtures/white.svg", kWhiteSvg);
    eng::Node& canvas = scene.addCanvas();
    addSprite(canvas, {200, 200, 0}, {100, 100}, Color(1, 1, 1), "Fixtures/white");
    scene.draw();
    EXPECT_EQ(scene.renderer().resources().cachedPictureCount(), 1u);
    scene.renderer().onDeviceReset();
    EXPECT_EQ(scene.renderer().resources().cachedPictureCount(), 0u);
    scene.draw();
    expectNear(scene.pixel(200, 200), {255, 255, 255, 255});
}

// Two separate ways to hide a sprite: switching off its node, or disabling the component on a node
// that stays active. The whole screen is counted, so either one showing up fails the test.
TEST(SdlRenderer, DrawsNothingOfInactiveNodesOrDisabledSprites) {
    OffscreenScene scene;
    eng::Node& canvas = scene.addCanvas();
    eng::Sprite& hidden = addSprite(canvas, {300, 360, 0}, {50, 50}, Color(1, 1, 1));
    hidden.node().setActive(false);
    eng::Sprite& disabled = addSprite(canvas, {900, 360, 0}, {50, 50}, Color(1, 1, 1));
    disabled.setEnabled(false);
    scene.draw();
    EXPECT_EQ(scene.countBright(0, 0, 1280, 720), 0);
}

}  // namespace
