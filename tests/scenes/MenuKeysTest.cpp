// The real main menu played without a pointer: the keys' steps and a virtual game controller plugged
// into SDL move the focus, press buttons and close dialogs, as a player without a mouse would.
#include <gtest/gtest.h>

#include <SDL.h>

#include "MainMenuFixture.h"
#include "platform/input/SdlInputPump.h"
#include "platform/input/TapArea.h"
#include "platform/ui/FocusNavigator.h"
#include "shell/ADManager.h"
#include "support/VirtualController.h"
#include "ui/Dialog.h"

namespace dc::test {
namespace {

struct Menu {
    MainMenuFixture f;
    Menu() { f.harness().advance(1.0); }
    void key(eng::Nav step) {
        f.engine().input().navigate(step);
        f.harness().advanceFrames(1);
    }
    void back() {
        f.engine().input().pressBackKey();
        f.harness().advanceFrames(1);
    }
    std::string focused() {
        eng::TapArea* area = f.engine().focus().focused();
        return area ? area->node().name() : "(none)";
    }
    Dialog* open(DialogTypes type) { return f.dialogs().getActiveDialog(type); }
};

TEST(MenuKeys, TheFocusStartsOnPlayAndEnterOnItStartsTheSearch) {
    Menu m;
    m.key(eng::Nav::Down);
    EXPECT_EQ(m.focused(), "PlayButton");
    m.key(eng::Nav::Confirm);
    EXPECT_TRUE(m.f.reaches(SearchScene::kName, 3));
}

TEST(MenuKeys, TheSettingsDialogOpensTakesTheFocusClosesOnTheBackKeyAndGivesTheFocusBack) {
    Menu m;
    m.key(eng::Nav::Up);  // shows it on Play
    for (eng::Nav s : {eng::Nav::Up, eng::Nav::Up}) {
        m.key(s);
    }
    ASSERT_EQ(m.focused(), "SettingsButton");
    m.key(eng::Nav::Confirm);
    m.f.harness().advance(0.5);
    ASSERT_NE(m.open(DialogTypes::settingDialog), nullptr);
    EXPECT_EQ(m.focused(), "CloseButton");
    m.back();
    m.f.harness().advance(0.5);
    EXPECT_EQ(m.open(DialogTypes::settingDialog), nullptr);
    EXPECT_EQ(m.open(DialogTypes::ExitFromApp), nullptr);  // the back key went no further
    EXPECT_EQ(m.focused(), "SettingsButton");
}

TEST(MenuKeys, TheExitQuestionStartsOnNoAndTheBackKeyClosesIt) {
    Menu m;
    m.back();
    m.f.harness().advance(0.5);
    ASSERT_NE(m.open(DialogTypes::ExitFromApp), nullptr);
    m.key(eng::Nav::Down);
    EXPECT_EQ(m.focused(), "CancelButton");
    m.back();
    m.f.harness().advance(0.5);
    EXPECT_EQ(m.open(DialogTypes::ExitFromApp), nullptr);
    EXPECT_FALSE(m.f.engine().input().quitRequested());
}

// Through SDL: the engine's own pump reads a virtual controller plugged in while the menu runs.
TEST(MenuKeys, AVirtualGamepadPressesPlayAndItsBButtonAsksAboutLeaving) {
    Menu m;
    m.f.engine().setInputPump(eng::SdlInputPump(nullptr));
    VirtualController pad("Menu pad");
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    m.f.harness().advanceFrames(1);  // plugged in: the pump opens it
    auto press = [&](SDL_GameControllerButton b) {
        pad.setButton(b, true);
        m.f.harness().advanceFrames(1);
        pad.setButton(b, false);
        m.f.harness().advanceFrames(1);
    };
    press(SDL_CONTROLLER_BUTTON_B);
    m.f.harness().advance(0.5);
    ASSERT_NE(m.open(DialogTypes::ExitFromApp), nullptr);
    press(SDL_CONTROLLER_BUTTON_B);
    m.f.harness().advance(0.5);
    EXPECT_EQ(m.open(DialogTypes::ExitFromApp), nullptr);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(m.focused(), "PlayButton");
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(m.f.reaches(SearchScene::kName, 3));
    pad.unplug();
    m.f.harness().advanceFrames(1);
}

// The profile's two buttons open the flag picker and the name change over it (as a tap does).
TEST(MenuKeys, TheProfilesButtonsOpenTheFlagPickerAndTheNameChange) {
    struct Case {
        int downs;
        DialogTypes opens;
    };
    for (const Case c : {Case{1, DialogTypes::ChangeFlag}, Case{2, DialogTypes::ChangeNeme}}) {
        Menu m;
        m.f.Tap("Menu/TopBar/ProfileButton");
        m.f.harness().advance(0.5);
        ASSERT_NE(m.open(DialogTypes::Profile), nullptr);
        for (int i = 0; i <= c.downs; ++i) {
            m.key(eng::Nav::Down);  // the first one shows the focus on the close button
        }
        m.key(eng::Nav::Confirm);
        m.f.harness().advance(0.5);
        EXPECT_NE(m.open(c.opens), nullptr) << static_cast<int>(c.opens);
        // Back closes the one in front, and the profile is still there.
        m.back();
        m.f.harness().advance(0.5);
        EXPECT_EQ(m.open(c.opens), nullptr);
        EXPECT_NE(m.open(DialogTypes::Profile), nullptr);
    }
}

}  // namespace
}  // namespace dc::test

