// The routing of a scene change by the scene it starts from: the splash screen and the intro choose the
// intro, the tutorial match or the main menu from the match controller's flags; a match ends the
// tutorial before it goes on; every change passes through the loading screen and tells the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match/GameplayManager.h"
#include "scenes/RunManagers.h"
#include "shell/FadingAudioSource.h"
#include "shell/LoadingSceneManager.h"
#include "shell/changeScene.h"
#include "shell/musicManager.h"
#include "support/FlowFixture.h"
#include "support/LogCapture.h"
#include "ui/LanguageManager.h"

namespace dc::test {
namespace {

struct RouteCase {
    const char* name;
    const char* from;
    bool showIntro;
    bool showTutorial;
    const char* to;
    bool tutorialEnds;  // the match controller leaves tutorial mode on the way
};

// Every combination of the two flags for the three scenes that route; "result" is the scene a match's
// change was set to (the results lead to the main menu).
const RouteCase kRoutes[] = {
    {"SplashFirstRun", "splashScreen", true, true, "intro", false},
    {"SplashIntroWithoutTutorial", "splashScreen", true, false, "intro", false},
    {"SplashTutorialMatch", "splashScreen", false, true, "mainGame", false},
    {"SplashNormalRun", "splashScreen", false, false, "mainMenu", false},
    {"IntroThenTutorial", "intro", true, true, "mainGame", false},
    {"IntroThenMenu", "intro", true, false, "mainMenu", false},
    {"IntroWithoutIntroFlagTutorial", "intro", false, true, "mainGame", false},
    {"IntroWithoutIntroFlagMenu", "intro", false, false, "mainMenu", false},
    {"TutorialMatchEndsTheTutorial", "mainGame", false, true, "mainMenu", true},
    {"TutorialMatchAfterIntro", "mainGame", true, true, "mainMenu", true},
    {"NormalMatch", "mainGame", false, false, "mainMenu", false},
    {"NormalMatchIntroFlag", "mainGame", true, false, "mainMenu", false},
};

// A scene of that name with the run's managers and one scene change (set to the main menu).
void RoutingScene(eng::Scene& scene) {
    RunManagers::Create(scene.root());
    scene.root().createChild("SceneChange").addComponent<changeScene>().sceneName = "mainMenu";
}

class SceneRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(SceneRouting, GoesThroughTheLoadingScreenToTheScenePickedByTheFlags) {
    const RouteCase& c = GetParam();
    FlowFixture f("UPDATE UserProfile SET nickname = 'Roxana', totalPlayedCount = 2");
    f.engine().scenes().registerScene(c.from, RoutingScene);
    f.open(c.from);
    f.harness().advanceFrames(1);
    GameplayManager& gameplay = *GameplayManager::instance;
    gameplay.showIntro = c.showIntro;
    gameplay.showTutorial = c.showTutorial;
    auto* change = f.root().getComponentInChildren<changeScene>();

    EXPECT_TRUE(change->OnClick());
    EXPECT_EQ(LoadingSceneManager::_sceneToLoad, c.to);
    EXPECT_EQ(gameplay.showTutorial, c.showTutorial && !c.tutorialEnds);
    f.harness().advanceFrames(1);
    EXPECT_EQ(f.sceneName(), "loading");
    EXPECT_TRUE(f.reaches(c.to));
}

INSTANTIATE_TEST_SUITE_P(Routes, SceneRouting, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneRouting, ASceneNoBuilderKnowsIsAnErrorAndTheGameStays) {
    FlowFixture f("UPDATE UserProfile SET nickname = 'Roxana', totalPlayedCount = 2");
    f.engine().scenes().registerScene("elsewhere", RoutingScene);
    f.open("elsewhere");
    auto* change = f.root().getComponentInChildren<changeScene>();
    change->sceneName = "noSuchScene";
    LogCapture log;
    EXPECT_FALSE(change->OnClick());
    f.harness().advance(1);
    EXPECT_EQ(f.sceneName(), "elsewhere");
    EXPECT_TRUE(log.contains("noSuchScene"));
}

TEST(SceneRouting, TheMusicFollowsTheChangeFromTheMenuToAMatchAndBack) {
    FlowFixture f("UPDATE UserProfile SET nickname = 'Roxana', totalPlayedCount = 2");
    f.open("mainMenu");
    ASSERT_TRUE(f.reaches("mainMenu"));
    f.harness().advance(0.5);
    musicManager& music = musicManager::Get();
    EXPECT_EQ(music.audioSource->clip, music.mainMenuMusic);
    f.engine().scenes().registerScene("matchGate", RoutingScene);
    f.open("matchGate");
    auto* change = f.root().getComponentInChildren<changeScene>();
    change->sceneName = "mainGame";
    ASSERT_TRUE(change->OnClick());
    // The fade starts with the change, before the match scene is there.
    EXPECT_EQ(music.musicFader->fadeState, FadingAudioSource::FadeState::FadingOut);
    ASSERT_TRUE(f.reaches("mainGame"));
    f.harness().advance(20);
    EXPECT_NE(music.audioSource->clip, music.mainMenuMusic);
}

}  // namespace
}  // namespace dc::test

namespace dc::test {
namespace {

TEST(SceneRouting, TheMatchIsBuiltOverSeveralFramesBehindTheLoadingScreen) {
    FlowFixture f("UPDATE UserProfile SET nickname = 'Roxana', totalPlayedCount = 2");
    f.open("mainMenu");
    ASSERT_TRUE(LoadingSceneManager::LoadScene("mainGame"));
    f.harness().advanceFrames(2);
    auto* loading = f.root().find("LoadingSceneManager")->getComponent<LoadingSceneManager>();
    std::vector<float> progress;
    while (f.sceneName() == "loading" && progress.size() < 200) {
        if (progress.empty() || loading->load()->progress != progress.back()) {
            progress.push_back(loading->load()->progress);
        }
        f.harness().advanceFrames(1);
    }
    // Several steps below the held 0.9, each a part of the match scene already built.
    const auto below =
        std::count_if(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 0.9f; });
    EXPECT_GE(below, 3);
    EXPECT_EQ(f.sceneName(), "mainGame");
}

// As the program comes to its first menu: through the loading screen, which builds the menu over several
// frames, so the menu's bindings may be what brings the language manager into being. After a match and
// back, a change of language reaches only what is on screen.
TEST(SceneRouting, AfterAMatchTheFirstMenusBindingsNoLongerListenForTheLanguage) {
    FlowFixture f("UPDATE UserProfile SET nickname = 'Roxana', totalPlayedCount = 2");
    ASSERT_EQ(LanguageManager::instance, nullptr);
    ASSERT_TRUE(LoadingSceneManager::LoadScene("mainMenu"));
    ASSERT_TRUE(f.reaches("mainMenu"));
    f.harness().advance(0.5);
    const size_t menuListeners = LanguageManager::Get().onLanguageChange.listenerCount();
    ASSERT_TRUE(LoadingSceneManager::LoadScene("mainGame"));
    ASSERT_TRUE(f.reaches("mainGame"));
    f.harness().advance(1);
    ASSERT_TRUE(LoadingSceneManager::LoadScene("mainMenu"));
    ASSERT_TRUE(f.reaches("mainMenu"));
    f.harness().advance(0.5);
    EXPECT_EQ(LanguageManager::Get().onLanguageChange.listenerCount(), menuListeners);
    LanguageManager& languages = LanguageManager::Get();
    languages.SetCurrentLanguage(languages.GetCurrentLanguage() == Languages::English ? Languages::Persian
                                                                                      : Languages::English);
}

}  // namespace
}  // namespace dc::test
