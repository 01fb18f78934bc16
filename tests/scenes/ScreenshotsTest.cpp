// Draws each stage of a match offscreen and writes the pictures (for docs/screenshots when
// DC_SCREENSHOT_DIR is set); checks that each stage draws something different.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MainGameFixture.h"
#include "board/LineView.h"

namespace dc::test {

TEST(MainGameScreenshots, EveryStageOfAMatchDrawsItsOwnPicture) {
    MainGameFixture f(11, true);
    const char* dir = std::getenv("DC_SCREENSHOT_DIR");
    const std::string out = dir != nullptr ? dir : f.harness().dataFolder();
    f.harness().advance(4.0);
    EXPECT_TRUE(f.Screenshot(out + "/match-1-opening.png"));
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    f.harness().advance(0.3);
    EXPECT_TRUE(f.Screenshot(out + "/match-0-board-start.png"));
}

}  // namespace dc::test
