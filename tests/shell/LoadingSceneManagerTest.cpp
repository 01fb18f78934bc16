// The loading screen: it builds the next scene in the background, its bar follows the building but
// never faster than ProgressBarSpeed, its parts fade out, and only then does the next scene take over.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/FillSprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneBuild.h"
#include "platform/ui/GroupFade.h"
#include "scenes/LoadingScene.h"
#include "shell/LoadingSceneManager.h"
#include "support/HeadlessHarness.h"
#include "support/LogCapture.h"

using dc::test::HeadlessHarness;

namespace {

constexpr int kTargetSteps = 6;

// A coroutine: each co_await hands control back after one part, reporting 1/6, 2/6 and so on up to
// 1, so the loading screen gets to see a scene that is partly built.
eng::SceneBuild BuildInSixSteps(eng::Scene& scene) {
    for (int i = 0; i < kTargetSteps; ++i) {
        scene.root().createChild("Part" + std::to_string(i));
        co_await eng::BuildStep{static_cast<float>(i + 1) / kTargetSteps};
    }
}

// Registers the loading screen and a target built in steps, because LoadScene refuses a name it
// does not know. Open starts the load and returns the manager, through which the tests read the
// bar and the state of the load. That manager belongs to the loading scene, so the reference is
// good only while that scene is active.
struct LoadingScreenTest : ::testing::Test {
    HeadlessHarness h;
    eng::SceneManager& scenes() { return h.engine().scenes(); }

    void SetUp() override {
        scenes().registerScene(LoadingScene::kName, LoadingScene::build);
        scenes().registerSteppedScene("target", BuildInSixSteps);
    }
    LoadingSceneManager* manager() {
        eng::Node* node = h.root().find("LoadingSceneManager");
        return node != nullptr ? node->getComponent<LoadingSceneManager>() : nullptr;
    }
    // Opens the loading screen for "target" and runs its first frame.
    LoadingSceneManager& Open() {
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(LoadingSceneManager::LoadScene("target"));
        h.advanceFrames(2);
        EXPECT_EQ(scenes().activeSceneName(), LoadingScene::kName);
        return *manager();
    }
};

}  // namespace

TEST_F(LoadingScreenTest, TheBarNeverJumpsAndNeedsAtLeastHalfASecondFromEmpty) {
    LoadingSceneManager& loading = Open();  // gone with the loading screen
    // The most the bar may grow in one frame.
    const float perFrame = loading.ProgressBarSpeed * static_cast<float>(HeadlessHarness::kFrame);
    std::vector<float> fills{loading.fill()};
    double fullAt = -1;
    const double opened = h.engine().clock().time();
    while (scenes().activeSceneName() == LoadingScene::kName && h.engine().clock().time() - opened < 5) {
        h.advanceFrames(1);
        // The frame just run may have brought in the target and taken the manager with it, so this
        // check must come before loading is used again.
        if (scenes().activeSceneName() != LoadingScene::kName) {
            break;
        }
        fills.push_back(loading.fill());
        // While the scene is still being built the bar shows no more than is built.
        if (loading.load()->progress < 0.9f) {
            EXPECT_LE(loading.fill(), loading.load()->progress + 1e-6f);
        }
        if (fullAt < 0 && loading.fill() >= 1) {
            fullAt = h.engine().clock().time() - opened;
        }
    }
    ASSERT_GT(fullAt, 0) << "the bar never filled";
    // The clock was read after the frames Open runs, in which the bar may already have moved, so
    // one frame is allowed for.
    EXPECT_GE(fullAt, 0.5 - HeadlessHarness::kFrame);
    for (size_t i = 1; i < fills.size(); ++i) {
        EXPECT_GE(fills[i], fills[i - 1]) << "frame " << i;
        EXPECT_LE(fills[i] - fills[i - 1], perFrame + 1e-5f) << "frame " << i;
    }
    EXPECT_EQ(scenes().activeSceneName(), "target");
    // The parts are numbered from 0, so Part5 is the sixth and last: the target was complete when
    // it took over.
    EXPECT_NE(h.root().find("Part5"), nullptr);
}

TEST_F(LoadingScreenTest, TheLoadedSceneWaitsForTheFullBarTheFadesAndBothDelays) {
    LoadingSceneManager& loading = Open();
    ASSERT_TRUE(h.advanceUntil([&] { return loading.fill() >= 1; }, 3));
    const double full = h.engine().clock().time();
    // Still the loading screen: the parts fade out, then the delays pass.
    const double hold = loading.LoadCompleteDelay + loading.ExitFadeDuration;
    // Stops two frames before the earliest change of scene, when the parts must be fully faded and
    // the finished scene still held back.
    h.advance(hold - 2 * HeadlessHarness::kFrame);
    ASSERT_EQ(scenes().activeSceneName(), LoadingScene::kName);
    EXPECT_FLOAT_EQ(loading.LoadingProgressBar->alpha, 0);
    EXPECT_FLOAT_EQ(loading.LoadingAnimation->alpha, 0);
    EXPECT_FALSE(loading.load()->allowSceneActivation);
    ASSERT_TRUE(h.advanceUntil([&] { return scenes().activeSceneName() == "target"; }, 1));
    EXPECT_GE(h.engine().clock().time() - full, hold - 1e-6);
}

TEST_F(LoadingScreenTest, APausedGameLeftBehindRunsAtNormalSpeedAgain) {
    // Stands for a match left while paused. The scale must be 1 again as soon as the loading
    // screen is open, and the load must then reach its target.
    h.engine().clock().setTimeScale(0);
    Open();
    EXPECT_DOUBLE_EQ(h.engine().clock().timeScale(), 1);
    EXPECT_TRUE(h.advanceUntil([&] { return scenes().activeSceneName() == "target"; }, 5));
}

TEST_F(LoadingScreenTest, AnEmptyTargetLoadsTheMatchScene) {
    scenes().registerScene("mainGame", [](eng::Scene& s) { s.root().createChild("Match"); });
    // This is static and outlives a test, so it is emptied here. The loading scene is then opened
    // directly, because LoadScene would name a target.
    LoadingSceneManager::_sceneToLoad.clear();
    scenes().loadScene(LoadingScene::kName);
    EXPECT_TRUE(h.advanceUntil([&] { return scenes().activeSceneName() == "mainGame"; }, 5));
}

TEST_F(LoadingScreenTest, AnUnknownSceneIsAnErrorAndTheGameStaysWhereItIs) {
    dc::test::LogCapture log;
    h.root().createChild("StillHere");
    EXPECT_FALSE(LoadingSceneManager::LoadScene("nowhere"));
    // Gives a change of scene that was wrongly started time to happen. The extra node then proves
    // that the old scene is still the same one and was not built again under its name.
    h.advanceFrames(3);
    EXPECT_EQ(scenes().activeSceneName(), "test");
    EXPECT_NE(h.root().find("StillHere"), nullptr);
    EXPECT_TRUE(log.contains("nowhere"));
}
