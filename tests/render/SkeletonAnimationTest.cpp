// Skeletons from data: parts built with their pictures, poses from keyframes, cross-fades, bad files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/render/Animator.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"

namespace {

// The tests' numbers come from this data. The pivot is in picture pixels and the part's position
// is relative to its parent. A track's "y" is added to the rest position, so the torso at 30 ends
// the lose animation at 30 - 10 = 20. "rot" runs evenly between keys, here 90 degrees a second.
const char* kSoldier = R"({
  "name": "soldier",
  "parts": [
    {"name": "torso", "parent": "", "picture": "Soldiers/Test/torso", "pivot": [10, 20], "position": [0, 30],
     "size": [20, 40], "z": 1},
    {"name": "arm", "parent": "torso", "picture": "Soldiers/Test/arm", "pivot": [2, 2], "position": [5, 10],
     "size": [4, 16], "z": 2}
  ],
  "animations": {
    "idle_PlayerOne": {"duration": 1, "loop": true, "tracks": {"arm": [{"t": 0, "rot": 0}, {"t": 1, "rot": 90}]}},
    "lose_PlayerOne": {"duration": 0.5, "loop": false, "tracks": {"torso": [{"t": 0, "y": 0}, {"t": 0.5, "y": -10}]}}
  }
})";

// Writes its own skeleton files into the harness's data folder and makes that the asset folder, so
// a skeleton named "soldier-test" is read from anim/soldier-test.skel.json.
struct SkeletonFixture : ::testing::Test {
    dc::test::HeadlessHarness h;
    void SetUp() override {
        eng::Paths::setAssetFolder(h.dataFolder());
        std::filesystem::create_directories(h.dataFolder() + "/anim");
        std::ofstream(h.dataFolder() + "/anim/soldier-test.skel.json") << kSoldier;
        // Cut off in the middle of a part, so it isn't even valid JSON.
        std::ofstream(h.dataFolder() + "/anim/broken-test.skel.json") << "{ \"parts\": [ {\"name\": 1 ";
    }
    // The asset folder is static state that outlives the fixture: left as it is, later tests in
    // the same process would look for their assets in this test's data folder.
    void TearDown() override { eng::Paths::setAssetFolder(DC_ASSET_DIR); }
    // Each call adds another node under the root, so a test can run several skeletons side by
    // side. The node owns the component, so the reference is dead once the node is destroyed. With
    // one unit per pixel, expected positions are the file's own numbers.
    eng::SkeletonAnimation& make(const std::string& skeleton) {
        auto& s = h.root().createChild("s").addComponent<eng::SkeletonAnimation>();
        s.skeleton = skeleton;
        s.unitsPerPixel = 1;
        return s;
    }
};

}  // namespace

using SkeletonAnimationTest = SkeletonFixture;

TEST_F(SkeletonAnimationTest, BuildsOnePartNodeWithItsPictureInTheRestPose) {
    auto& s = make("soldier-test");
    h.advanceFrames(1);
    eng::Node* arm = s.partNode("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->parent(), s.partNode("torso"));
    auto* sprite = arm->getComponent<eng::Sprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->picture, "Soldiers/Test/arm");
    // The file's pixel pivot becomes a fraction of the part's size: 2 / 4 across and 2 / 16 up.
    EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->pivot.y, 0.125f);
    EXPECT_EQ(arm->localPosition(), (eng::Vec3{5, 10, 0}));
}

TEST_F(SkeletonAnimationTest, InScreenSpaceAPartAboveTheRootIsHigherOnTheScreenAndItsPictureUpright) {
    for (bool screenSpace : {false, true}) {
        auto& s = make("soldier-test");
        s.screenSpace = screenSpace;
        h.advanceFrames(1);
        eng::Node* arm = s.partNode("arm");
        ASSERT_NE(arm, nullptr);
        // Offsets add up through the parents: at rest the arm is 30 + 10 = 40 from the root, 10 of
        // it from the torso.
        const float armY = arm->worldPosition().y, rootY = s.node().worldPosition().y;
        // The arm sits 10 skeleton pixels up: up the world's y, or up the screen (smaller y).
        EXPECT_EQ(armY > rootY, !screenSpace);
        auto* sprite = arm->getComponent<eng::Sprite>();
        // Only the heights are mirrored: the picture itself is drawn the right way up.
        const bool drawnUpsideDown = sprite->flipY != (arm->worldScale().y < 0);
        // A negative world scale and flipY cancel each other; either one alone would turn the
        // picture over.
        EXPECT_FALSE(drawnUpsideDown);
        s.node().destroy();
        h.advanceFrames(1);
    }
}

