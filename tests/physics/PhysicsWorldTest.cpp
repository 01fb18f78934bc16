// The battlefield physics headless: triggers, ray casts by layer, disabled colliders, handles, and
// nodes kept in step with their bodies.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdint>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"

namespace {

using eng::Vec3;
constexpr int kCharacters = 8;

// Writes down every trigger contact its node hears.
class ContactLog : public eng::Component, public eng::TriggerListener {
public:
    // Kept in the order heard, with the name of the other node, so one comparison checks count,
    // order and partner.
    std::vector<std::string> events;
    void onTriggerEnter(eng::Collider& other) override { events.push_back("enter " + other.node().name()); }
    void onTriggerExit(eng::Collider& other) override { events.push_back("exit " + other.node().name()); }
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        // The name has to be defined before the first ray cast, because asking for the mask of an
        // unknown layer throws.
        eng::PhysicsLayers::define(kCharacters, "Characters");
        world = &h.root().createChild("World").addComponent<eng::PhysicsWorld>();
    }

    // An upright capsule with a dynamic body, as a soldier has.
    eng::Node& runner(const std::string& name, Vec3 at, float radius = 0.5f) {
        // The node hangs under the same root as the world. No test hands it the world: body and
        // collider find it through the scene.
        eng::Node& n = h.root().createChild(name);
        n.setLocalPosition(at);
        n.setLayer(kCharacters);
        n.addComponent<eng::Rigidbody>();
        n.addComponent<eng::CapsuleCollider>().radius = radius;
        return n;
    }
    // A trigger has no Rigidbody, so it stays where it is put. It also keeps the default layer, so
    // `castX` does not see it unless a test changes the layer.
    eng::Node& trigger(const std::string& name, Vec3 at, Vec3 size) {
        eng::Node& n = h.root().createChild(name);
        n.setLocalPosition(at);
        auto& box = n.addComponent<eng::BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return n;
    }
    // `dir` is +1 or -1. Only colliders on the Characters layer can be hit, up to `range` from the
    // origin.
    bool castX(Vec3 from, float dir, eng::RaycastHit& hit, float range = 25) {
        return world->raycast(from, {dir, 0, 0}, range, eng::PhysicsLayers::mask("Characters"), hit);
    }

    dc::test::HeadlessHarness h;
    eng::PhysicsWorld* world = nullptr;
};

TEST_F(PhysicsFixture, MovingBodyCarriesItsNodeAlongTheGroundPlaneAndKeepsItsHeight) {
    eng::Node& n = runner("Soldier", {0, 3, 2});
    n.getComponent<eng::Rigidbody>()->setVelocity({6, 0, 0});
    h.advance(1.0);
    // A speed of 6 for one second gives x = 6; the tolerance leaves room for the length of a
    // frame. The simulation covers x and z only, so the height of 3 must come through exactly.
    EXPECT_NEAR(n.localPosition().x, 6, 0.15);
    EXPECT_FLOAT_EQ(n.localPosition().y, 3);
    EXPECT_NEAR(n.localPosition().z, 2, 1e-4);
}

TEST_F(PhysicsFixture, NodeMovedFromCodeTeleportsItsBody) {
    eng::Node& n = runner("Soldier", {0, 0, 0});
    h.advanceFrames(1);
    n.setLocalPosition({10, 0, 4});
    // The frame carries the new node position over to the body. The ray along z = 4 finds the
    // soldier only if the body really moved, and the last check shows that the node was not pulled
    // back to the old place.
    h.advanceFrames(1);
    eng::RaycastHit hit;
    ASSERT_TRUE(castX({5, 0, 4}, +1, hit));
    EXPECT_EQ(hit.node, &n);
    EXPECT_NEAR(n.localPosition().x, 10, 1e-4);
}

TEST_F(PhysicsFixture, BodyCrossingATriggerReportsOneEnterAndOneExitToBothNodes) {
    // The gate covers x from 4.5 to 5.5. With a radius of 0.5 the soldier touches it while its
    // centre is between 4 and 6, at speed 5 from about 0.8 to 1.2 seconds, so 2.5 seconds leave
    // ample time for the exit.
    eng::Node& gate = trigger("Gate", {5, 0, 0}, {1, 1, 4});
    auto& gateLog = gate.addComponent<ContactLog>();
    eng::Node& n = runner("Soldier", {0, 0, 0});
    auto& soldierLog = n.addComponent<ContactLog>();
    n.getComponent<eng::Rigidbody>()->setVelocity({5, 0, 0});
    h.advance(2.5);
    EXPECT_EQ(soldierLog.events, (std::vector<std::string>{"enter Gate", "exit Gate"}));
    EXPECT_EQ(gateLog.events, (std::vector<std::string>{"enter Soldier", "exit Soldier"}));
}

