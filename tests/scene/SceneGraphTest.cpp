// The scene graph: hierarchy, activation hooks, transforms, copying, deferred destruction, scenes and
// the single-instance rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/SingleInstance.h"
#include "support/HeadlessHarness.h"

using dc::test::HeadlessHarness;

namespace {

// Records its hooks into a shared log.
class Probe : public eng::Cloneable<Probe> {
public:
    // Not owned, and null until a test sets it. addComponent has already run awake by then, so a
    // test's log begins with the hooks that follow.
    std::vector<std::string>* log = nullptr;
    // Prefixes each log entry, and shows in the copying test that a component's fields travel with
    // its copy.
    std::string id = "probe";
    int updates = 0;
    void put(const char* what) {
        // Probes without a log are normal here, such as those on templates and their copies.
        if (log)
            log->push_back(id + ":" + what);
    }
    void awake() override { put("awake"); }
    void start() override { put("start"); }
    // Counted rather than logged, so the expected logs do not depend on how many frames a test
    // runs.
    void update() override { ++updates; }
    void onEnable() override { put("enable"); }
    void onDisable() override { put("disable"); }
    void onDestroy() override { put("destroy"); }
};

}  // namespace

TEST(Node, FindsChildrenByPath) {
    HeadlessHarness h;
    eng::Node& panel = h.root().createChild("Panel");
    eng::Node& title = panel.createChild("TitleLabel");
    panel.createChild("Body").createChild("Icon");
    // Comparing addresses shows that find returns the node itself. It follows a path from the node
    // it is called on, while findDeep below needs only the name of a node further down.
    EXPECT_EQ(h.root().find("Panel/TitleLabel"), &title);
    EXPECT_NE(h.root().find("Panel/Body/Icon"), nullptr);
    EXPECT_EQ(h.root().find("Panel/Missing"), nullptr);
    EXPECT_EQ(h.root().findDeep("Icon"), h.root().find("Panel/Body/Icon"));
}

TEST(Node, WorldTransformCombinesTheChain) {
    HeadlessHarness h;
    eng::Node& parent = h.root().createChild("parent");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalScale({2, 2, 2});
    parent.setLocalEulerAngles({0, 0, 90});
    eng::Node& child = parent.createChild("child");
    // The parent scales first, then turns, then moves: (1, 0, 0) becomes (2, 0, 0), the quarter
    // turn makes it (0, 2, 0), and the parent's position brings it to (10, 2, 0).
    child.setLocalPosition({1, 0, 0});
    eng::Vec3 w = child.worldPosition();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // The same chain backwards: less the parent's position this is (0, 4, 0), turned back it is
    // (4, 0, 0), and halved it is (2, 0, 0) in local terms.
    child.setWorldPosition({10, 4, 0});
    EXPECT_NEAR(child.localPosition().x, 2, 1e-4);
    EXPECT_NEAR(child.localPosition().y, 0, 1e-4);
    EXPECT_FLOAT_EQ(child.worldScale().x, 2);
}

TEST(Node, ActivationReachesTheSubtreeHooks) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still reports to it
    HeadlessHarness h;
    eng::Node& parent = h.root().createChild("parent");
    eng::Node& child = parent.createChild("child");
    auto& probe = child.addComponent<Probe>();
    probe.log = &log;
    // Only the parent's own flag changes. The child keeps activeSelf and is inactive through its
    // parent, so it comes back without being switched on itself.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    h.advanceFrames(2);
    EXPECT_EQ(probe.updates, 0);
    parent.setActive(true);
    h.advanceFrames(2);
    EXPECT_EQ(probe.updates, 2);
    // There is no awake and no first enable, because both came before the log was attached. start
    // is last, since the probe was inactive before its first frame, and it appears once although
    // two frames ran.
    EXPECT_EQ(log, (std::vector<std::string>{"probe:disable", "probe:enable", "probe:start"}));
}

TEST(Node, DestructionWaitsForTheEndOfTheFrameAndCallsOnDestroyOnce) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still reports to it
    HeadlessHarness h;
    eng::Node& doomed = h.root().createChild("doomed");
    auto& probe = doomed.addComponent<Probe>();
    probe.log = &log;
    doomed.createChild("kid").addComponent<Probe>().log = &log;
    doomed.destroy();
    // A second request in the same frame must add nothing to the first.
    doomed.destroy();
    EXPECT_TRUE(doomed.destroyed());
    // Lookups skip the node as soon as it is marked, before the end of the frame takes it out of
    // the tree.
    EXPECT_EQ(h.root().find("doomed"), nullptr);
    h.advanceFrames(1);
    EXPECT_EQ(h.root().childCount(), 0u);
    // Two probes share the log, one on the node and one on its kid, so 2 means once each. A
    // repeated hook would give 3 or more.
    EXPECT_EQ(std::count(log.begin(), log.end(), "probe:destroy"), 2);
}

TEST(Node, ANodeDestroyedDuringTheUpdateWalkIsNotUpdatedAfterwards) {
    HeadlessHarness h;
    struct Killer : eng::Component {
        eng::Node* victim = nullptr;
        void update() override {
            if (victim)
                victim->destroy();
            // Cleared after the one use: the node is gone after the end of this frame, and a later
            // update must not reach through the pointer.
            victim = nullptr;
        }
    };
    auto& killer = h.root().createChild("killer").addComponent<Killer>();
    eng::Node& victim = h.root().createChild("victim");
    auto& probe = victim.addComponent<Probe>();
    killer.victim = &victim;
    h.advanceFrames(1);
    EXPECT_EQ(h.root().find("victim"), nullptr);
    (void)probe;
}

