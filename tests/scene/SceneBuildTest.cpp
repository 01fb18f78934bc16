// Scenes built in steps: an asynchronous load builds one step per frame beside the active scene and
// reports how far it is; a direct load builds everything at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneBuild.h"
#include "support/HeadlessHarness.h"

using dc::test::HeadlessHarness;

namespace {

// Drives the scene manager's stepped and direct loads, mostly against one coroutine that builds a
// scene in four parts. Starter writes through a pointer to the fixture's flag when its start hook
// runs, so a test can tell a scene that is merely built from one that is running. The fixture
// registers the coroutine before each test, and frames are advanced by hand, so the state between
// two steps can be read.
class Starter : public eng::Component {
public:
    bool* started = nullptr;
    void start() override { *started = true; }
};

// Four parts, one per step, the first with a component that records its start.
eng::SceneBuild BuildFourParts(eng::Scene& scene, bool* started) {
    scene.root().createChild("Part1").addComponent<Starter>().started = started;
    // The value is the share built so far. The load reports nine tenths of it, so 0.25 is read
    // back as 0.225.
    co_await eng::BuildStep{0.25f};
    scene.root().createChild("Part2");
    co_await eng::BuildStep{0.5f};
    scene.root().createChild("Part3");
    co_await eng::BuildStep{0.75f};
    scene.root().createChild("Part4");
}

struct SceneBuildTest : ::testing::Test {
    HeadlessHarness h;
    bool started = false;
    eng::SceneManager& scenes() { return h.engine().scenes(); }
    void SetUp() override {
        scenes().registerSteppedScene("steps", [this](eng::Scene& s) { return BuildFourParts(s, &started); });
    }
    int partsBuilt() {
        eng::Scene* scene = scenes().preparingScene();
        int parts = 0;
        for (const char* name : {"Part1", "Part2", "Part3", "Part4"}) {
            // Each part found adds 1. The null check comes first, so the count is 0 when no scene
            // is being prepared.
            parts += scene != nullptr && scene->root().find(name) != nullptr;
        }
        return parts;
    }
};

}  // namespace

TEST_F(SceneBuildTest, AnAsynchronousLoadBuildsOneStepPerFrameAndReportsHowFarItIs) {
    auto load = scenes().loadSceneAsync("steps");
    // Set before the first frame, so the load cannot switch scenes as soon as its last part is
    // built.
    load->allowSceneActivation = false;
    std::vector<int> parts;
    std::vector<float> progress;
    // Six frames for four parts: the last two show that a finished build keeps its parts and its
    // progress while it is held.
    for (int frame = 0; frame < 6; ++frame) {
        h.advanceFrames(1);
        parts.push_back(partsBuilt());
        progress.push_back(load->progress);
    }
    EXPECT_EQ(parts, (std::vector<int>{1, 2, 3, 4, 4, 4}));
    EXPECT_FLOAT_EQ(progress[0], 0.9f * 0.25f);
    EXPECT_FLOAT_EQ(progress[1], 0.9f * 0.5f);
    EXPECT_FLOAT_EQ(progress[5], 0.9f);
    for (size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GE(progress[i], progress[i - 1]);
    }
    // Built but held: the old scene stays active and the new scene's components have not started.
    EXPECT_EQ(scenes().activeSceneName(), "test");
    EXPECT_FALSE(started);
    EXPECT_FALSE(load->isDone);

    load->allowSceneActivation = true;
    h.advanceFrames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1);
    EXPECT_EQ(scenes().activeSceneName(), "steps");
    EXPECT_EQ(scenes().preparingScene(), nullptr);
    // The new scene gets a frame of its own before its start hook is looked for.
    h.advanceFrames(1);
    EXPECT_TRUE(started);
    EXPECT_NE(h.root().find("Part4"), nullptr);
}

TEST_F(SceneBuildTest, ADirectLoadBuildsEveryStepInOneFrame) {
    scenes().loadScene("steps");
    h.advanceFrames(1);
    EXPECT_EQ(scenes().activeSceneName(), "steps");
    for (const char* name : {"Part1", "Part2", "Part3", "Part4"}) {
        EXPECT_NE(h.root().find(name), nullptr) << name;
    }
}

TEST_F(SceneBuildTest, ADirectLoadDuringAnAsynchronousOneDropsTheHalfBuiltScene) {
    scenes().registerScene("other", [](eng::Scene& s) { s.root().createChild("Other"); });
    auto load = scenes().loadSceneAsync("steps");
    // Two frames build Part1 and Part2, so the direct load below meets a scene that is half done.
    h.advanceFrames(2);
    scenes().loadScene("other");
    // Three more frames would take the stepped load past its fourth part, so a build that went on
    // regardless would show in the checks below.
    h.advanceFrames(3);
    EXPECT_EQ(scenes().activeSceneName(), "other");
    EXPECT_EQ(scenes().preparingScene(), nullptr);
    EXPECT_FALSE(load->isDone);
    EXPECT_FALSE(started);
}

TEST_F(SceneBuildTest, ANodeDestroyedWhileItsSceneIsBuiltIsGoneWhenTheSceneArrives) {
    scenes().registerSteppedScene("self-removing", [](eng::Scene& s) -> eng::SceneBuild {
        // Destroyed before the first step ends, while the scene is not yet the active one.
        s.root().createChild("Doomed").destroy();
        co_await eng::BuildStep{0.5f};
        s.root().createChild("Kept");
    });
    auto load = scenes().loadSceneAsync("self-removing");
    h.advanceUntil([&] { return load->isDone; }, 1);
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(h.root().find("Doomed"), nullptr);
    EXPECT_NE(h.root().find("Kept"), nullptr);
}
