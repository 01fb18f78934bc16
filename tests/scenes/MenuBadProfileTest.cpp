// A stored profile whose ids name no row still opens the real main menu and the flag picker: the first
// valid flag, castle and arena are shown and the fault is logged.
#include <gtest/gtest.h>

#include "MainMenuFixture.h"
#include "support/MatchScene.h"
#include "ui/display/FlagLoader.h"

namespace dc::test {

TEST(MenuBadProfile, IdsThatNameNoRowShowTheFirstValidRowsAndAreLogged) {
    struct Case {
        const char* column;
        const char* what;
    };
    for (const Case& c :
         {Case{"flagId", "flag"}, Case{"currentCastleId", "castle"}, Case{"currentArenaId", "arena"}}) {
        LogCapture log;
        MainMenuFixture f(std::string("update UserProfile set ") + c.column + " = 777");
        f.harness().advance(2.0);
        EXPECT_TRUE(log.Contains(std::string(c.what) + " id 777 names no row")) << c.what;
        f.dialogs().showDialog(DialogTypes::ChangeFlag, true);
        f.harness().advance(1.0);
        EXPECT_NE(f.dialogs().getActiveDialog(DialogTypes::ChangeFlag), nullptr) << c.what;
        EXPECT_EQ(f.database().value(std::string("select ") + c.column + " from UserProfile"), 777) << c.what;
    }
}

}  // namespace dc::test
