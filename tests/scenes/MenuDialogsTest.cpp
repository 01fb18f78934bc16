// The main menu's settings and profile dialogs used by taps: the sound switches, the language choice that
// relabels the screen at once, and the statistics page read from the stored profile.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "MainMenuFixture.h"
#include "data/SqlError.h"
#include "economy/WriteFailureNotice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/render/Label.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "scenes/SoundSetup.h"
#include "ui/Dialog.h"
#include "ui/LanguageManager.h"
#include "ui/LanguageSetting.h"
#include "ui/PersianShaper.h"
#include "ui/ProfileStatistics.h"

namespace dc::test {

namespace {

// Drives the menu's dialogs by taps and checks both what the player then sees and what is stored.
// Tests that need the menu build their own MainMenuFixture, so each starts from a fresh database.
// Open taps a button, runs 0.6 seconds of frames and returns the dialog's instantiated root; it
// throws when no dialog of that type is active, because gtest's ASSERT macros need a function
// returning void. Text then reads labels by path, from the scene root for the menu or from that
// dialog root for the dialog.
eng::Node& Open(MainMenuFixture& f, const std::string& button, DialogTypes type) {
    f.Tap(button);
    f.harness().advance(0.6);
    Dialog* dialog = f.dialogs().getActiveDialog(type);
    if (dialog == nullptr)
        throw std::runtime_error("the dialog did not open");
    return *dialog->_instantiatedGO;
}

// The path is relative to `node` and must lead to a node that carries a Label.
std::string Text(eng::Node& node, const std::string& path) {
    return node.find(path)->getComponent<eng::Label>()->text;
}

// The headless renderer with a window that switches to full screen and back, as the desktop's does.
class WindowedRenderer : public eng::NullRenderer {
public:
    // This answer decides whether the settings offer the full-screen button; under the plain
    // headless renderer the button stays hidden.
    bool canSwitchFullscreen() const override { return true; }
    bool fullscreen() const override { return fullscreen_; }
    void toggleFullscreen() override { fullscreen_ = !fullscreen_; }

private:
    // The whole window state is this flag, so a test can flip it directly to stand for a switch
    // made outside the dialog.
    bool fullscreen_ = false;
};

}  // namespace

TEST(MenuDialogs, TheLanguageButtonsRelabelTheWholeScreenAtOnceAndKeepTheChoice) {
    MainMenuFixture f;  // a Persian device
    f.harness().advance(0.2);
    // The reference is kept through both language changes, so the checks below read the same nodes
    // relabelled in place, not a reopened dialog.
    eng::Node& settings = Open(f, "Menu/TopBar/SettingsButton", DialogTypes::settingDialog);
    EXPECT_EQ(Text(f.root(), "Menu/TabBar/HomeTabButton/Label"), PersianShaper::Shape("خانه"));
    EXPECT_EQ(settings.find("Panel/Language/Persian")->getComponent<eng::Sprite>()->picture,
              "Dialogs/button_gold_normal");

    f.Tap(MainMenuFixture::ScreenOf(*settings.find("Panel/Language/English")));
    // The same frame's labels: the tab bar, the page under the dialog, the dialog itself.
    EXPECT_EQ(Text(f.root(), "Menu/TabBar/HomeTabButton/Label"), "Home");
    EXPECT_EQ(Text(f.root(), "Menu/Pager/Content/MainPage/PlayPulse/PlayButton/Label"), "PLAY");
    EXPECT_EQ(Text(settings, "Panel/Title"), "Settings");
    EXPECT_EQ(Text(f.root(), "Menu/TopBar/Nickname"), "You") << "the stand-in name follows too";
    EXPECT_EQ(settings.find("Panel/Language/English")->getComponent<eng::Sprite>()->picture,
              "Dialogs/button_gold_normal");
    EXPECT_EQ(settings.find("Panel/Language/Persian")->getComponent<eng::Sprite>()->picture,
              "Dialogs/button_gold_disabled");
    // Loading from the stored setting, not asking LanguageManager, makes a choice that only
    // changed the labels fail here.
    EXPECT_EQ(LanguageSetting::Load(LanguageSetting::DefaultPath()), Languages::English)
        << "kept for the next start";

    f.Tap(MainMenuFixture::ScreenOf(*settings.find("Panel/Language/Persian")));
    EXPECT_EQ(Text(f.root(), "Menu/TabBar/HomeTabButton/Label"), PersianShaper::Shape("خانه"));
    EXPECT_EQ(LanguageSetting::Load(LanguageSetting::DefaultPath()), Languages::Persian);
}

TEST(MenuDialogs, TheSettingsMusicAndEffectsSwitchesStoreThePlayersChoice) {
    MainMenuFixture f;
    // The fixture creates no music element itself, so one is added under the persistent root and
    // given a frame before the settings open.
    SoundSetup::createMusicElement(f.engine().scenes().persistentRoot());
    f.harness().advanceFrames(1);
    eng::Node& settings = Open(f, "Menu/TopBar/SettingsButton", DialogTypes::settingDialog);
    f.Tap(MainMenuFixture::ScreenOf(*settings.find("Panel/Music/Switch")));
    f.harness().advance(0.5);
    f.Tap(MainMenuFixture::ScreenOf(*settings.find("Panel/Sound/Switch")));
    f.harness().advance(0.5);
    EXPECT_EQ(f.database().value("select musicVolume from UserProfile"), 0);
    EXPECT_EQ(f.database().value("select sfxVolume from UserProfile"), 0);
    float db = 0;
    // The mixer works in decibels: -79 dB is an amplitude of about 0.0001, silent in practice. A
    // bound is checked because the exact floor does not matter.
    ASSERT_TRUE(f.engine().mixer().getFloat("MusicVolume", db));
    EXPECT_LE(db, -79.0f);
    // A second tap on the same switch turns the music on again, so the stored value goes from 0
    // back to 1.
    f.Tap(MainMenuFixture::ScreenOf(*settings.find("Panel/Music/Switch")));
    f.harness().advance(0.5);
    EXPECT_EQ(f.database().value("select musicVolume from UserProfile"), 1);
}

TEST(MenuDialogs, TheProfileShowsTheStoredStatistics) {
    // The statement runs before the menu opens. The played time is 3725 = 3600 + 2 * 60 + 5
    // seconds, hence "1:02:05" below.
    MainMenuFixture f(
        "UPDATE UserProfile SET totalPlayedCount = 12, totalWinedCount = 7, totalLoosedCount = 5, "
        "totalFilledBoxes = 83, maxScore = 14, totalPlayedTime = 3725");
    eng::Node& profile = Open(f, "Menu/TopBar/ProfileButton", DialogTypes::Profile);
    struct Row {
        const char* row;
        const char* shown;
    };
    for (const Row& r :
         {Row{ProfileStatistics::kPlayed, "12"}, Row{ProfileStatistics::kWon, "7"},
          Row{ProfileStatistics::kLost, "5"}, Row{ProfileStatistics::kBoxesClosed, "83"},
          Row{ProfileStatistics::kBestScore, "14"}, Row{ProfileStatistics::kTimePlayed, "1:02:05"}}) {
        EXPECT_EQ(Text(profile, std::string("Panel/Statistics/") + r.row + "/Value"), r.shown) << r.row;
    }
    // Shown again after another match, read afresh.
    f.Tap(MainMenuFixture::ScreenOf(*profile.find("Panel/CloseButton")));
    // Lets the closing finish, so that the next tap reaches the profile button and Open finds the
    // newly shown dialog.
    f.harness().advance(0.5);
    f.database().exec("UPDATE UserProfile SET totalWinedCount = 8");
    eng::Node& again = Open(f, "Menu/TopBar/ProfileButton", DialogTypes::Profile);
    EXPECT_EQ(Text(again, "Panel/Statistics/Won/Value"), "8");
}

TEST(MenuDialogs, PlayedTimeReadsAsMinutesOrHours) {
    struct Case {
        int seconds;
        const char* shown;
    };
    // The cases sit on both sides of each change of form: 3599 is 59 * 60 + 59 and still has no
    // hours, while 3600 gains them and pads the minutes to two digits. A negative time reads as
    // zero.
    for (const Case& c : {Case{0, "0:00"}, Case{59, "0:59"}, Case{61, "1:01"}, Case{3599, "59:59"},
                          Case{3600, "1:00:00"}, Case{3725, "1:02:05"}, Case{-5, "0:00"}}) {
        EXPECT_EQ(ProfileStatistics::PlayedTime(c.seconds), c.shown) << c.seconds;
    }
}

}  // namespace dc::test

