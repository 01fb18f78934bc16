// The in-match HUD on the headless engine, with the real match controller (thin parts around it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "match/GameplayManager.h"
#include "platform/render/Animator.h"
#include "platform/render/Canvas.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "support/MatchScene.h"
#include "ui/HudManager.h"

namespace dc::test {

namespace {

// Builds a HUD from bare nodes beside a real match controller, moves virtual time forward and
// reads back the scales, colours, fills and active flags the HUD leaves on those nodes. HudFixture
// fills the HUD's public fields and routes the match's callbacks to it, so a test can either open
// a match and let the controller drive the HUD, or call one HUD method directly. Effects play out
// over time, so the tests advance the clock before they compare final values. Dialogs and the war
// horn are replaced by counters.
const eng::Color kYellow{1, 0.92156863f, 0.015686275f, 1};

::testing::AssertionResult Near(eng::Color a, eng::Color b) {
    // The largest difference of the four channels decides, so one wrong channel cannot be averaged
    // away by three right ones. The limit of 0.001 is finer than one step of an 8-bit channel
    // (1/255, about 0.004).
    const float d =
        std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    if (d < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << "," << a.g << "," << a.b << "," << a.a << ") vs ("
                                         << b.r << "," << b.g << "," << b.b << "," << b.a << ")";
}

// Owns the match scene; the raw pointers lead to nodes and components inside it and are valid only
// as long as the fixture lives. Several callbacks capture this, so the fixture must not be copied
// or moved once built.
class HudFixture {
public:
    explicit HudFixture(bool tutorial = false)
        : match_({.width = 3, .height = 3, .seed = 4, .tutorial = tutorial}) {
        eng::Node& root = match_.harness().root();
        rig = &root.createChild("Main2DCamera");
        rig->addComponent<eng::Animator>();
        camera = &rig->createChild("Main3DCamera");
        // Starts well away from the 69 the opening test expects, so reaching that value proves the
        // opening changed it.
        camera->addComponent<eng::Camera>().farClip = 23;
        eng::Node& canvas = root.createChild("HUD");
        canvas.addComponent<eng::Canvas>();
        hud = &canvas.addComponent<HudManager>();
        hud->main2DCamera = rig;
        hud->main3DCamera = camera;
        hud->camera2DAnimator = rig->getComponent<eng::Animator>();
        for (int s = 0; s < 2; ++s) {
            hud->flags[s] = &canvas.createChild("Flag" + std::to_string(s));
            // The resting scale is 2 rather than 1, so a test can tell a flag put back to its own
            // size from one reset to unit scale.
            hud->flags[s]->setLocalScale({2, 2, 1});
            hud->sprites[s] =
                &canvas.createChild("Indicator" + std::to_string(s)).addComponent<eng::Sprite>();
            hud->sprites[s]->color = s == 0 ? eng::Color(0, 0, 1, 1) : eng::Color(1, 0, 0, 1);
            hud->textLabels[s] = &canvas.createChild("Name" + std::to_string(s)).addComponent<eng::Label>();
            // A grey far from yellow, so that both the highlight and the return from it show up in
            // Near.
            hud->textLabels[s]->color = eng::Color(0.2f, 0.2f, 0.2f, 1);
            hud->playersTimeLimitSprite[s] =
                &canvas.createChild("Bar" + std::to_string(s)).addComponent<eng::FillSprite>();
        }
        hud->countDownLabel = &canvas.createChild("CountDown").addComponent<eng::Label>();
        // Hidden from the start, like the progress bar, pause button and flash below, so a later
        // active flag can only come from the HUD's work.
        hud->countDownLabel->node().setActive(false);
        progress = &canvas.createChild("Progress");
        progress->setActive(false);
        hud->playersProgressBars.push_back(progress);
        hud->pauseButtonGo = &canvas.createChild("Pause");
        hud->pauseButtonGo->setActive(false);
        hud->screenFlashGO = &canvas.createChild("Flash");
        hud->screenFlashGO->addComponent<eng::Sprite>();
        hud->screenFlashGO->setActive(false);
        hud->showStarterDialog = [this] { ++starterShown; };
        hud->hideStarterDialog = [this] { ++starterHidden; };
        hud->playWarHorn = [this] { ++warHorns; };
        HudManager* h = hud;
        ThinMatchParts& links = match_.parts();
        // From here the controller's HUD requests reach the HUD under test. The lambdas hold the
        // component pointer itself and do not depend on the fixture's address.
        links.doGameplayStartHudAnims = [h] { h->DoGameplayStartHudAnims(); };
        links.tweenTimeBar = [h](PlayersSide s, float d) { h->TweenTimeBar(s, d); };
        links.fillTimeBar = [h] { h->FillTimeBar(); };
        links.updatePlayerHud = [h](PlayersSide s) { h->UpdatePlayerHud(s); };
        // Runs only after all fields and callbacks are set, so nothing is unwired on the first
        // frame.
        match_.harness().advanceFrames(1);
    }

    HeadlessHarness& h() { return match_.harness(); }
    GameplayManager& gameplay() { return match_.gameplay(); }
    ThinMatchParts& parts() { return match_.parts(); }
    // The starter is written after the players are initialised and before the scene counts as
    // loaded, because loading begins the opening. The opening itself plays over the frames the
    // caller then advances.
    void Open(PlayersSide starter) {
        gameplay().InitializePlayers();
        gameplay().currentPlayerSide = starter;
        gameplay().GameplaySceneLoaded();
    }

    HudManager* hud = nullptr;
    eng::Node* rig = nullptr;
    eng::Node* camera = nullptr;
    eng::Node* progress = nullptr;
    int starterShown = 0, starterHidden = 0, warHorns = 0;

private:
    MatchScene match_;
};

}  // namespace

TEST(HudManager, TheOpeningShowsTheStarterCountsDownAndHandsOverToBoardPlayAfterFourteenToSixteenSeconds) {
    HudFixture f;
    f.Open(PlayersSide::PlayerTwo);
    const double start = f.h().engine().clock().time();
    std::vector<std::string> digits;
    bool sawBothSidesHighlighted[2] = {false, false};
    // The 20-second limit makes an opening that never ends fail the state check below instead of
    // looping forever.
    while (f.gameplay().gameState != GameState::BoardPlay && f.h().engine().clock().time() - start < 20) {
        f.h().advanceFrames(1);
        const std::string& text = f.hud->countDownLabel->text;
        // A digit stays up for many frames, so text is recorded only when it differs from the last
        // entry: 3, 3, 2, 2, 1 gives 3, 2, 1. Text on the hidden label is ignored.
        if (f.hud->countDownLabel->node().activeSelf() && (digits.empty() || digits.back() != text)) {
            digits.push_back(text);
        }
        for (int s = 0; s < 2; ++s) {
            // Just above the resting 2 and below the full highlight of 3, so a flag counts even if
            // the roulette moves on before it is fully grown.
            if (f.hud->flags[s]->localScale().x > 2.05f)
                sawBothSidesHighlighted[s] = true;
        }
    }
    const double length = f.h().engine().clock().time() - start;
    EXPECT_EQ(f.gameplay().gameState, GameState::BoardPlay);
    EXPECT_GE(length, 14.0);
    EXPECT_LE(length, 16.2);
    EXPECT_EQ(digits, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(f.hud->countDownLabel->node().activeSelf());
    EXPECT_TRUE(sawBothSidesHighlighted[0] && sawBothSidesHighlighted[1]) << "the roulette alternates";
    EXPECT_EQ(f.starterShown, 1);
    EXPECT_EQ(f.starterHidden, 1);
    EXPECT_TRUE(f.progress->activeSelf());
    EXPECT_TRUE(f.hud->pauseButtonGo->activeSelf());
    EXPECT_FLOAT_EQ(f.camera->getComponent<eng::Camera>()->farClip, 69);
    // Gives the name's colour change time to finish before it is compared.
    f.h().advance(1);
    EXPECT_TRUE(Near(f.hud->textLabels[1]->color, kYellow))
        << "the side the controller chose ends highlighted";
}

TEST(HudManager, InTutorialModeTheStarterDialogIsNotShownAndThePauseButtonStaysHidden) {
    HudFixture f(/*tutorial*/ true);
    f.parts().isDynamicTutorialStarted = [] { return false; };
    f.Open(PlayersSide::PlayerOne);
    ASSERT_TRUE(f.h().advanceUntil([&] { return f.gameplay().gameState == GameState::BoardPlay; }, 20));
    EXPECT_EQ(f.starterShown, 0);
    // The hide call still comes once, although the dialog was never shown, so whatever handles it
    // must accept that.
    EXPECT_EQ(f.starterHidden, 1);
    EXPECT_FALSE(f.hud->pauseButtonGo->activeSelf());
}

TEST(HudManager, TheSideToMoveGetsTheLargeFlagTheOpaqueIndicatorAndTheYellowName) {
    HudFixture f;
    f.hud->UpdatePlayerHud(PlayersSide::PlayerOne);
    f.h().advance(1);
    EXPECT_FLOAT_EQ(f.hud->flags[0]->localScale().x, 3);
    EXPECT_FLOAT_EQ(f.hud->flags[1]->localScale().x, 2);
    EXPECT_FLOAT_EQ(f.hud->sprites[0]->color.a, 1);
    EXPECT_FLOAT_EQ(f.hud->sprites[1]->color.a, 0.5f);
    EXPECT_TRUE(Near(f.hud->textLabels[0]->color, kYellow));
    EXPECT_TRUE(Near(f.hud->textLabels[1]->color, eng::Color(0.2f, 0.2f, 0.2f, 1)));
    f.hud->Reset();
    f.h().advance(1);
    for (int s = 0; s < 2; ++s) {
        EXPECT_FLOAT_EQ(f.hud->flags[s]->localScale().x, 2);
        EXPECT_FLOAT_EQ(f.hud->sprites[s]->color.a, 1);
        EXPECT_TRUE(Near(f.hud->textLabels[s]->color, eng::Color(0.2f, 0.2f, 0.2f, 1)));
    }
}

TEST(HudManager, ATimeBarRunsDownAndALaterBarForTheOtherSideLeavesTheFirstWhereItWas) {
    HudFixture f;
    f.hud->TweenTimeBar(PlayersSide::PlayerOne, 4);
    f.h().advance(1);
    const float reached = f.hud->playersTimeLimitSprite[0]->fillAmount;
    // One of four seconds has passed: 1 - 1/4 = 0.75. The tolerance of 0.02 equals 0.08 seconds of
    // this bar.
    EXPECT_NEAR(reached, 0.75f, 0.02f);
    f.hud->TweenTimeBar(PlayersSide::PlayerTwo, 4);
    f.h().advance(2);
    // Compared with the value read earlier, not with a constant: had the first bar kept running
    // for these two seconds, it would be near 0.25. The second bar is at 1 - 2/4 = 0.5.
    EXPECT_FLOAT_EQ(f.hud->playersTimeLimitSprite[0]->fillAmount, reached);
    EXPECT_TRUE(f.hud->playersTimeLimitSprite[0]->node().activeSelf());
    EXPECT_NEAR(f.hud->playersTimeLimitSprite[1]->fillAmount, 0.5f, 0.02f);
    f.hud->FillTimeBar();
    f.h().advance(0.5);
    for (int s = 0; s < 2; ++s) {
        EXPECT_FLOAT_EQ(f.hud->playersTimeLimitSprite[s]->fillAmount, 1);
        EXPECT_FALSE(f.hud->playersTimeLimitSprite[s]->node().activeSelf());
    }
}

TEST(HudManager, TheShakeCurvePassesItsKeysWithFlatTangents) {
    struct Key {
        float t, v;
    };
    // The last key lies halfway between the first two. With flat tangents at both ends, a cubic
    // passes the middle at the average of its end values, (0 + 1) / 2 = 0.5.
    for (Key k : {Key{0, 0}, Key{0.25f, 1}, Key{0.5f, 0}, Key{0.75f, -1}, Key{1, 0}, Key{0.125f, 0.5f}}) {
        EXPECT_NEAR(HudManager::ShakeCurve(k.t), k.v, 1e-5f) << "t = " << k.t;
    }
    EXPECT_NEAR(HudManager::ShakeCurve(0.26f), HudManager::ShakeCurve(0.24f), 0.01f);
}

TEST(HudManager, AShakeMovesOnlyTheChosenAxesAndTheCamerasComeBack) {
    HudFixture f;
    f.h().advanceFrames(1);
    const eng::Vec3 home = f.camera->localPosition();
    f.hud->shakeCameraInYDirections();
    f.h().advanceFrames(3);
    // Sampled in mid-shake: the untouched axes must match exactly, while y is checked only for its
    // direction.
    const eng::Vec3 during = f.camera->localPosition();
    EXPECT_FLOAT_EQ(during.x, home.x);
    EXPECT_FLOAT_EQ(during.z, home.z);
    EXPECT_GT(during.y, home.y);
    f.h().advance(0.5);
    // Exact equality matters here, since any offset left behind would add up over repeated shakes.
    EXPECT_EQ(f.camera->localPosition(), home);
    EXPECT_EQ(f.rig->localPosition(), eng::Vec3{});
}

TEST(HudManager, TheScreenFlashEndsHiddenAfterSixTenthsOfASecond) {
    HudFixture f;
    f.hud->screenFlash();
    EXPECT_TRUE(f.hud->screenFlashGO->activeSelf());
    // The two samples lie on either side of the 0.6 second end: 0.3 is still visible, 0.3 + 0.4 =
    // 0.7 is hidden.
    f.h().advance(0.3);
    EXPECT_TRUE(f.hud->screenFlashGO->activeSelf());
    f.h().advance(0.4);
    EXPECT_FALSE(f.hud->screenFlashGO->activeSelf());
}

TEST(HudManager, TheBattleShieldFliesOffAndSoundsTheWarHornOnce) {
    HudFixture f;
    eng::Node& shield = f.h().root().createChild("Shield");
    shield.setActive(false);
    eng::Node& away = f.h().root().createChild("Away");
    away.setLocalPosition({640, -400, 0});
    f.hud->battleStartShield = &shield;
    f.hud->shieldOutOfScreenPos = &away;
    f.hud->battleStartShieldGoalScaleVector = {1.2f, 1.2f, 1};
    f.hud->PlayStartGameShieldAnimation(2);
    EXPECT_TRUE(shield.activeSelf());
    // At 2.2 seconds the shield has its goal size and the horn is still silent; by 2.2 + 1.4 = 3.6
    // seconds it has sounded exactly once and the shield is hidden.
    f.h().advance(2.2);
    EXPECT_NEAR(shield.localScale().x, 1.2f, 1e-4f);
    EXPECT_EQ(f.warHorns, 0);
    f.h().advance(1.4);
    EXPECT_EQ(f.warHorns, 1);
    EXPECT_FALSE(shield.activeSelf());
}

}  // namespace dc::test
