// A dialog open over the main menu leaves a still screen: once the dialog has come in, nothing under it
// or in it moves (the play button stops breathing while it is covered), so no frame is drawn again.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "MainMenuFixture.h"
#include "StillScreen.h"
#include "platform/ui/Pulse.h"

namespace dc::test {

namespace {

struct MenuDialogCase {
    const char* name;
    DialogTypes type;
    const char* blinks = nullptr;  // the one item that may change: a focused text field's caret
};

// Every kind the main menu offers.
const MenuDialogCase kMenuDialogs[] = {
    {"Settings", DialogTypes::settingDialog},
    {"Profile", DialogTypes::Profile},
    {"ChangeFlag", DialogTypes::ChangeFlag},
    {"ChangeName", DialogTypes::ChangeNeme, "mainMenu/UI Root/ChangeNeme/Panel/NameInput/Text"},
    {"EnergyStore", DialogTypes::HealthStore},
    {"CoinStore", DialogTypes::CoinStore},
    {"DailyReward", DialogTypes::dailyReward},
    {"Confirm", DialogTypes::ConfirmDialog},
    {"NotEnoughCoins", DialogTypes::notEnoughCoins},
    {"NotStored", DialogTypes::errorDialog},
    {"ExitFromApp", DialogTypes::ExitFromApp},
    {"NotGoodName", DialogTypes::NotGoodName},
};

class MenuStillUnderDialogs : public testing::TestWithParam<MenuDialogCase> {};

}  // namespace

TEST_P(MenuStillUnderDialogs, OnceTheDialogHasComeInNoFrameIsDrawnAgain) {
    MainMenuFixture f("", 7, true);
    f.harness().advance(2);  // the menu's own entrance and counts
    if (f.dialogs().findDialog(GetParam().type) == nullptr) {
        GTEST_SKIP() << "the menu offers no such dialog";
    }
    f.dialogs().showDialog(GetParam().type, true);
    ASSERT_NE(f.dialogs().getActiveDialog(GetParam().type), nullptr);
    for (int frame = 0; frame < 360; ++frame) {  // 6 s: the dialog comes in, the reward box wiggles
        f.DrawFrame();
    }
    const unsigned long presented = f.sdl()->presentedFrames();
    std::set<std::string> changed = ChangingItems(f.engine(), 120, [&] { f.DrawFrame(); });
    if (GetParam().blinks != nullptr) {
        changed.erase(GetParam().blinks);
    }
    EXPECT_TRUE(changed.empty()) << changed.size() << " drawn items change:\n" << Lines(changed);
    if (GetParam().blinks == nullptr) {
        EXPECT_EQ(f.sdl()->presentedFrames(), presented) << "frames drawn on a still screen";
    }
}

INSTANTIATE_TEST_SUITE_P(MenuStillUnderDialogs, MenuStillUnderDialogs, testing::ValuesIn(kMenuDialogs),
                         [](const testing::TestParamInfo<MenuDialogCase>& info) { return info.param.name; });

// The play button breathes again once the last dialog over it has closed.
TEST(MenuStillUnderDialogs, ThePlayButtonBreathesAgainOnceTheDialogCloses) {
    MainMenuFixture f("", 7, true);
    f.harness().advance(2);
    f.dialogs().showDialog(DialogTypes::settingDialog, true);
    f.harness().advance(3);
    f.dialogs().hideDialog(DialogTypes::settingDialog);
    f.harness().advance(1);
    const std::set<std::string> changed = ChangingItems(f.engine(), 60, [&] { f.DrawFrame(); });
    bool playMoves = false;
    for (const std::string& path : changed) {
        playMoves = playMoves || path.find("PlayPulse") != std::string::npos;
    }
    EXPECT_TRUE(playMoves) << Lines(changed);
}

// The untouched menu: only the play button breathes, and it is drawn thirty times a second; a finger on
// the screen draws every frame again.
TEST(MenuStillUnderDialogs, TheUntouchedMenuIsDrawnThirtyTimesASecondWhileThePlayButtonBreathes) {
    MainMenuFixture f("", 7, true);
    f.harness().advance(3);  // the menu's own entrance and counts
    for (int frame = 0; frame < 60; ++frame) {
        f.DrawFrame();
    }
    unsigned long presented = f.sdl()->presentedFrames();
    for (int frame = 0; frame < 120; ++frame) {
        f.DrawFrame();
    }
    EXPECT_EQ(f.sdl()->presentedFrames() - presented, 60u);
    EXPECT_EQ(f.sdl()->ambientFrames() >= 60u, true);
    f.engine().input().pointerDown(0, {20, 700});  // on no button
    presented = f.sdl()->presentedFrames();
    for (int frame = 0; frame < 30; ++frame) {
        f.DrawFrame();
    }
    EXPECT_EQ(f.sdl()->presentedFrames() - presented, 30u);
}

}  // namespace dc::test
