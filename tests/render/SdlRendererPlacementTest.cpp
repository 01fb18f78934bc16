// The window's placement through the SDL backend, on SDL's dummy video driver (one display, windows
// that keep the size and place they are given): opening at a saved placement, fitting one that is off
// the display, moving the window, and full screen keeping the size to come back to.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/render/SdlRenderer.h"

namespace {

using eng::DisplayArea;
using eng::SdlRenderer;
using eng::WindowPlacement;

// The arguments follow the field order of the struct. x and y count from the corner of the
// display: P(0, 30, 40, 640, 400) stands for a window at displays[0].x + 30, displays[0].y + 40.
WindowPlacement P(int display, int x, int y, int width, int height, bool fullscreen = false) {
    return {display, x, y, width, height, fullscreen};
}

class SdlRendererPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so no test goes on to index an empty display
        // list.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        displays = SdlRenderer::displays();
        ASSERT_FALSE(displays.empty());
    }
    // SDL counts the starts of a subsystem, so this quit pairs with the one start in SetUp. The
    // window is a local of the test body and is gone by then.
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    std::vector<DisplayArea> displays;
};

TEST_F(SdlRendererPlacementTest, OpensAtTheSavedPlacement) {
    SdlRenderer window(eng::SdlRendererOptions{.software = true, .placement = P(0, 30, 40, 640, 400)});
    EXPECT_EQ(window.placement(), P(0, 30, 40, 640, 400));
    int x = 0, y = 0;
    // Asks SDL itself, in desktop coordinates, so that a placement merely remembered by the
    // renderer would not pass.
    SDL_GetWindowPosition(window.window(), &x, &y);
    EXPECT_EQ(x, displays[0].x + 30);
    EXPECT_EQ(y, displays[0].y + 40);
}

TEST_F(SdlRendererPlacementTest, APlacementOffTheDisplaysOpensInsideTheFirstOne) {
    SdlRenderer window(eng::SdlRendererOptions{.software = true, .placement = P(7, 99999, -99999, 640, 400)});
    const WindowPlacement now = window.placement();
    // The expected value comes from the same fit rule, and the checks below hold that rule to the
    // display's bounds.
    EXPECT_EQ(now, WindowPlacement::fit(P(7, 99999, -99999, 640, 400), displays));
    EXPECT_EQ(now.display, 0);
    EXPECT_GE(now.x, 0);
    EXPECT_LE(now.x + now.width, displays[0].width);
    EXPECT_LE(now.y + now.height, displays[0].height);
}

TEST_F(SdlRendererPlacementTest, AMovedWindowReportsItsNewPlacement) {
    SdlRenderer window(eng::SdlRendererOptions{.software = true, .placement = P(0, 0, 0, 640, 400)});
    window.applyPlacement(P(0, 50, 60, 700, 500));
    EXPECT_EQ(window.placement(), P(0, 50, 60, 700, 500));
    // Moves the window past the renderer, so placement() has to notice the change: (50, 60)
    // becomes (10, 20) while the size stays 700 x 500.
    SDL_SetWindowPosition(window.window(), displays[0].x + 10, displays[0].y + 20);
    EXPECT_EQ(window.placement(), P(0, 10, 20, 700, 500));
}

TEST_F(SdlRendererPlacementTest, FullScreenKeepsTheSizeAndPlaceToComeBackTo) {
    SdlRenderer window(eng::SdlRendererOptions{.software = true, .placement = P(0, 50, 60, 700, 500)});
    window.toggleFullscreen();
    EXPECT_TRUE(window.fullscreen());
    // In full screen the placement still reports the windowed rectangle, with only the flag
    // changed, so leaving full screen or saving now loses nothing.
    EXPECT_EQ(window.placement(), P(0, 50, 60, 700, 500, true));
    window.toggleFullscreen();
    EXPECT_FALSE(window.fullscreen());
    EXPECT_EQ(window.placement(), P(0, 50, 60, 700, 500));
}

TEST_F(SdlRendererPlacementTest, ASavedFullScreenOpensInFullScreen) {
    SdlRenderer window(eng::SdlRendererOptions{.software = true, .placement = P(0, 50, 60, 700, 500, true)});
    EXPECT_TRUE(window.fullscreen());
    EXPECT_EQ(window.placement(), P(0, 50, 60, 700, 500, true));
}

}  // namespace