namespace dc::test {
namespace {

// The store's advert by keys: the overlay takes the focus on its close button, the back key closes it
// early (nothing paid), and the focus walks back through the store to the page's store button.
TEST(MenuKeys, TheAdvertOverTheStoreClosesOnTheBackKeyAndTheFocusWalksBack) {
    MainMenuFixture f("update UserProfile set coin = 100");
    f.harness().advance(1.0);
    f.dialogs().hideDialog(DialogTypes::dailyReward);
    f.harness().advance(3.0);  // the store button asked for an advert when the menu opened
    auto key = [&](eng::Nav step) {
        f.engine().input().navigate(step);
        f.harness().advanceFrames(1);
    };
    auto back = [&] {
        f.engine().input().pressBackKey();
        f.harness().advance(0.5);
    };
    auto focused = [&] {
        eng::TapArea* area = f.engine().focus().focused();
        return area ? area->node().name() : std::string("(none)");
    };
    key(eng::Nav::Up);  // shows it on Play
    key(eng::Nav::Up);
    ASSERT_EQ(focused(), "StoreButton");
    key(eng::Nav::Confirm);
    f.harness().advance(1.0);
    ASSERT_NE(f.dialogs().getActiveDialog(DialogTypes::CoinStore), nullptr);
    key(eng::Nav::Down);
    ASSERT_EQ(focused(), "AdvertItem");
    key(eng::Nav::Confirm);
    f.harness().advance(1.0);
    ASSERT_TRUE(ADManager::instance->rewardedAd->overlay->activeInHierarchy());
    key(eng::Nav::Left);
    EXPECT_EQ(focused(), "CloseButton");
    back();
    EXPECT_FALSE(ADManager::instance->rewardedAd->overlay->activeInHierarchy());
    EXPECT_NE(f.dialogs().getActiveDialog(DialogTypes::CoinStore), nullptr);
    EXPECT_EQ(focused(), "AdvertItem");
    back();
    EXPECT_EQ(f.dialogs().getActiveDialog(DialogTypes::CoinStore), nullptr);
    EXPECT_EQ(focused(), "StoreButton");
    f.harness().advance(20);
    EXPECT_EQ(f.database().value("select coin from UserProfile"), 100);
}

}  // namespace
}  // namespace dc::test