TEST_F(SkeletonAnimationTest, PosesPartsFromKeyframesAndLoops) {
    auto& s = make("soldier-test");
    // With a fade of 0 nothing is blended in, so the angles below are the clip's own: halfway
    // through its 1 s it gives 45 degrees.
    ASSERT_TRUE(s.fadeIn("idle_PlayerOne", 0));
    h.advance(0.5);
    EXPECT_NEAR(s.partNode("arm")->localEulerAngles().z, 45, 2);
    h.advance(0.75);  // 1.25 s: wrapped to 0.25 s
    // 0.25 s at 90 degrees a second is 22.5; the tolerance allows a time error of about 0.03 s.
    EXPECT_NEAR(s.partNode("arm")->localEulerAngles().z, 22.5, 2.5);
    EXPECT_FALSE(s.isComplete());
}

// Both skeletons run on the same harness clock, so their poses can be compared directly at the
// same moment.
TEST_F(SkeletonAnimationTest, OnAScreenPartsStandUpwardsAndTurnAsInTheWorld) {
    auto& world = make("soldier-test");
    auto& screen = make("soldier-test");
    screen.screenSpace = true;
    world.fadeIn("idle_PlayerOne", 0);
    screen.fadeIn("idle_PlayerOne", 0);
    h.advance(0.5);
    // The idle animation has no torso track, so the torso keeps its rest height.
    EXPECT_FLOAT_EQ(world.partNode("torso")->localPosition().y, 30);
    // Above its origin on the screen, where y runs down.
    EXPECT_FLOAT_EQ(screen.partNode("torso")->worldPosition().y - screen.node().worldPosition().y,
                    -30 * screen.unitsPerPixel);
    EXPECT_FLOAT_EQ(screen.partNode("arm")->localPosition().x, 5);
    EXPECT_NEAR(screen.partNode("arm")->localEulerAngles().z, world.partNode("arm")->localEulerAngles().z,
                1e-4);
    // Without this the comparison above would also pass if neither arm had turned at all.
    EXPECT_GT(world.partNode("arm")->localEulerAngles().z, 10);
    // A copy from a template keeps the setting.
    auto cloned = screen.node().clone();
    EXPECT_TRUE(cloned->getComponent<eng::SkeletonAnimation>()->screenSpace);
}

TEST_F(SkeletonAnimationTest, AOnceAnimationHoldsItsLastPoseAndCompletes) {
    auto& s = make("soldier-test");
    s.fadeIn("lose_PlayerOne", 0, 0);
    // Twice the animation's 0.5 s, so the pose checked is one held after the end.
    h.advance(1);
    EXPECT_TRUE(s.isComplete());
    EXPECT_NEAR(s.partNode("torso")->localPosition().y, 20, 1e-3);
}

TEST_F(SkeletonAnimationTest, ALoopPlayedAFewTimesThenHoldsItsLastPoseStill) {
    auto& s = make("soldier-test");
    ASSERT_TRUE(s.fadeInTimes("idle_PlayerOne", 0, 3));
    h.advance(2.5);  // the third round, halfway
    EXPECT_NEAR(s.partNode("arm")->localEulerAngles().z, 45, 3);
    EXPECT_FALSE(s.isComplete());
    // 3.2 s in all, just past three rounds of 1 s.
    h.advance(0.7);
    EXPECT_TRUE(s.isComplete());
    const float held = s.partNode("arm")->localEulerAngles().z;
    // The end of the last round holds the final key instead of wrapping back to 0.
    EXPECT_NEAR(held, 90, 1e-3);
    h.advance(1.3);
    // Compared exactly, because any further motion is wrong: at 4.5 s a fourth or fifth round
    // would show another angle.
    EXPECT_EQ(s.partNode("arm")->localEulerAngles().z, held) << "no fourth round";
    EXPECT_FALSE(s.fadeInTimes("idle_PlayerOne", 0, 0)) << "no rounds at all is refused";
    EXPECT_FALSE(s.fadeInTimes("no-such-animation", 0, 2));
}

