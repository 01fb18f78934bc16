// The guided first match in the real match scene, played by touch events as a new player plays it: the
// explanations tapped through, the scripted lines, the free game after them, the battle and the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MainGameFixture.h"
#include "battle/CastleObject.h"
#include "board/AIManager.h"
#include "board/BoardPalette.h"
#include "board/Line.h"
#include "board/LineView.h"
#include "match/TutorialManager.h"
#include "platform/input/TapArea.h"
#include "platform/render/Animator.h"
#include "platform/render/Label.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/render/Sprite.h"
#include "scenes/TutorialObjects.h"
#include "support/FlowFixture.h"
#include "ui/Dialog.h"
#include "ui/HudManager.h"

namespace dc::test {
namespace {

using S = TutorialState;

// A new profile's first match, with the helpers to follow the tutorial's texts and hints.
class TutorialScene {
public:
    // A new profile: its first match is the tutorial.
    explicit TutorialScene(uint64_t seed = 11)
        : f(seed, false, [](TestDatabase& db) { db.exec("UPDATE UserProfile SET totalPlayedCount = 0"); }) {}

    // Public so that tests can reach the harness, board and input directly. The database callback
    // sets the played count to 0, and that is what makes the match opened by this fixture the
    // tutorial.
    MainGameFixture f;
    // Looks the static instance up on each call and dereferences it unchecked, so it may only be
    // used while a tutorial manager exists.
    TutorialManager& tutorial() { return *TutorialManager::instance; }