// The browser's pointers are 32 bits: a fixture's user data wider than that would lose the collider it
// names there, and with it every trigger contact and ray hit.
TEST_F(PhysicsFixture, FixturesNameTheirCollidersInThirtyTwoBitsAndAReusedSlotStillHearsTriggers) {
    eng::Node& gate = trigger("Gate", {5, 0, 0}, {1, 1, 4});
    auto& gateLog = gate.addComponent<ContactLog>();
    // Created far from the path and destroyed at once; the frame after it lets the slot become
    // free for the next collider.
    runner("Fallen", {0, 0, 9}).destroy();
    h.advanceFrames(1);
    eng::Node& n = runner("Soldier", {0, 0, 0});  // takes the fallen one's slot, a newer generation
    n.getComponent<eng::Rigidbody>()->setVelocity({5, 0, 0});
    h.advance(2.5);
    EXPECT_EQ(gateLog.events, (std::vector<std::string>{"enter Soldier", "exit Soldier"}));
    int fixtures = 0;
    // Walks Box2D's own lists, so it checks what is really stored in the fixtures and not what the
    // components report.
    for (b2Body* body = world->box2d().GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext(), ++fixtures) {
            EXPECT_LE(f->GetUserData().pointer, uintptr_t(UINT32_MAX));
        }
    }
    // The gate and the soldier. The count also shows that the loop above did look at something and
    // that the fallen one's fixture is gone.
    EXPECT_EQ(fixtures, 2);
}

TEST_F(PhysicsFixture, SolidCollidersOfLayersThatDoNotCollidePassThroughEachOther) {
    world->setLayerCollision(kCharacters, kCharacters, false);
    eng::Node& a = runner("A", {0, 0, 0});
    eng::Node& b = runner("B", {4, 0, 0});
    // The two meet at x = 2 after half a second and have swapped places after one. If they
    // collided, neither would get there.
    a.getComponent<eng::Rigidbody>()->setVelocity({4, 0, 0});
    b.getComponent<eng::Rigidbody>()->setVelocity({-4, 0, 0});
    h.advance(1.0);
    EXPECT_NEAR(a.localPosition().x, 4, 0.15);
    EXPECT_NEAR(b.localPosition().x, 0, 0.15);
}

TEST_F(PhysicsFixture, DisabledColliderIsSeenByNoRayAndEntersNoTriggerUntilEnabledAgain) {
    eng::Node& n = runner("Soldier", {0, 0, 0});
    auto& log = n.addComponent<ContactLog>();
    trigger("Gate", {3, 0, 0}, {1, 1, 1});
    auto* collider = n.getComponent<eng::CapsuleCollider>();
    h.advanceFrames(1);
    collider->setEnabled(false);
    eng::RaycastHit hit;
    // No frame runs between disabling and this cast, so switching a collider off must take effect
    // at once.
    EXPECT_FALSE(castX({-5, 0, 0}, +1, hit));
    // The body keeps moving although its collider is off: in one second it goes from 0 to about 6,
    // right through the gate at 3.
    n.getComponent<eng::Rigidbody>()->setVelocity({6, 0, 0});
    h.advance(1.0);  // crosses the gate while disabled
    EXPECT_TRUE(log.events.empty());
    collider->setEnabled(true);
    h.advanceFrames(1);
    ASSERT_TRUE(castX({-5, 0, 0}, +1, hit));
    EXPECT_EQ(hit.node, &n);
}

TEST_F(PhysicsFixture, InactiveNodeLeavesTheWorld) {
    eng::Node& n = runner("Soldier", {0, 0, 0});
    h.advanceFrames(1);
    n.setActive(false);
    eng::RaycastHit hit;
    // As with a disabled collider, the node must be gone from ray casts without waiting for a
    // frame.
    EXPECT_FALSE(castX({-5, 0, 0}, +1, hit));
}