namespace dc::test {

TEST(MenuDialogs, TheFullScreenButtonSwitchesTheWindowAndFollowsF11) {
    MainMenuFixture f;
    auto renderer = std::make_unique<WindowedRenderer>();
    // Taken before the move: ownership passes to the engine, but the object stays where it is, so
    // the reference holds while the engine keeps this renderer.
    WindowedRenderer& window = *renderer;
    f.engine().setRenderer(std::move(renderer));
    f.harness().advance(0.2);
    eng::Node& settings = Open(f, "Menu/TopBar/SettingsButton", DialogTypes::settingDialog);
    eng::Node& button = *settings.find("Panel/FullScreen");
    ASSERT_TRUE(button.activeInHierarchy());
    EXPECT_EQ(Text(settings, "Panel/FullScreen/Label"), PersianShaper::Shape("تمام صفحه"));
    EXPECT_EQ(button.getComponent<eng::Sprite>()->picture, "Dialogs/button_gold_normal");

    f.Tap(MainMenuFixture::ScreenOf(button));
    EXPECT_TRUE(window.fullscreen());
    EXPECT_EQ(button.getComponent<eng::Sprite>()->picture, "Dialogs/button_green_normal");

    window.toggleFullscreen();  // F11 while the settings are open
    // The toggle above bypasses the button, which takes up the window's state only when a frame
    // runs.
    f.harness().advanceFrames(1);
    EXPECT_EQ(button.getComponent<eng::Sprite>()->picture, "Dialogs/button_gold_normal");
}

TEST(MenuDialogs, WithoutAWindowToSwitchTheFullScreenButtonIsHidden) {
    MainMenuFixture f;  // headless, like a phone where the game always fills the screen
    f.harness().advance(0.2);
    eng::Node& settings = Open(f, "Menu/TopBar/SettingsButton", DialogTypes::settingDialog);
    // The node is still found when hidden, so its active state is checked, not its absence.
    EXPECT_FALSE(settings.find("Panel/FullScreen")->activeInHierarchy());
}

}  // namespace dc::test