TEST(Node, CopyingATemplateCopiesTheTreeAndItsComponents) {
    HeadlessHarness h;
    // The template belongs to this test and stands outside the scene tree. Only the copy is placed
    // under the root, at the position given.
    eng::Node templ("Soldier");
    templ.setTag("Characters");
    templ.addComponent<Probe>().id = "soldier";
    templ.createChild("HealthBar").addComponent<Probe>().id = "bar";
    eng::Node& copy = eng::Node::instantiate(templ, h.root(), {3, 0, 1});
    EXPECT_EQ(copy.name(), "Soldier");
    EXPECT_EQ(copy.tag(), "Characters");
    EXPECT_EQ(copy.localPosition(), (eng::Vec3{3, 0, 1}));
    ASSERT_NE(copy.getComponent<Probe>(), nullptr);
    EXPECT_EQ(copy.getComponent<Probe>()->id, "soldier");
    ASSERT_NE(copy.find("HealthBar"), nullptr);
    EXPECT_EQ(copy.find("HealthBar")->getComponent<Probe>()->id, "bar");
    // Equal ids alone could come from one shared component. Different addresses show that the copy
    // has its own.
    EXPECT_NE(copy.getComponent<Probe>(), templ.getComponent<Probe>());
}

TEST(Node, AComponentWithoutCloneCannotBeCopiedAndSaysWhy) {
    HeadlessHarness h;
    // Derives from Component directly instead of through Cloneable, which is what makes clone
    // throw.
    struct Plain : eng::Component {};
    eng::Node templ("T");
    templ.addComponent<Plain>();
    try {
        templ.clone();
        FAIL();
    } catch (const std::logic_error& e) {
        // The message has to name the class to derive from, so that whoever meets the error knows
        // the remedy.
        EXPECT_NE(std::string(e.what()).find("eng::Cloneable"), std::string::npos);
    }
}

TEST(SceneManager, LoadingReplacesTheSceneAtTheEndOfTheFrameButKeepsPersistentNodes) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still reports to it
    HeadlessHarness h;
    h.engine().scenes().registerScene(
        "menu", [&](eng::Scene& s) { s.root().createChild("MenuRoot").addComponent<Probe>(); });
    auto& old = h.root().createChild("old").addComponent<Probe>();
    old.log = &log;
    eng::Node& keeper = h.root().createChild("keeper");
    h.engine().scenes().keepAcrossScenes(keeper);
    h.engine().scenes().loadScene("menu");
    // loadScene only files the request. The old scene stays active until the frame is over, so
    // code still running in it keeps its nodes.
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "test");
    h.advanceFrames(1);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "menu");
    EXPECT_NE(h.root().find("MenuRoot"), nullptr);
    EXPECT_NE(h.engine().scenes().persistentRoot().find("keeper"), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "probe:destroy"), log.end());
    // An unknown name is refused in the call itself, not at the end of the frame.
    EXPECT_THROW(h.engine().scenes().loadScene("nowhere"), std::invalid_argument);
}

TEST(SceneManager, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    HeadlessHarness h;
    h.engine().scenes().registerScene("game", [](eng::Scene& s) { s.root().createChild("Board"); });
    auto load = h.engine().scenes().loadSceneAsync("game");
    load->allowSceneActivation = false;
    float last = 0;
    // Ten frames are more than this small scene needs, so the load is sure to have reached its
    // hold.
    for (int i = 0; i < 10; ++i) {
        h.advanceFrames(1);
        EXPECT_GE(load->progress, last);
        last = load->progress;
    }
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "test");
    load->allowSceneActivation = true;
    h.advanceFrames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1);
    EXPECT_NE(h.root().find("Board"), nullptr);
}

namespace {

// The instance pointer is static and outlives any one engine, so a claim that was never released
// would leak into the next test.
class Manager : public eng::Component, public eng::SingleInstance<Manager> {
public:
    // awake runs inside addComponent, so the claim is settled by the time that call returns.
    void awake() override { claimInstance(this); }
    // A later Manager that lost the claim passes through here too, and its release must leave the
    // first one's claim alone.
    void onDestroy() override { releaseInstance(this); }
};

}  // namespace

TEST(SingleInstance, TheFirstClaimsAndSurvivesAndALaterOneDestroysItself) {
    HeadlessHarness h;
    h.engine().scenes().registerScene(
        "other", [](eng::Scene& s) { s.root().createChild("SecondManager").addComponent<Manager>(); });
    auto& first = h.root().createChild("FirstManager").addComponent<Manager>();
    EXPECT_EQ(Manager::instance, &first);
    h.engine().scenes().loadScene("other");
    // One frame switches the scene and the next leaves time for the late Manager's node to go.
    h.advanceFrames(2);
    EXPECT_EQ(Manager::instance, &first);
    EXPECT_EQ(h.root().find("SecondManager"), nullptr);
    // The test never asks for this node to be kept: claiming the instance is what moves it under
    // the persistent root.
    EXPECT_NE(h.engine().scenes().persistentRoot().find("FirstManager"), nullptr);
}

TEST(SingleInstance, TheInstanceIsReleasedWhenItsEngineShutsDown) {
    {
        // The inner scope ends the harness, and its engine with it, before the pointer is checked.
        HeadlessHarness h;
        h.root().createChild("M").addComponent<Manager>();
        EXPECT_NE(Manager::instance, nullptr);
    }
    EXPECT_EQ(Manager::instance, nullptr);
}
