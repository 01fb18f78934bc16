// Fitting a remembered window placement onto the displays there are: a table of display layouts and
// saved placements, and what the window opens with.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "platform/render/WindowPlacement.h"

namespace {

using eng::DisplayArea;
using eng::WindowPlacement;

// Runs WindowPlacement::fit over a table of saved placements and display layouts and compares the
// result with the expected placement. Positions are relative to the corner of the chosen display,
// not to the whole desktop, so (40, 30) on the second display stays (40, 30) although that display
// starts at x 1366. Sizes are brought into range together with positions, and a placement whose
// display is gone is centred on the first one. This helper only keeps the table rows short.
WindowPlacement P(int display, int x, int y, int width, int height, bool fullscreen = false) {
    return {display, x, y, width, height, fullscreen};
}

// The default 1280 x 720 is centred here at ((1920 - 1280) / 2, (1080 - 720) / 2) = (320, 180).
const std::vector<DisplayArea> kOne = {{0, 0, 1920, 1080}};
// A laptop screen left of a larger one, and the larger one's task bar.
const std::vector<DisplayArea> kTwo = {{0, 0, 1366, 768}, {1366, 0, 2560, 1400}};
// Smaller than the default size in both directions.
const std::vector<DisplayArea> kSmall = {{0, 0, 800, 600}};

struct Case {
    const char* name;
    std::vector<DisplayArea> displays;
    // Empty when no placement was remembered, which differs from a saved one with bad values.
    std::optional<WindowPlacement> saved;
    WindowPlacement expected;
};

class WindowPlacementFit : public ::testing::TestWithParam<Case> {};

TEST_P(WindowPlacementFit, OpensOnAnExistingDisplayInsideItsArea) {
    const Case& c = GetParam();
    const WindowPlacement fitted = WindowPlacement::fit(c.saved, c.displays);
    EXPECT_EQ(fitted, c.expected);
    // With no displays there is no area to compare with. Otherwise the index is asserted before it
    // is used, and the window must lie wholly inside the area, whatever the table expects.
    if (!c.displays.empty()) {
        ASSERT_GE(fitted.display, 0);
        ASSERT_LT(fitted.display, static_cast<int>(c.displays.size()));
        const DisplayArea& area = c.displays[static_cast<std::size_t>(fitted.display)];
        EXPECT_GE(fitted.x, 0);
        EXPECT_GE(fitted.y, 0);
        EXPECT_LE(fitted.x + fitted.width, area.width);
        EXPECT_LE(fitted.y + fitted.height, area.height);
    }
}

// Positions are pulled back by the fitted size: x 5000 becomes 1920 - 1280 = 640. Sizes below 480
// x 270 grow to it, unless the display itself is smaller, as with 320 x 240. An invalid index
// centres the window, so 1000 x 700 on 1366 x 768 lands at (183, 34). The INT_MAX rows matter
// because adding to such a value would overflow an int. Without any display, a size is still
// capped at 32768 and the position becomes (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Layouts, WindowPlacementFit,
    ::testing::Values(Case{"nothing saved: the default size centred on the first display", kOne, std::nullopt,
                           P(0, 320, 180, 1280, 720)},
                      Case{"nothing saved on a small display: the default shrinks to it", kSmall,
                           std::nullopt, P(0, 0, 0, 800, 600)},
                      Case{"a placement that fits is kept as it was", kOne, P(0, 100, 50, 1024, 600),
                           P(0, 100, 50, 1024, 600)},
                      Case{"full screen is kept with the size to come back to", kTwo,
                           P(1, 200, 100, 1600, 900, true), P(1, 200, 100, 1600, 900, true)},
                      Case{"the second display is kept where it still is", kTwo, P(1, 40, 30, 1280, 720),
                           P(1, 40, 30, 1280, 720)},
                      Case{"a display that is gone: the first one, centred", kOne, P(1, 40, 30, 1280, 720),
                           P(0, 320, 180, 1280, 720)},
                      Case{"a negative display index: the first one, centred", kTwo, P(-1, 10, 10, 1000, 700),
                           P(0, 183, 34, 1000, 700)},
                      Case{"a huge display index: the first one, centred, still full screen", kOne,
                           P(INT_MAX, 0, 0, 1280, 720, true), P(0, 320, 180, 1280, 720, true)},
                      Case{"a position off the right and bottom edge is pulled back", kOne,
                           P(0, 5000, 3000, 1280, 720), P(0, 640, 360, 1280, 720)},
                      Case{"a negative position is pulled back to the corner", kOne,
                           P(0, -400, -INT_MAX, 1280, 720), P(0, 0, 0, 1280, 720)},
                      Case{"a larger display's size on a smaller one shrinks to it", kTwo,
                           P(0, 100, 100, 2400, 1300), P(0, 0, 0, 1366, 768)},
                      Case{"a huge size shrinks to the display", kOne, P(0, 0, 0, INT_MAX, INT_MAX),
                           P(0, 0, 0, 1920, 1080)},
                      Case{"a size not above zero is the default size", kOne, P(0, 10, 20, -5, 0),
                           P(0, 10, 20, 1280, 720)},
                      Case{"a tiny size grows to the smallest playable", kOne, P(0, 10, 20, 50, 20),
                           P(0, 10, 20, 480, 270)},
                      Case{"a display smaller than the smallest size: the whole display",
                           {{0, 0, 320, 240}},
                           P(0, 50, 50, 640, 480),
                           P(0, 0, 0, 320, 240)},
                      Case{"no display known: only the size is made sane",
                           {},
                           P(3, -99, 99, -1, INT_MAX),
                           P(0, 0, 0, 1280, 32768)}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

}  // namespace
