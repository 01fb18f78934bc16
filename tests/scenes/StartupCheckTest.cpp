// The start-up of the store edition from the real splash screen: no network keeps it on the
// no-internet dialog until a retry finds one; then the stored nickname and the finished matches decide
// between the intro, the tutorial match and the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/GameplayManager.h"
#include "platform/render/Sprite.h"
#include "shell/RandomSplash.h"
#include "shell/StartupCheck.h"
#include "support/FlowFixture.h"

namespace dc::test {
namespace {

// Runs the start-up through its real scenes on a prepared profile and compares the recorded scene
// names with the expected path. The table holds a nickname, a count of finished matches and the
// scene they must lead to, and each row becomes one parameterised test. The remaining tests cover
// a start without a network, a splash picture that does not exist, and the whole way from the
// first scene.
struct StoreEditionCase {
    const char* name;
    const char* nickname;
    int finishedMatches;
    const char* next;
};

// The second and third rows set the order of the two conditions: without a nickname, 4 matches
// still lead to the intro, and the match count decides once there is a nickname.
const StoreEditionCase kStoreEdition[] = {
    {"FirstRunGoesToTheIntro", "", 0, "intro"},
    {"NoNicknameButMatchesStillGoesToTheIntro", "", 4, "intro"},
    {"ANicknameAndNoFinishedMatchGoesToTheTutorialMatch", "Roxana", 0, "mainGame"},
    {"ANormalRunGoesToTheMainMenu", "Roxana", 4, "mainMenu"},
};

// Opens the splash screen of a store-edition build and records every scene that follows.
struct Startup {
    explicit Startup(const std::string& arrange) : f(arrange) {
        // Added before the splash screen is opened, so that "splashScreen" itself is the first
        // name recorded.
        f.engine().scenes().onSceneLoaded.add([this](const std::string& s) { scenes.push_back(s); });
        f.open("splashScreen");
        GameplayManager::instance->gameDownloadType = GameDownloadType::GooglePlay;
    }
    FlowFixture f;
    std::vector<std::string> scenes;
};

class StoreEditionStartup : public ::testing::TestWithParam<StoreEditionCase> {};

TEST_P(StoreEditionStartup, TheSplashGoesOnThroughTheLoadingScreenToTheSceneTheProfileCallsFor) {
    const StoreEditionCase& c = GetParam();
    Startup s("UPDATE UserProfile SET nickname = '" + std::string(c.nickname) +
              "', totalPlayedCount = " + std::to_string(c.finishedMatches));
    ASSERT_TRUE(s.f.reaches(c.next));
    // The whole list is compared, so a skipped, repeated or extra scene fails even when the last
    // one is right.
    EXPECT_EQ(s.scenes, (std::vector<std::string>{"splashScreen", "loading", c.next}));
    EXPECT_EQ(GameplayManager::instance->showIntro, std::string(c.nickname).empty());
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Startup, StoreEditionStartup, ::testing::ValuesIn(kStoreEdition),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, WithoutANetworkTheSplashWaitsOnTheDialogUntilARetryFindsOne) {
    FlowFixture f("UPDATE UserProfile SET nickname = 'Roxana', totalPlayedCount = 4");
    f.networkUp = false;
    f.open("splashScreen");
    f.harness().advance(5);
    EXPECT_EQ(f.sceneName(), "splashScreen");
    ASSERT_NE(f.openDialog(DialogTypes::NoInternet), nullptr);
    // The check has ended rather than still polling, so the next attempt comes from the dialog's
    // button.
    EXPECT_FALSE(StartupCheck::instance->isChecking);

    f.confirm(DialogTypes::NoInternet);  // still no network: nothing changes
    f.harness().advance(3);
    EXPECT_EQ(f.sceneName(), "splashScreen");
    EXPECT_NE(f.openDialog(DialogTypes::NoInternet), nullptr);

    f.networkUp = true;
    f.confirm(DialogTypes::NoInternet);
    EXPECT_EQ(f.openDialog(DialogTypes::NoInternet), nullptr);
    EXPECT_TRUE(f.reaches("mainMenu"));
}

TEST(Startup, AMissingSplashPictureStillMovesOn) {
    FlowFixture f("UPDATE UserProfile SET nickname = 'Roxana', totalPlayedCount = 4");
    f.open("splashScreen");
    // Replaced before the first frame after opening, so the splash picks from this list of one.
    f.root().findDeep("Splash")->getComponent<RandomSplash>()->splashTextures = {"UI/noSuchSplash"};
    f.harness().advanceFrames(1);
    EXPECT_EQ(f.root().findDeep("Splash")->getComponent<eng::Sprite>()->picture, "UI/noSuchSplash");
    EXPECT_TRUE(f.reaches("mainMenu"));
}

TEST(Startup, TheWholeRunOpensWithTheLogoAndReachesTheMenuOnALaterStart) {
    FlowFixture f("UPDATE UserProfile SET nickname = 'Roxana', totalPlayedCount = 4");
    std::vector<std::string> scenes;
    f.engine().scenes().onSceneLoaded.add([&](const std::string& s) { scenes.push_back(s); });
    // Starts at the game's first scene, so the logo comes before the splash screen in the list.
    f.open(GameScenes::First());
    ASSERT_TRUE(f.reaches("mainMenu", 15));
    EXPECT_EQ(scenes, (std::vector<std::string>{"logo", "splashScreen", "loading", "mainMenu"}));
}

}  // namespace
}  // namespace dc::test