namespace dc::test {

// The not-stored notice shows the words for the cause of the refused write, in the player's language.
TEST(MenuDialogs, TheNotStoredNoticeNamesAFullDiskAReadOnlyFileOrNeither) {
    // SQLITE_CONSTRAINT stands here for the codes that are neither a full disk nor a read-only
    // file.
    const std::pair<int, const char*> cases[] = {
        {SQLITE_FULL, "DiskFull"}, {SQLITE_READONLY, "ReadOnly"}, {SQLITE_CONSTRAINT, "Other"}};
    MainMenuFixture f;
    for (const auto& [code, shown] : cases) {
        SCOPED_TRACE(shown);
        // The error is built by hand, so no write has to be refused for real.
        WriteFailureNotice::Show(DialogTypes::errorDialog, SqlError(code, "refused"));
        f.harness().advance(1);
        Dialog* dialog = f.dialogs().getActiveDialog(DialogTypes::errorDialog);
        ASSERT_NE(dialog, nullptr);
        eng::Node& panel = *dialog->_instantiatedGO->find("Panel");
        for (const char* name : {"DiskFull", "ReadOnly", "Other"}) {
            // Exactly one of the three texts may be switched on. Wrapping `name` in a string
            // compares the characters, not the pointers.
            EXPECT_EQ(panel.find(name)->activeSelf(), std::string(name) == shown) << name;
        }
        // One menu serves all three cases, so each notice must be gone before the next is shown.
        f.dialogs().hideDialog(DialogTypes::errorDialog);
        f.harness().advance(1);
    }
}

}  // namespace dc::test