TEST_F(PhysicsFixture, RayReportsTheNearestColliderOfTheLayerWithPointDistanceAndNode) {
    eng::Node& near = runner("Near", {6, 0, 0});
    runner("Far", {12, 0, 0});
    eng::Node& other = h.root().createChild("OtherLayer");  // default layer, nearer still
    other.setLocalPosition({3, 0, 0});
    other.addComponent<eng::CapsuleCollider>();
    h.advanceFrames(1);
    eng::RaycastHit hit;
    // The ray runs at height 1 although the nodes stand at 0. Height plays no part in finding a
    // hit, but the reported point keeps that of the ray.
    ASSERT_TRUE(castX({0, 1, 0}, +1, hit));
    EXPECT_EQ(hit.node, &near);
    EXPECT_EQ(hit.collider, near.getComponent<eng::CapsuleCollider>());
    // The centre at 6 less the default radius of 0.5.
    EXPECT_NEAR(hit.point.x, 5.5, 1e-3);
    EXPECT_FLOAT_EQ(hit.point.y, 1);
    EXPECT_NEAR(hit.distance, 5.5, 1e-3);
}

TEST_F(PhysicsFixture, RayFindsNothingBeyondItsRangeOrBehindItsOrigin) {
    runner("Ahead", {30, 0, 0});
    runner("Behind", {-3, 0, 0});
    h.advanceFrames(1);
    eng::RaycastHit hit;
    // The near side of the capsule is at 29.5, beyond 25 but within 40. The second cast shows that
    // only the range made the first one miss.
    EXPECT_FALSE(castX({0, 0, 0}, +1, hit, 25));
    EXPECT_TRUE(castX({0, 0, 0}, +1, hit, 40));
}

TEST_F(PhysicsFixture, RayStartingInsideAColliderDoesNotReportIt) {
    eng::Node& self = runner("Self", {0, 0, 0});
    eng::Node& ahead = runner("Ahead", {5, 0, 0});
    h.advanceFrames(1);
    eng::RaycastHit hit;
    // The ray starts at the centre of Self, as when a soldier looks for a target from its own
    // position, and must not find the soldier itself.
    ASSERT_TRUE(castX(self.localPosition(), +1, hit));
    EXPECT_EQ(hit.node, &ahead);
}

TEST_F(PhysicsFixture, RayCanLeaveTriggersOut) {
    eng::Node& gate = trigger("Gate", {3, 0, 0}, {1, 1, 1});
    // Without this the mask would already leave the gate out, and the test would say nothing about
    // the trigger option.
    gate.setLayer(kCharacters);
    eng::Node& soldier = runner("Soldier", {8, 0, 0});
    h.advanceFrames(1);
    uint32_t mask = eng::PhysicsLayers::mask("Characters");
    eng::RaycastHit hit;
    // Triggers are included unless the caller asks otherwise.
    ASSERT_TRUE(world->raycast({0, 0, 0}, {1, 0, 0}, 25, mask, hit));
    EXPECT_EQ(hit.node, &gate);
    ASSERT_TRUE(world->raycast({0, 0, 0}, {1, 0, 0}, 25, mask, hit, eng::TriggerQuery::Ignore));
    EXPECT_EQ(hit.node, &soldier);
}

TEST_F(PhysicsFixture, HandleFailsValidationOnceItsColliderIsDestroyed) {
    eng::Node& n = runner("Soldier", {5, 0, 0});
    h.advanceFrames(1);
    eng::RaycastHit hit;
    ASSERT_TRUE(castX({0, 0, 0}, +1, hit));
    // Copied out of the hit, because the hit is used again below. A handle can be kept over many
    // frames and must be resolved before each use, since its collider may be gone.
    eng::PhysicsHandle handle = hit.handle;
    EXPECT_EQ(world->resolve(handle), n.getComponent<eng::CapsuleCollider>());
    n.destroy();
    h.advanceFrames(1);
    EXPECT_EQ(world->resolve(handle), nullptr);
    runner("Newcomer", {5, 0, 0});  // may reuse the slot, never the generation
    h.advanceFrames(1);
    EXPECT_EQ(world->resolve(handle), nullptr);
    // The newcomer stands at z = 0, so a ray along z = 7 passes it by.
    EXPECT_FALSE(castX({0, 0, 7}, +1, hit));
}

