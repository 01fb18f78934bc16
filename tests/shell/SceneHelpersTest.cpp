// The small scene components: the steady turn, the element that survives scene changes, the field
// selected when shown, and the match scene's start hook.
#include <gtest/gtest.h>

#include "match/GameplayManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/TextInput.h"
#include "shell/GamePlaySceneLoaded.h"
#include "shell/Rotate.h"
#include "shell/SelectOnShow.h"
#include "shell/SurviveSceneChanges.h"
#include "support/HeadlessHarness.h"

using dc::test::HeadlessHarness;

// Puts each component on a node of a fresh headless engine and runs frames, because a component
// acts only once its first frame has come. The tests then change the angle, scene, visibility or
// game state around it and read the result from the node or its neighbours. They share nothing;
// each has its own harness.
TEST(Rotate, AddsAHundredDegreesPerSecondToTheAngleItStartedWith) {
    HeadlessHarness h;
    eng::Node& coin = h.root().createChild("Coin");
    coin.setLocalEulerAngles({10, 30, 5});
    coin.addComponent<Rotate>();
    h.advanceFrames(1);  // starts and turns one frame
    h.advance(2);
    const eng::Vec3 angles = coin.localEulerAngles();
    // After two seconds the angle is 30 + 200 = 230 plus the turn of the first frame, which counts
    // too.
    EXPECT_NEAR(angles.y, 30 + 100 * (2 + HeadlessHarness::kFrame), 0.5);
    EXPECT_FLOAT_EQ(angles.x, 10);
    EXPECT_FLOAT_EQ(angles.z, 5);
}

TEST(SurviveSceneChanges, KeepsItsElementWhenTheNextSceneLoads) {
    HeadlessHarness h;
    h.root().createChild("Keeper").addComponent<SurviveSceneChanges>();
    h.root().createChild("Ordinary");
    // The keeper needs this frame to start before its scene is replaced.
    h.advanceFrames(1);
    h.loadScene("next", [](eng::Scene&) {});
    EXPECT_NE(h.engine().scenes().persistentRoot().find("Keeper"), nullptr);
    // The ordinary node's absence proves that the old scene really went.
    EXPECT_EQ(h.root().find("Ordinary"), nullptr);
}

TEST(SelectOnShow, TheFieldTakesTheKeyboardEachTimeItIsShown) {
    HeadlessHarness h;
    eng::Node& field = h.root().createChild("Field");
    auto& input = field.addComponent<eng::TextInput>();
    field.addComponent<SelectOnShow>();
    h.advanceFrames(1);
    EXPECT_TRUE(input.focused());
    field.setActive(false);
    h.advanceFrames(1);
    // Focus must be lost while hidden, or the last check would pass without the field selecting
    // itself again.
    EXPECT_FALSE(input.focused());
    field.setActive(true);
    h.advanceFrames(1);
    EXPECT_TRUE(input.focused());
}

TEST(GamePlaySceneLoaded, OpensTheMatchWhenItsSceneStarts) {
    HeadlessHarness h;
    auto& gameplay = h.root().createChild("GameplayManager").addComponent<GameplayManager>();
    // The manager gets its first frame before the state is set, so its own start cannot overwrite
    // the value below.
    h.advanceFrames(1);
    // Any state other than the expected one works here; the change must then come from the hook.
    gameplay.gameState = GameState::OnlineSearching;
    h.root().createChild("Hook").addComponent<GamePlaySceneLoaded>();
    h.advanceFrames(1);
    EXPECT_EQ(gameplay.gameState, GameState::BeforeGameStart);
}