    // A tap on the screen away from the board and the buttons.
    void TapScreen() { f.Tap({640, 200}); }
    // The limit is in harness time. A false result means the state did not come up within it, so
    // callers wrap this in an assertion to stop at the first missed state.
    bool WaitForState(S state, double limit = 20) {
        return f.harness().advanceUntil([&] { return tutorial().tutorialState == state; }, limit);
    }
    // Taps through the explanations (waiting for each one to take taps) until the scripted lines start.
    void FollowTextsToTheFirstLine() {
        // Enemy is left out on purpose: the tap on Duty leads into it, but it ignores taps and
        // moves on by a timer. The next wait therefore goes straight to GetReady.
        for (S wait : {S::Welcome, S::ThisIsYourArmy, S::Duty}) {
            ASSERT_TRUE(WaitForState(wait));
            TapScreen();
        }
        ASSERT_TRUE(WaitForState(S::GetReady));
        // GetReady begins with taps refused. Without this wait the tap below would be lost and the
        // wait for the scripted lines would run out.
        ASSERT_TRUE(f.harness().advanceUntil([&] { return tutorial().getClick; }, 2));
        TapScreen();
        // The states from Learning to the first scripted line are all timed. The timing test
        // further down allows 1.05 + 4.1 + 5.1 + 1.6 = 11.85 s for the same stretch, so 15 s
        // leaves some room.
        ASSERT_TRUE(f.harness().advanceUntil([&] { return tutorial().IsStaticToturialStarted(); }, 15));
    }
    // Returns a copy, so a caller can keep the step's line after the script has moved on. Call it
    // only while the script runs: its steps are 0 to 17, and currentStaticStep stands at 18 once
    // the last line is drawn.
    StaticBoardFilling Step() const {
        return TutorialManager::instance
            ->staticBoardFillings[static_cast<size_t>(TutorialManager::instance->currentStaticStep)];
    }
    // Waits until the player may draw the step's line and taps it; false if that never came.
    bool PlayUserStep(double limit = 15) {
        // Remembered before the tap, because success is judged by the counter moving from this
        // value to the next one.
        const int step = tutorial().currentStaticStep;
        if (!f.harness().advanceUntil(
                [&] {
                    // All three must hold together. The tutorial can take clicks while the turn is
                    // still passing, and the board can be in play while the tutorial is still
                    // explaining something; a tap in either case is refused.
                    return tutorial().getClick && f.gameplay().gameState == GameState::BoardPlay &&
                           f.gameplay().GetCurrentPlayerSide() == PlayersSide::PlayerOne;
                },
                limit)) {
            return false;
        }
        const StaticBoardFilling s = Step();
        f.Tap(f.view().ScreenPointOf(s.coord, s.lineSide));
        // Checked straight after the tap. A refused tap leaves the counter at its old value and
        // gives false, just as a timeout does.
        return tutorial().currentStaticStep == step + 1;
    }
    // Plays the scripted lines: the player's by touch, the opponent's by the computer.
    void PlayScript() {
        // Needs the scripted lines to have started, as FollowTextsToTheFirstLine leaves them. Each
        // round handles exactly one step, so a failure message can name the step that hung.
        while (!tutorial().IsDynamicToturialStarted()) {
            const int step = tutorial().currentStaticStep;
            if (tutorial().IsUserTurn()) {
                ASSERT_TRUE(PlayUserStep()) << "step " << step;
            } else {
                // The computer's thinking time is fixed at one second in the tutorial, so 5 s also
                // covers the passing of the turn.
                ASSERT_TRUE(f.harness().advanceUntil([&] { return tutorial().currentStaticStep > step; }, 5))
                    << "the computer plays step " << step;
            }
        }
    }
    // Looks at the whole chain of parents, so a node that is active itself but sits under a hidden
    // parent counts as not shown. A null node counts as not shown too.
    bool Shown(eng::Node* node) const { return node != nullptr && node->activeInHierarchy(); }
    bool TextShown(S state) const {
        // The texts are indexed by the numeric value of the state, so the order of that list and
        // of the TutorialState enum must stay in step. A state may have no label, which reads as
        // no text shown.
        eng::Label* label = TutorialManager::instance->texts[static_cast<size_t>(state)];
        return label != nullptr && label->node().activeInHierarchy();
    }
};

// Whether a screen point lies under one of the four dark parts of a dimming overlay (plain colour
// sprites; the spotlight's frame is a picture).
bool UnderTheVeil(const eng::Node& dim, eng::Vec2 p) {
    // Only direct children are looked at. Children without a sprite, and sprites with a picture,
    // are passed over, so the spotlight's frame cannot count as dark.
    for (size_t i = 0; i < dim.childCount(); ++i) {
        const eng::Sprite* part = dim.child(i).getComponent<eng::Sprite>();
        if (part == nullptr || !part->picture.empty())
            continue;
        const eng::Vec3 c = dim.child(i).worldPosition();
        // The position is the middle of the part, so half the size reaches to each side. A part
        // 200 wide centred at x = 640 covers 540 to 740, edges included.
        if (std::abs(p.x - c.x) <= part->size.x / 2 && std::abs(p.y - c.y) <= part->size.y / 2)
            return true;
    }
    return false;
}

// Adds up the filled sides of all boxes, so a line between two boxes counts twice and a line on
// the board's edge once. Nine inner and nine edge lines give 9 * 2 + 9 = 27. Zero still means that
// no line is drawn, which is how most callers use it.
int DrawnLines(BoardManager& board) {
    int sides = 0;
    for (int x = 0; x < board.boardWidth; ++x)
        for (int y = 0; y < board.boardHeight; ++y)
            sides += static_cast<int>(board.GetBox(x, y)->filledSidesPhysically.size());
    return sides;
}

}  // namespace

TEST(TutorialManager, ANewPlayersFirstMatchIsTheTutorialOnAThreeByThreeBoardAgainstBadGuy) {
    TutorialScene t;
    GameplayManager& g = t.f.gameplay();
    ASSERT_TRUE(g.showTutorial);
    EXPECT_TRUE(g.IsInTutorialMode());
    EXPECT_EQ(t.tutorial().tutorialState, S::Welcome);
    EXPECT_TRUE(t.TextShown(S::Welcome));
    EXPECT_EQ(t.f.board().boardWidth, 3);
    EXPECT_EQ(t.f.board().boardHeight, 3);
    EXPECT_EQ(g.GetCurrentPlayerSide(), PlayersSide::PlayerOne);

    Player& one = *g.GetPlayer(PlayersSide::PlayerOne);
    Player& two = *g.GetPlayer(PlayersSide::PlayerTwo);
    EXPECT_EQ(two.userProfile.nickname, "Bad Guy");
    EXPECT_EQ(two.userProfile.armyType, ArmyType::Vikings);
    EXPECT_EQ(two.userProfile.castle.health, 40);
    EXPECT_EQ(one.userProfile.armyType, ArmyType::ParsArmy);
    EXPECT_EQ(one.userProfile.castle.health, 100);
    // With both bounds equal, the computer's delay has no random part left; the 5 s limits on its
    // scripted moves in other tests rely on this.
    EXPECT_FLOAT_EQ(AIManager::instance->AIReactiinMinimumDelay, 1);
    EXPECT_FLOAT_EQ(AIManager::instance->AIReactiinMaximumDelay, 1);
    // The castles on the battlefield take those values.
    t.f.harness().advanceFrames(2);
    EXPECT_FLOAT_EQ(one.userProfile.castleObject->currentHealth, 100);
    EXPECT_FLOAT_EQ(two.userProfile.castleObject->currentHealth, 40);
    // The HUD names the scripted opponent.
    t.f.harness().advance(0.3);
    eng::Node* name = t.f.engine().scenes().activeScene()->root().find("HUD/PlayerTwoHud/Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getComponent<eng::Label>()->text, "Bad Guy");
    // The line of the latest move wears the players' own colours.
    EXPECT_EQ(t.f.board().lastLineColorPlayerOne, g.GetPlayerColor(PlayersSide::PlayerOne));
    EXPECT_EQ(t.f.board().lastLineColorPlayerTwo, g.GetPlayerColor(PlayersSide::PlayerTwo));
}

TEST(TutorialManager, TheEnemyStateSetsTheBattlefieldCastlesAgainAndAnnouncesTheirHealth) {
    TutorialScene t;
    GameplayManager& g = t.f.gameplay();
    Player& two = *g.GetPlayer(PlayersSide::PlayerTwo);
    int announced = 0;
    // Added after the scene is built, so announcements made while the match was being set up are
    // not in the count.
    two.onCastleHealthChanged.add([&] { ++announced; });
    t.f.harness().advanceFrames(2);
    two.userProfile.castleObject->currentHealth = 3;  // as if something had hit it
    // One tap for each step from Welcome: ThisIsYourArmy, Duty, Enemy.
    for (int i = 0; i < 3; ++i) {
        t.TapScreen();
    }
    ASSERT_EQ(t.tutorial().tutorialState, S::Enemy);
    EXPECT_FLOAT_EQ(two.userProfile.castleObject->currentHealth, 40);
    // Exactly one: the direct write to currentHealth above must not announce anything, and
    // entering the state must do so once.
    EXPECT_EQ(announced, 1);
}

TEST(TutorialManager, BeforeTheScriptedPlayStartsNoLineCanBeHoveredOrDrawn) {
    TutorialScene t;
    // Wait past the opening so that board play itself would allow a line.
    ASSERT_TRUE(
        t.f.harness().advanceUntil([&] { return t.f.gameplay().gameState == GameState::BoardPlay; }, 30));
    // The point of the test: the board itself is already in play here, so only the tutorial can be
    // what holds the lines back.
    ASSERT_FALSE(t.tutorial().IsStaticToturialStarted());
    EXPECT_FALSE(t.f.board().HoverAllowed());
    // The full-screen tap area would take the taps; even through the board's own entry no line is drawn.
    t.f.board().LineClicked(XY(1, 2), LineSide::Top, PlayersSide::PlayerOne, false);
    // The two attempts differ on purpose. The top of (1, 2) is the very line the script opens
    // with, the left of (0, 0) is not, and both must be refused before the script starts.
    t.f.board().LineClicked(XY(0, 0), LineSide::Left, PlayersSide::PlayerOne, false);
    // Opened by hand so that the click flag cannot be the reason for the refusal. What must stop
    // the line is that the scripted play has not begun.
    t.tutorial().getClick = true;
    t.tutorial().LineClicked(XY(1, 2), LineSide::Top);
    t.f.harness().advanceFrames(2);
    EXPECT_EQ(DrawnLines(t.f.board()), 0);
    EXPECT_EQ(t.f.gameplay().stats.lines, 0);
}

TEST(TutorialManager, TheTextsWaitForTapsOnlyWhereTheyShouldAndTheTimedStatesMoveOnByThemselves) {
    // The test follows one run through the timed states in order, so each wait starts where the
    // one before it stopped. The limits sit just above the expected durations and are upper
    // bounds: a state that comes late fails.
    TutorialScene t;
    t.TapScreen();
    EXPECT_EQ(t.tutorial().tutorialState, S::ThisIsYourArmy);
    EXPECT_TRUE(t.Shown(t.tutorial().dimScreenThisIsYourArmy));
    EXPECT_FALSE(t.TextShown(S::Welcome));
    EXPECT_TRUE(t.TextShown(S::ThisIsYourArmy));
    t.f.harness().advance(3);
    EXPECT_EQ(t.tutorial().tutorialState, S::ThisIsYourArmy) << "it waits for a tap";
    // Taps at the button's own place, not at the free spot TapScreen uses, so this checks the
    // button and not the screen behind it.
    t.f.Tap(MainGameFixture::ScreenOf(*t.tutorial().nextTutorialBtn));
    EXPECT_EQ(t.tutorial().tutorialState, S::Duty) << "the next button moves on like a tap";
    EXPECT_FALSE(t.Shown(t.tutorial().dimScreenThisIsYourArmy));
    t.TapScreen();
    ASSERT_EQ(t.tutorial().tutorialState, S::Enemy);
    EXPECT_FALSE(t.Shown(t.tutorial().nextTutorialBtn));
    // Taps during the enemy's show change nothing; the state moves on by itself.
    for (int i = 0; i < 3; ++i) {
        t.TapScreen();
    }
    EXPECT_EQ(t.tutorial().tutorialState, S::Enemy);
    // Just past the 2 s after which the text goes, while the state itself is still Enemy; the text
    // and the state end at different times.
    t.f.harness().advance(2.1);
    EXPECT_FALSE(t.TextShown(S::Enemy)) << "the enemy's text goes after 2 s";
    ASSERT_TRUE(t.WaitForState(S::EnemyComeBack, 2.5));
    ASSERT_TRUE(t.WaitForState(S::GetReady, 1.5));
    // GetReady arrives before taps are accepted again. The early tap below must be dropped, not
    // stored, or the state would jump to Learning as soon as the flag opens.
    EXPECT_FALSE(t.tutorial().getClick);
    t.TapScreen();
    EXPECT_EQ(t.tutorial().tutorialState, S::GetReady) << "too early: taps come back 1.1 s into the way back";
    ASSERT_TRUE(t.f.harness().advanceUntil([&] { return t.tutorial().getClick; }, 0.5));
    EXPECT_TRUE(t.Shown(t.tutorial().nextTutorialBtn));
    t.TapScreen();
    ASSERT_EQ(t.tutorial().tutorialState, S::Learning);
    EXPECT_FALSE(t.TextShown(S::Learning)) << "the learning text comes after 1 s";
    EXPECT_FALSE(t.tutorial().managerCollider->enabled());
    t.f.harness().advance(1.05);
    EXPECT_TRUE(t.TextShown(S::Learning));
    // The tutorial castles give way to the real ones.
    for (eng::Node* castle : t.tutorial().tutorialCastles)
        EXPECT_FALSE(t.Shown(castle));
    for (eng::Node* castle : t.tutorial().realCastles)
        EXPECT_TRUE(t.Shown(castle));
    ASSERT_TRUE(t.WaitForState(S::NeedGround, 4.1));
    EXPECT_TRUE(t.Shown(t.tutorial().firstGroundAndSoldierDim));
    ASSERT_TRUE(t.WaitForState(S::FirstLine, 5.1));
    EXPECT_FALSE(t.Shown(t.tutorial().firstGroundAndSoldierDim));
    EXPECT_FALSE(t.tutorial().IsStaticToturialStarted());
    ASSERT_TRUE(t.f.harness().advanceUntil([&] { return t.tutorial().IsStaticToturialStarted(); }, 1.6));
    EXPECT_EQ(t.tutorial().currentStaticStep, 0);
}

TEST(TutorialManager, EachStateSetsTheCameraAndBackgroundAnimatorsToItsValue) {
    TutorialScene t;
    eng::Animator& camera = *t.tutorial().cameraAnimator;
    eng::Animator& background = *t.tutorial().backgroundAnimator;
    // Welcome is missing because the scene starts in it; each tap enters the next state of the
    // list. The state's number serves as the animators' parameter and also as part of the camera
    // state's name, so value 3 would have to show as "Camera3". Renumbering the enum breaks both
    // links.
    for (S state : {S::ThisIsYourArmy, S::Duty, S::Enemy}) {
        t.TapScreen();
        ASSERT_EQ(t.tutorial().tutorialState, state);
        EXPECT_EQ(camera.getInteger("CameraState"), static_cast<int>(state));
        EXPECT_EQ(background.getInteger("BackgroundState"), static_cast<int>(state));
        EXPECT_EQ(camera.currentState(), "Camera" + std::to_string(static_cast<int>(state)));
    }
    // Looking at the enemy moves the camera towards the enemy's castle.
    t.f.harness().advance(1.0);
    // The loop ended in Enemy, so this is the camera's place for that state, measured after one
    // second of movement.
    EXPECT_NEAR(t.tutorial().cameraObject->localPosition().x, TutorialObjects::kLookAtCastle, 0.01f);
}

TEST(TutorialManager, TolmekTalksForASecondAfterEachStateAndThenWaits) {
    TutorialScene t;
    eng::SkeletonAnimation& tolmek = *t.tutorial().tolmekArmature;
    t.TapScreen();
    t.f.harness().advanceFrames(1);
    EXPECT_EQ(tolmek.currentAnimation(), "talking");
    // Slightly more than the second of talking, so that the change back has been applied when it
    // is read.
    t.f.harness().advance(1.05);
    EXPECT_EQ(tolmek.currentAnimation(), "idle_PlayerOne");
    // The value 2 is outside the accepted animations, and the cast gets it past the compiler; the
    // method has to reject it by throwing.
    EXPECT_THROW(t.tutorial().ChangeTolmekAnimation(static_cast<TolmekAnimation>(2)), std::out_of_range);
    try {
        t.tutorial().ChangeTolmekAnimation(static_cast<TolmekAnimation>(-1));
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("animation"), std::string::npos);
    }
}

TEST(TutorialManager, OnlyTheStepsOwnLineIsAcceptedAndTheHintBlinksOnIt) {
    TutorialScene t;
    t.FollowTextsToTheFirstLine();
    ASSERT_TRUE(
        t.f.harness().advanceUntil([&] { return t.f.gameplay().gameState == GameState::BoardPlay; }, 20));
    // Kept as a copy, since the script will be on step 1 by the end of the test while the checks
    // still concern this line.
    const StaticBoardFilling step = t.Step();
    // Two neighbouring boxes share a line, so the view is asked for by box and side, and the same
    // view is checked before and after the line is drawn.
    LineView* hinted = t.f.view().DisplayedLineView(step.coord, step.lineSide);
    ASSERT_NE(hinted, nullptr);
    EXPECT_TRUE(hinted->isHighlighted());
    // Wrong lines by touch: nothing happens, the hint stays.
    for (auto [xy, side] : {std::pair{XY(0, 0), LineSide::Left}, std::pair{XY(1, 1), LineSide::Top},
                            std::pair{XY(2, 2), LineSide::Right}}) {
        t.f.Tap(t.f.view().ScreenPointOf(xy, side));
    }
    EXPECT_EQ(DrawnLines(t.f.board()), 0);
    EXPECT_EQ(t.tutorial().currentStaticStep, 0);
    EXPECT_TRUE(hinted->isHighlighted());
    // The same line named from the other box it borders is the step's line.
    t.tutorial().LineClicked(XY(1, 1), LineSide::Bottom);
    // Rows count downwards, so the bottom of (1, 1) and the top of (1, 2) are one line. The
    // tutorial has to compare the lines themselves, not the box and side they were named by;
    // otherwise a tap that reaches it through the neighbouring box would be refused.
    EXPECT_EQ(t.tutorial().currentStaticStep, 1);
    EXPECT_FALSE(hinted->isHighlighted());
    EXPECT_TRUE(t.f.board().GetBox(XY(1, 2))->IsSideFilledPhysically(LineSide::Top));
    EXPECT_EQ(t.tutorial().tutorialState, S::NowAIPlays);
}

TEST(TutorialManager, ATapOnTheNextHintWhileTheTurnIsStillPassingWaitsForThePlayersTurn) {
    TutorialScene t;
    t.FollowTextsToTheFirstLine();
    ASSERT_TRUE(t.PlayUserStep(20));
    // The computer plays step 1; step 2 is the player's, hinted at once while the turn still passes.
    ASSERT_TRUE(t.f.harness().advanceUntil([&] { return t.tutorial().currentStaticStep == 2; }, 3));
    // The wait above stops at the first frame on which step 2 is current, which is what catches
    // the short moment before the turn has passed. This assertion guards the setup: in any other
    // state the refusal below would prove nothing.
    ASSERT_EQ(t.f.gameplay().gameState, GameState::SwitchingTurns);
    const StaticBoardFilling step = t.Step();
    // Goes to the tutorial directly and not through a touch, so that its own check of the turn is
    // what refuses the line.
    t.tutorial().LineClicked(step.coord, step.lineSide);
    EXPECT_EQ(t.tutorial().currentStaticStep, 2) << "refused, not skipped";
    EXPECT_FALSE(t.f.board().GetBox(step.coord)->IsSideFilledPhysically(step.lineSide));
    // The same line is accepted once the turn has arrived. Had the early click advanced the
    // counter without drawing, the script and the board would have drifted apart here.
    ASSERT_TRUE(t.PlayUserStep());
    EXPECT_EQ(t.tutorial().tutorialState, S::Drag);
}

TEST(TutorialManager, DuringTheFirstSoldierTheStepsLineIsHiddenAndRefusedUntilThePrizeEightSecondsLater) {
    TutorialScene t;
    t.FollowTextsToTheFirstLine();
    while (t.tutorial().currentStaticStep < 5) {
        if (t.tutorial().IsUserTurn()) {
            ASSERT_TRUE(t.PlayUserStep(20));
        } else {
            const int step = t.tutorial().currentStaticStep;
            ASSERT_TRUE(t.f.harness().advanceUntil([&] { return t.tutorial().currentStaticStep > step; }, 5));
        }
    }
    ASSERT_EQ(t.tutorial().tutorialState, S::FirstSoldier);
    // The player drew three of the box's four sides and the opponent one. The matrix entry checked
    // next counts all sides, and 4 means closed.
    EXPECT_EQ(t.f.board().GetBox(XY(1, 1))->GetOwnershipValueOf(PlayersSide::PlayerOne), 3);
    EXPECT_EQ(t.f.board().boardMatrix.At(1, 1), 4) << "the player's line 4 closed (1, 1)";
    const StaticBoardFilling step = t.Step();
    LineView& line = *t.f.view().DisplayedLineView(step.coord, step.lineSide);
    // The node of the line's renderer is switched off, so there is nothing to see at the place
    // where the step's line will be.
    EXPECT_FALSE(line.meshRenderer->node().activeSelf());
    ASSERT_TRUE(
        t.f.harness().advanceUntil([&] { return t.f.gameplay().gameState == GameState::BoardPlay; }, 1));
    // Tapped only once the board is back in play, so the refusal comes from the explanation and
    // not from a turn still passing.
    t.f.Tap(t.f.view().ScreenPointOf(step.coord, step.lineSide));
    EXPECT_EQ(t.tutorial().currentStaticStep, 5) << "refused while the soldier is explained";
    t.f.harness().advance(2.1);
    EXPECT_TRUE(t.Shown(t.tutorial().firstGroundAndSoldierDim));
    // Together with the 2.1 s above this makes 7.6 s, still short of the eight. The final wait of
    // 0.5 s then reaches 8.1 s, so the prize is pinned to a narrow window and these numbers must
    // be changed together.
    t.f.harness().advance(5.5);
    t.f.Tap(t.f.view().ScreenPointOf(step.coord, step.lineSide));
    EXPECT_EQ(t.tutorial().currentStaticStep, 5);
    EXPECT_EQ(t.tutorial().tutorialState, S::FirstSoldier);
    ASSERT_TRUE(t.WaitForState(S::Prize, 0.5));
    EXPECT_TRUE(line.meshRenderer->node().activeSelf());
    EXPECT_FALSE(t.Shown(t.tutorial().firstGroundAndSoldierDim));
    ASSERT_TRUE(t.PlayUserStep());
    EXPECT_FALSE(t.TextShown(S::Prize));
}

TEST(TutorialManager, TheTutorialMatchHasNoTimerNoConnectionWatchAndNoPauseButton) {
    TutorialScene t;
    // Taken down before the match gets going, so that a connection watch, if one ran, would have a
    // loss to report during the idle time below.
    t.f.networkUp = false;
    t.FollowTextsToTheFirstLine();
    ASSERT_TRUE(t.PlayUserStep(20));
    // The player does nothing for this long. The computer draws its line within it and the turn
    // comes back to the player, so a turn timer would have had its chance to start.
    t.f.harness().advance(12);
    GameplayManager& g = t.f.gameplay();
    // The two invocations must not even be pending. The checks after them look at what they would
    // have caused: a lost connection, its dialog and a forced move.
    EXPECT_FALSE(g.isInvoking("TimeFinishedInvoke"));
    EXPECT_FALSE(g.isInvoking("CheckConnection"));
    EXPECT_NE(g.gameState, GameState::ConnectionLost);
    EXPECT_EQ(t.f.dialogs().getActiveDialog(DialogTypes::ConnectionLoss), nullptr);
    EXPECT_FALSE(HudManager::instance->pauseButtonGo->activeSelf());
    EXPECT_EQ(g.stats.forcedMoves, 0);
    EXPECT_FALSE(t.f.director().finished());
}

TEST(TutorialManager, AfterTheEighteenthLineANormalGameOnTheRemainingLinesFollows) {
    TutorialScene t;
    t.FollowTextsToTheFirstLine();
    t.PlayScript();
    ASSERT_TRUE(t.tutorial().IsDynamicToturialStarted());
    GameplayManager& g = t.f.gameplay();
    // The two flags part here. The scripted mode is over, so the normal rules apply, but
    // showTutorial stays set until the result is confirmed.
    EXPECT_FALSE(g.IsInTutorialMode());
    EXPECT_TRUE(g.showTutorial);
    EXPECT_EQ(DrawnLines(t.f.board()), 2 * 18 - 9) << "18 lines, nine of them on the board's edge";
    EXPECT_EQ(t.tutorial().tutorialState, S::ThirdSoldier);
    EXPECT_FALSE(t.TextShown(S::ThirdSoldier));
    EXPECT_FALSE(t.Shown(t.tutorial().thirdSoldierDim));
    // The player closed (0, 0) last and moves again: any free line is taken by the rules now.
    ASSERT_TRUE(t.f.WaitForHumanTurn(5));
    // This line is not part of the script, so it can only be drawn if the tutorial has stopped
    // filtering lines.
    t.f.Tap(t.f.view().ScreenPointOf(XY(2, 1), LineSide::Right));
    EXPECT_TRUE(t.f.board().GetBox(XY(2, 1))->IsSideFilledPhysically(LineSide::Right));
    // Free lines must leave the counter alone; it stays at 18, the number of scripted lines.
    EXPECT_EQ(t.tutorial().currentStaticStep, 18);
    // The computer decides its own lines (the script is over) without mistakes, one second to think.
    EXPECT_FLOAT_EQ(AIManager::instance->AIReactiinMinimumDelay, 1);
}

TEST(TutorialManager, EveryLineThePlayerMustDrawLiesInsideTheSpotlightAndBlinksInThePlayersColour) {
    TutorialScene t;
    t.FollowTextsToTheFirstLine();
    const eng::Color player = BoardPalette::LastLine(PlayersSide::PlayerOne);
    // Counts the overlays visible at the moments when the player has to draw. Without it the test
    // would also pass if no overlay were ever shown and the check inside the loop never ran.
    int spotlit = 0;
    while (!t.tutorial().IsDynamicToturialStarted()) {
        const int step = t.tutorial().currentStaticStep;
        // The computer's lines are not tapped by anyone, so neither the veil nor the hint's colour
        // matters for them.
        if (!t.tutorial().IsUserTurn()) {
            ASSERT_TRUE(t.f.harness().advanceUntil([&] { return t.tutorial().currentStaticStep > step; }, 5));
            continue;
        }
        ASSERT_TRUE(t.f.harness().advanceUntil(
            [&] {
                return t.tutorial().getClick && t.f.gameplay().gameState == GameState::BoardPlay &&
                       t.f.gameplay().GetCurrentPlayerSide() == PlayersSide::PlayerOne;
            },
            15))
            << "step " << step;
        const StaticBoardFilling s = t.Step();
        const eng::Vec2 at = t.f.view().ScreenPointOf(s.coord, s.lineSide);
        for (eng::Node* dim : {t.tutorial().dimScreenThisIsYourArmy, t.tutorial().firstGroundAndSoldierDim,
                               t.tutorial().secondSoldierDim, t.tutorial().thirdSoldierDim}) {
            if (!t.Shown(dim))
                continue;
            ++spotlit;
            EXPECT_FALSE(UnderTheVeil(*dim, at))
                << "step " << step << ": the line to draw is dimmed by " << dim->name();
        }
        // A blink period and a half once the hint's half second has passed: white to the player's colour.
        LineView& line = *t.f.view().DisplayedLineView(s.coord, s.lineSide);
        // Lets the hint's first half second pass, so that the sampling below sees only the regular
        // blinking.
        t.f.harness().advance(0.5);
        // Starts at the highest channel value and can only fall. White has full red, so the lowest
        // red seen marks the moment when the hint is closest to the player's colour.
        float lowestRed = 1;
        int reddish = 0;
        for (int frame = 0; frame < 66; ++frame) {
            t.f.harness().advanceFrames(1);
            const eng::Color c = line.meshRenderer->color;
            // The hint must blink by changing colour alone; a renderer switched off in some frames
            // would make the line vanish.
            ASSERT_TRUE(line.meshRenderer->enabled()) << "step " << step;
            // White has equal red and blue and is not counted. Any frame with more red than blue
            // means the blend is heading for the wrong colour.
            reddish += c.r > c.b ? 1 : 0;
            lowestRed = std::min(lowestRed, c.r);
        }
        EXPECT_EQ(reddish, 0) << "step " << step << ": the hint turns towards red, the opponent's colour";
        // Shows that the blink goes all the way to the player's colour. The sampled frames have to
        // span at least one whole period, or the lowest point could be missed.
        EXPECT_NEAR(lowestRed, player.r, 0.05f) << "step " << step;
        const StaticBoardFilling drawn = t.Step();
        t.f.Tap(t.f.view().ScreenPointOf(drawn.coord, drawn.lineSide));
        ASSERT_EQ(t.tutorial().currentStaticStep, step + 1);
    }
    EXPECT_EQ(spotlit, 2) << "the second soldier's and the third soldier's lines are drawn in a spotlight";
}

TEST(TutorialManager, TheWholeTutorialPlayedByTouchEndsInTheResultAndTheNextStartIsANormalMatch) {
    TutorialScene t(23);
    t.FollowTextsToTheFirstLine();
    t.PlayScript();
    // True means the human is to move, false ends the loop. A false result can also come from the
    // time limit, which is why the full board is asserted after the loop.
    while (t.f.WaitForHumanTurnOrFullBoard(20)) {
        XY xy;
        LineSide side;
        ASSERT_TRUE(t.f.FirstFreeLine(xy, side));
        // Each tap must add exactly one line. If a tap were refused, FirstFreeLine would return
        // the same line again and the loop would not end, so the assertion stops it at once.
        const int before = t.f.gameplay().stats.lines;
        t.f.Tap(t.f.view().ScreenPointOf(xy, side));
        ASSERT_EQ(t.f.gameplay().stats.lines, before + 1);
    }
    ASSERT_TRUE(t.f.board().IsCompletelyFilled());
    eng::Label* battleText = t.tutorial().battleStartedTexts[0];
    EXPECT_TRUE(battleText->node().activeSelf());
    t.f.harness().advance(4.1);
    EXPECT_FALSE(battleText->node().activeSelf());
    ASSERT_TRUE(t.f.harness().advanceUntil([&] { return t.f.director().finished(); }, 90));
    // The outcome is left open: the battle may be won or lost, and the rest of the test holds for
    // either dialog.
    ASSERT_TRUE(t.f.harness().advanceUntil(
        [&] {
            return t.f.dialogs().getActiveDialog(DialogTypes::WinDialog) != nullptr ||
                   t.f.dialogs().getActiveDialog(DialogTypes::LooseDialog) != nullptr;
        },
        10));
    // Saved like any match.
    EXPECT_EQ(t.f.database().value("SELECT totalPlayedCount FROM UserProfile"), 1);
    Dialog* dialog = t.f.dialogs().getActiveDialog(DialogTypes::WinDialog);
    if (dialog == nullptr)
        dialog = t.f.dialogs().getActiveDialog(DialogTypes::LooseDialog);
    // Gives the dialog time to finish opening, so that the button is at its final place when its
    // screen position is taken.
    t.f.harness().advance(1.0);
    t.f.Tap(MainGameFixture::ScreenOf(*dialog->_instantiatedGO->find("Panel/ConfirmButton")));
    t.f.harness().advanceFrames(3);
    // Fetched again through the static instance, because confirming the result has led on to the
    // next match.
    GameplayManager& g = *GameplayManager::instance;
    EXPECT_FALSE(g.showTutorial) << "confirming the result ends tutorial mode";
    EXPECT_FLOAT_EQ(AIManager::instance->AIReactiinMinimumDelay,
                    AIManager::instance->AIReactiinMinimumDelay_NormalMode);
    // The next match is a normal one: its tutorial objects are hidden and the board has its own size.
    ASSERT_NE(TutorialManager::instance, nullptr);
    // The tutorial manager exists in a normal match too, so the test is that its interface and its
    // collider are switched off, not that it is gone.
    EXPECT_FALSE(TutorialManager::instance->tutorialUIParent->activeSelf());
    EXPECT_FALSE(TutorialManager::instance->managerCollider->enabled());
    EXPECT_NE(g.GetPlayer(PlayersSide::PlayerTwo)->userProfile.nickname, "Bad Guy");
    // Compared with the layout's default and not with a number, so the test keeps up when the
    // normal board's size changes.
    EXPECT_EQ(BoardManager::instance->boardWidth, MainGameScene::Layout{}.boardWidth);
}

TEST(TutorialManager, APlayerWhoTapsEverywhereAndTooEarlyIsNeverStuck) {
    TutorialScene t(29);
    // Taps all over the screen and the board from the first frame on, a few every second.
    const eng::Vec2 spots[] = {{640, 200}, {640, 420}, {500, 330}, {780, 500}, {918, 636}, {100, 650}};
    // Counts the taps made; the remainder by 6 walks through the spots in turn and starts over
    // after the sixth.
    int i = 0;
    const bool reached = t.f.harness().advanceUntil(
        [&] {
            // The condition doubles as the player: it is evaluated as the frames go by and taps on
            // every ninth one. Press and release come in the same frame, as a very quick tap.
            if (t.f.engine().clock().frameCount() % 9 == 0) {
                t.f.engine().input().pointerDown(1, spots[i % 6]);
                t.f.engine().input().pointerUp(1, spots[i % 6]);
                ++i;
            }
            return t.tutorial().IsStaticToturialStarted();
        },
        60);
    ASSERT_TRUE(reached);
    // Several of the spots may lie over the board, but no tap made before the script starts may
    // leave a line on it.
    EXPECT_EQ(DrawnLines(t.f.board()), 0);
    // Then wrong lines and early taps between every scripted line: the script still goes on.
    const double giveUp = t.f.engine().clock().time() + 240;
    while (!t.tutorial().IsDynamicToturialStarted()) {
        // The loop has no limit of its own, so 240 s of game time is what turns a script that
        // hangs into a failure naming the step.
        ASSERT_LT(t.f.engine().clock().time(), giveUp) << "stuck at step " << t.tutorial().currentStaticStep;
        const int step = t.tutorial().currentStaticStep;
        t.f.Tap(t.f.view().ScreenPointOf(XY(2, 1), LineSide::Bottom));
        // Read after the first tap, so that it names the current step even if that tap has moved
        // the script on.
        const StaticBoardFilling s = t.Step();
        t.f.Tap(t.f.view().ScreenPointOf(s.coord, s.lineSide));
        // Waits only for the computer. If the player's own tap was refused because it came too
        // early, the loop simply goes round and taps again, which is the behaviour under test.
        if (t.tutorial().currentStaticStep == step && !t.tutorial().IsUserTurn()) {
            ASSERT_TRUE(t.f.harness().advanceUntil([&] { return t.tutorial().currentStaticStep > step; }, 10))
                << "the computer plays step " << step;
        }
    }
    // Exactly 18: no wrong tap added a line and no step was counted without its line being drawn.
    EXPECT_EQ(t.f.gameplay().stats.lines, 18);
}

}  // namespace dc::test