// An idle loop that runs for ever is ambient motion (drawn at the lower rate when nothing else moves); a
// fade, a once animation and a counted loop are on their way somewhere.
TEST_F(SkeletonAnimationTest, OnlyAnEndlessLoopWithoutAFadeIsAmbientMotion) {
    struct Case {
        const char* name;
        std::function<void(eng::SkeletonAnimation&)> play;
        bool ambient;
    };
    const Case cases[] = {
        {"an endless idle", [](eng::SkeletonAnimation& s) { s.fadeIn("idle_PlayerOne", 0); }, true},
        {"a fade from another animation into the idle",
         [](eng::SkeletonAnimation& s) {
             s.fadeIn("lose_PlayerOne", 0, 0);
             // The 2 s fade is still under way when the check is made at 0.5 s.
             s.fadeIn("idle_PlayerOne", 2);
         },
         false},
        {"a once animation", [](eng::SkeletonAnimation& s) { s.fadeIn("lose_PlayerOne", 0, 0); }, false},
        {"a loop of three rounds", [](eng::SkeletonAnimation& s) { s.fadeInTimes("idle_PlayerOne", 0, 3); },
         false},
        {"nothing", [](eng::SkeletonAnimation&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = make("soldier-test");
        c.play(s);
        h.advance(0.5);
        const std::vector<const void*> ambient = h.engine().ambientTargets();
        // Counting the node's address, rather than just finding it, also fails if one node is
        // listed twice.
        EXPECT_EQ(std::count(ambient.begin(), ambient.end(), &s.node()), c.ambient ? 1 : 0);
        s.node().destroy();
        h.advanceFrames(1);
    }
}

TEST_F(SkeletonAnimationTest, FadingInBlendsFromTheOldAnimationAndReplacesIt) {
    auto& s = make("soldier-test");
    s.fadeIn("lose_PlayerOne", 0, 0);
    // Leaves the torso at 20, the lose animation's last pose, for the next fade to start from.
    h.advance(1);
    s.fadeIn("idle_PlayerOne", 0.5f);
    // The new name is reported at once, while the pose is still blending.
    EXPECT_EQ(s.currentAnimation(), "idle_PlayerOne");
    h.advance(0.25);
    // Halfway through the 0.5 s fade, the torso is between the held 20 and its rest height of 30,
    // which the idle animation doesn't change.
    float mid = s.partNode("torso")->localPosition().y;
    EXPECT_GT(mid, 20);  // part of the way back from the lose pose
    EXPECT_LT(mid, 30);
    EXPECT_FALSE(s.fadeIn("no-such-animation", 0.1f));
    // A refused name must leave the running animation in place.
    EXPECT_EQ(s.currentAnimation(), "idle_PlayerOne");
}

TEST_F(SkeletonAnimationTest, MissingOrDamagedSkeletonFilesDrawNothingAndDoNotCrash) {
    for (const char* name : {"missing-test", "broken-test"}) {
        auto& s = make(name);
        h.advanceFrames(2);
        // A skeleton that can't be loaded refuses every animation by returning false; nothing is
        // thrown to the caller.
        EXPECT_FALSE(s.fadeIn("idle_PlayerOne", 0.1f)) << name;
        EXPECT_EQ(s.partNode("torso"), nullptr) << name;
    }
}

TEST(SkeletonData, NamesTheProblemInMalformedData) {
    try {
        eng::SkeletonData::parse(R"({"parts": [{"name": "arm", "parent": "torso"}]})");
        // Reached only if parse accepts a part whose parent isn't in the list.
        FAIL();
    } catch (const std::runtime_error& e) {
        // The message has to quote the missing parent, so whoever edits the data can find the bad
        // entry.
        EXPECT_NE(std::string(e.what()).find("\"torso\""), std::string::npos);
    }
}

TEST(Animator, IntegerParametersChooseStatesWhoseTracksMoveChildren) {
    dc::test::HeadlessHarness h;
    eng::Node& cam = h.root().createChild("Camera");
    cam.createChild("Rig");
    auto& anim = cam.addComponent<eng::Animator>();
    // The last two values pick the state: it is entered when that integer parameter is set to that
    // number. The track names the child it moves, here from y 0 to 10 in one second.
    anim.states.push_back({"Zoom",
                           {{"Rig", eng::AnimatedProperty::Position, {{0, {0, 0, 0}}, {1, {0, 10, 0}}}}},
                           false,
                           "CameraState",
                           2});
    anim.states.push_back(
        {"Rest", {{"Rig", eng::AnimatedProperty::Position, {{0, {1, 1, 1}}}}}, false, "CameraState", 0});
    anim.setInteger("CameraState", 2);
    // The state changes within setInteger, before any frame runs.
    EXPECT_EQ(anim.currentState(), "Zoom");
    h.advance(0.5);
    EXPECT_NEAR(cam.find("Rig")->localPosition().y, 5, 0.3);
    // At 1.5 s the clip is past its last key, so it finishes and holds y at 10.
    h.advance(1);
    EXPECT_TRUE(anim.finished());
    EXPECT_FLOAT_EQ(cam.find("Rig")->localPosition().y, 10);
    anim.setInteger("CameraState", 0);
    // Rest has a single key at 0, so one frame is enough to put the child exactly there, with no
    // blend from Zoom.
    h.advanceFrames(1);
    EXPECT_EQ(cam.find("Rig")->localPosition(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(anim.getInteger("CameraState"), 0);
}