TEST_F(PhysicsFixture, RescaledNodeRebuildsItsShape) {
    eng::Node& n = runner("Soldier", {10, 0, 0}, 0.5f);
    h.advanceFrames(1);
    n.setLocalScale({4, 4, 4});
    h.advanceFrames(1);
    eng::RaycastHit hit;
    ASSERT_TRUE(castX({0, 0, 0}, +1, hit));
    // The scale of 4 turns the radius of 0.5 into 2, so the near side moves from 9.5 to 8.
    EXPECT_NEAR(hit.point.x, 8, 1e-3);
}

TEST_F(PhysicsFixture, MirroredNodeKeepsAPositiveShape) {
    eng::Node& n = runner("Soldier", {10, 0, 0}, 1);
    // A negative scale must not give a negative radius: its size counts as 1, and the near side
    // lies at 10 - 1 = 9.
    n.setLocalScale({-1, 1, 1});
    h.advanceFrames(1);
    eng::RaycastHit hit;
    ASSERT_TRUE(castX({0, 0, 0}, +1, hit));
    EXPECT_NEAR(hit.point.x, 9, 1e-3);
}

TEST_F(PhysicsFixture, ListenerThatDisablesTheOtherColliderStopsLaterContactsOfIt) {
    // Two gates entered in the same step: the first one's listener switches the soldier's collider off.
    struct Disabler : eng::Component, eng::TriggerListener {
        int calls = 0;
        void onTriggerEnter(eng::Collider& other) override {
            ++calls;
            // This happens while the contacts of the step are still being handed out, so the
            // contact with the other gate must be checked again before its listener is called.
            other.setEnabled(false);
        }
    };
    eng::Node& g1 = trigger("Gate1", {2, 0, 0}, {1, 1, 1});
    eng::Node& g2 = trigger("Gate2", {2, 0, 0}, {1, 1, 1});
    auto& d1 = g1.addComponent<Disabler>();
    auto& d2 = g2.addComponent<Disabler>();
    runner("Soldier", {0, 0, 0}).getComponent<eng::Rigidbody>()->setVelocity({6, 0, 0});
    h.advance(1.0);
    // The sum is compared because either gate may come first; only the number of calls is fixed.
    EXPECT_EQ(d1.calls + d2.calls, 1);
}

TEST_F(PhysicsFixture, CopiesOfATemplateJoinTheWorldOnceInTheScene) {
    // The template has no parent and is in no scene, so its body and collider must stay out of the
    // physics world.
    eng::Node templ("Template");
    templ.setLayer(kCharacters);
    templ.addComponent<eng::Rigidbody>();
    templ.addComponent<eng::CapsuleCollider>();
    eng::Node& copy = eng::Node::instantiate(templ, h.root(), {7, 0, 0});
    // Setting the velocity needs a body, so the copy joins the world here, and the ray below finds
    // it without a frame in between.
    copy.getComponent<eng::Rigidbody>()->setVelocity({1, 0, 0});  // binds at once
    eng::RaycastHit hit;
    ASSERT_TRUE(castX({0, 0, 0}, +1, hit));
    EXPECT_EQ(hit.node, &copy);
    EXPECT_EQ(templ.getComponent<eng::Rigidbody>()->world(), nullptr);
}

TEST_F(PhysicsFixture, SceneChangeTearsDownWorldAndBodiesInAnyOrder) {
    runner("Soldier", {0, 0, 0});
    trigger("Gate", {3, 0, 0}, {1, 1, 1});
    h.advanceFrames(2);
    // The old root goes away with its world, soldier and gate, in whatever order the scene
    // destroys them. The fixture's `world` pointer belongs to that scene and is not used after
    // this line.
    h.loadScene("next", [](eng::Scene&) {});
    eng::Node& n = h.root().createChild("Later");
    n.addComponent<eng::CapsuleCollider>();
    h.advanceFrames(2);
    EXPECT_FALSE(n.getComponent<eng::CapsuleCollider>()->inWorld());  // the new scene has no world
}

TEST(PhysicsLayers, UnknownLayerNameInAMaskFailsLoudly) {
    // A misspelt name must not quietly become an empty mask, with which each ray would miss.
    // `nameToLayer` reports the same case as -1 for callers that want to check.
    EXPECT_THROW(eng::PhysicsLayers::mask("NoSuchLayer"), std::invalid_argument);
    EXPECT_EQ(eng::PhysicsLayers::nameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(eng::PhysicsLayers::mask("Default"), 1u);
}

}  // namespace