namespace dc::test {

// Enters through the splash screen's routing, so it covers the choice of scene as well as the
// tutorial's setup. Only the nickname is set here; the played count stays as the fixture's profile
// has it.
TEST(TutorialManager, ANamedNewPlayerGoesFromTheSplashScreenIntoTheTutorialAgainstBadGuy) {
    FlowFixture f("UPDATE UserProfile SET nickname = 'Arash'");
    f.open("splashScreen");
    ASSERT_TRUE(f.reaches("mainGame", 20));
    // The scene's name can be reached before the tutorial manager exists, and the checks below
    // dereference the instance, so it has to be waited for separately.
    ASSERT_TRUE(f.harness().advanceUntil([&] { return TutorialManager::instance != nullptr; }, 2));
    f.harness().advance(0.5);
    EXPECT_TRUE(GameplayManager::instance->IsInTutorialMode());
    EXPECT_EQ(TutorialManager::instance->tutorialState, TutorialState::Welcome);
    eng::Node* name = f.root().find("HUD/PlayerTwoHud/Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getComponent<eng::Label>()->text, "Bad Guy");
    // The label and the profile are checked separately, because the HUD holds its own text and
    // could show another name than the player object carries.
    EXPECT_EQ(GameplayManager::instance->GetPlayer(PlayersSide::PlayerTwo)->userProfile.nickname, "Bad Guy");
}

}  // namespace dc::test
