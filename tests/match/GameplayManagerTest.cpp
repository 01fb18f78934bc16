// The match controller on virtual time: opening, turn switches, the turn limit, the full board, the
// connection watch, the pause menu and resignation, the attack share and the tutorial flags.
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/ScreenAwake.h"
#include "support/MatchScene.h"

using dc::test::HeadlessHarness;
using dc::test::MatchScene;

namespace {

// These tests run the match controller on a virtual clock, in a scene whose neighbours are thin
// parts that a test can switch, such as the network, the dialogs and the battle hooks. Open builds
// a fresh scene, lines may be prefilled, StartMatch gives the turn to a side, and the test then
// moves time on and reads state and counters. Timed checks stop a frame short of a limit and then
// step over it. The last tests play a whole seeded match twice and count matches across one run.
constexpr PlayersSide kOne = PlayersSide::PlayerOne;
constexpr PlayersSide kTwo = PlayersSide::PlayerTwo;
// The length of one virtual frame in seconds. Things happen on frames, so a time can only be
// checked to within one of these.
constexpr double kFrame = HeadlessHarness::kFrame;

// One entry for each onBattleFinished call, so the size of the list also shows whether an ending
// was announced twice.
struct Finished {
    PlayersSide winner;
    bool fromResignMode;
};

class GameplayManagerTest : public ::testing::Test {
protected:
    // Builds the scene a test works on and may be called again within a test, once per case or
    // seed. It does not start the match: that leaves room to prefill lines or change the parts
    // first.
    void Open(int width, int height, uint64_t seed = 2, bool tutorial = false) {
        // The old scene has to go first. Without this the new one would be built while the old
        // still lived, since the assignment below frees it only afterwards.
        scene_.reset();
        finished_.clear();
        scene_ = std::make_unique<MatchScene>(MatchScene::Options{width, height, seed, tutorial});
        auto& links = scene_->parts();
        // The hook is copied before it is replaced, because the wrapper has to call it: it notes
        // the time and passes the call on, so the match still reaches its battle. The copy is
        // captured by value, as the local ends with Open.
        auto thinReady = links.getReadyForBattle;
        links.getReadyForBattle = [this, thinReady](float d) {
            readyAt_ = scene_->Now();
            thinReady(d);
        };
        auto thinStart = links.startBattle;
        links.startBattle = [this, thinStart] {
            battleAt_ = scene_->Now();
            thinStart();
        };
        finishedLink_ = gameplay().onBattleFinished.subscribe([this](PlayersSide w, bool resign) {
            finished_.push_back({w, resign});
        });
    }
    // These shortcuts go through scene_, so they need an Open first. A reference kept from before
    // another Open belongs to the scene that has been destroyed, so fetch it again.
    GameplayManager& gameplay() { return scene_->gameplay(); }
    BoardManager& board() { return scene_->board(); }
    HeadlessHarness& harness() { return scene_->harness(); }
    dc::test::ThinMatchParts& parts() { return scene_->parts(); }
    int Played(const std::string& clip) { return harness().audio().timesPlayed(clip); }
    // Three boxes in a row, each with only its Top free: every line closes a box.
    void PrepareEveryLineCloses() {
        // This needs a board 3 wide and 1 high, and must run before the match starts. Neighbours
        // share their side line, so the right of box 0 is also the left of box 1. Seven of the ten
        // lines are drawn here and the three tops remain.
        for (int x = 0; x < 3; ++x) {
            scene_->Prefill(x, 0, LineSide::Bottom);
        }
        scene_->Prefill(0, 0, LineSide::Left);
        scene_->Prefill(0, 0, LineSide::Right);
        scene_->Prefill(1, 0, LineSide::Right);
        scene_->Prefill(2, 0, LineSide::Right);
    }

    // Members are destroyed from the last to the first, so the link goes before the scene whose
    // event it listens to.
    std::unique_ptr<MatchScene> scene_;
    eng::Connection finishedLink_;
    std::vector<Finished> finished_;
    // -1 means that the hook has not run yet. The battle test waits for battleAt_ to reach 0 or
    // more.
    double readyAt_ = -1, battleAt_ = -1;
};

TEST_F(GameplayManagerTest, TheFirstMatchOfANewProfileIsTheTutorialWithoutTimerOrConnectionWatch) {
    // Several seeds are tried because a start drawn at random could fall to PlayerOne once by
    // luck.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        Open(3, 3, seed, true);
        EXPECT_TRUE(gameplay().showTutorial);
        gameplay().InitializePlayers();
        EXPECT_EQ(gameplay().currentPlayerSide, kOne) << "the tutorial always starts with the player";
    }
    scene_->StartMatch(kOne);
    parts().connectionAvailable = false;
    // Twelve seconds outlast both limits of a normal match: the 5 seconds of a turn, and the half
    // second plus 10 seconds after which a lost connection ends it.
    harness().advance(12);
    EXPECT_EQ(gameplay().stats.lines, 0) << "no time limit";
    EXPECT_EQ(gameplay().gameState, GameState::BoardPlay) << "no connection watch";
    EXPECT_FALSE(gameplay().isInvoking("CheckConnection"));
}

TEST_F(GameplayManagerTest, TheControllerKeepsTheScreenFromDimming) {
    // Switched off first, so that the check below can only pass if the controller switches it on.
    eng::ScreenAwake::set(false);
    Open(3, 3);
    harness().advanceFrames(1);
    EXPECT_TRUE(eng::ScreenAwake::isKeptAwake());
}

TEST_F(GameplayManagerTest, OutsideTheTutorialEitherSideMayStart) {
    // Counts how often each side starts, indexed by side. Of 20 seeds each side must get at least
    // four; the seeds are fixed, so the outcome does not vary from run to run.
    std::vector<int> starts(2, 0);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Open(3, 3, seed);
        gameplay().InitializePlayers();
        starts[static_cast<size_t>(ToIndex(gameplay().currentPlayerSide))] += 1;
        ASSERT_EQ(gameplay().players.size(), 2u);
        EXPECT_EQ(gameplay().GetPlayer(kTwo)->userProfile.playerSide, kTwo);
        EXPECT_GE(scene_->ai().AIHardness, 15);
        EXPECT_LE(scene_->ai().AIHardness, 85);
    }
    EXPECT_GT(starts[0], 3);
    EXPECT_GT(starts[1], 3);
}

TEST_F(GameplayManagerTest, TheOpeningGoesThroughBeforeGameStartToBoardPlay) {
    Open(3, 3);
    gameplay().InitializePlayers();
    gameplay().GameplaySceneLoaded();
    // The state is read before any frame has run, which is the only moment this test can see it:
    // two frames later board play has begun and both timers are pending.
    EXPECT_EQ(gameplay().gameState, GameState::BeforeGameStart);
    gameplay().ToggleInGamePauseMenu();
    EXPECT_FALSE(gameplay().showingPauseMenu) << "the back key does nothing before the game starts";
    harness().advanceFrames(2);
    EXPECT_EQ(gameplay().gameState, GameState::BoardPlay);
    EXPECT_TRUE(gameplay().isInvoking("TimeFinishedInvoke"));
    EXPECT_TRUE(gameplay().isInvoking("CheckConnection"));
}

TEST_F(GameplayManagerTest, ALineSwitchesTheTurnAfterHalfASecondWithItsSound) {
    Open(3, 3);
    scene_->StartMatch(kOne);
    scene_->Play(0, 0, LineSide::Top, kOne);
    EXPECT_EQ(gameplay().gameState, GameState::SwitchingTurns);
    // One frame short of the half second the turn still belongs to PlayerOne, and the single frame
    // after it completes the switch. The line tried in between must leave the board untouched.
    harness().advance(0.5 - kFrame);
    EXPECT_EQ(gameplay().currentPlayerSide, kOne);
    scene_->Play(1, 1, LineSide::Top, kOne);
    EXPECT_EQ(board().boardMatrix.At(1, 1), 0) << "no line during the switch";
    harness().advanceFrames(1);
    EXPECT_EQ(gameplay().currentPlayerSide, kTwo);
    EXPECT_EQ(gameplay().gameState, GameState::BoardPlay);
    EXPECT_EQ(Played(gameplay().switchTurnToOpponentAudioClip), 1);

    // The computer answers within its think delay and the turn comes back with the other sound.
    ASSERT_TRUE(harness().advanceUntil([&] { return gameplay().stats.lines == 2; }, 3.1));
    // The computer's line starts a switch of its own, so the turn is back only half a second after
    // it, with a frame of slack.
    harness().advance(0.5 + kFrame);
    EXPECT_EQ(gameplay().currentPlayerSide, kOne);
    EXPECT_EQ(Played(gameplay().switchTurnToPlayerAudioClip), 1);
    EXPECT_FALSE(scene_->ai().previousSelectedBoxXY.has_value());
}

TEST_F(GameplayManagerTest, ATurnLeftForFiveSecondsGetsARandomLineAndAClosedBoxKeepsTheTurn) {
    // PlayerOne holds the turn right after the forced line in both cases, because an ordinary line
    // passes it on only half a second later. The state is what tells the cases apart.
    struct Case {
        bool everyLineCloses;
        PlayersSide sideAfter;
        GameState stateAfter;
    };
    for (Case c : {Case{false, kOne, GameState::SwitchingTurns}, Case{true, kOne, GameState::BoardPlay}}) {
        Open(3, c.everyLineCloses ? 1 : 3);
        // The lines go in before StartMatch, so they are not counted as played and the first
        // forced line brings stats.lines to 1.
        if (c.everyLineCloses) {
            PrepareEveryLineCloses();
        }
        scene_->StartMatch(kOne);
        double start = scene_->Now();
        harness().advance(5 - kFrame);
        EXPECT_EQ(gameplay().stats.lines, 0);
        // The wait ends on the very frame that plays the line, which makes the time measured next
        // the moment of the move. The tiny extra in the tolerance covers rounding in the summed
        // frames.
        harness().advanceUntil([&] { return gameplay().stats.lines == 1; }, 2 * kFrame);
        EXPECT_NEAR(scene_->Now() - start, 5, kFrame + 1e-9);
        EXPECT_EQ(gameplay().stats.forcedMoves, 1);
        EXPECT_EQ(gameplay().currentPlayerSide, c.sideAfter);
        EXPECT_EQ(gameplay().gameState, c.stateAfter);
        EXPECT_FALSE(gameplay().doingRandomAction);
        if (c.everyLineCloses) {
            // The same side moves again with a fresh limit and no switch sound.
            EXPECT_EQ(Played(gameplay().switchTurnToOpponentAudioClip), 0);
            // The fresh limit is counted from the first forced line: nothing may happen by 5
            // seconds less two frames, and the second line must be there one frame after 5
            // seconds. The third top is still free then, so the board is not full.
            harness().advance(5 - 2 * kFrame);
            EXPECT_EQ(gameplay().stats.lines, 1);
            harness().advance(3 * kFrame);
            EXPECT_EQ(gameplay().stats.lines, 2);
            EXPECT_EQ(gameplay().stats.forcedMoves, 2);
            EXPECT_EQ(gameplay().currentPlayerSide, kOne);
        } else {
            harness().advance(0.5);
            EXPECT_EQ(gameplay().currentPlayerSide, kTwo);
        }
    }
}

TEST_F(GameplayManagerTest, TheLineThatFillsTheBoardLeadsToTheBattleAfterOneAndFourPointSixSeconds) {
    // On a single box with three sides drawn, the last line closes the box and fills the board at
    // once. A closed box would normally keep the turn in board play, so this shows that the full
    // board takes precedence.
    Open(1, 1);
    scene_->Prefill(0, 0, LineSide::Top);
    scene_->Prefill(0, 0, LineSide::Left);
    scene_->Prefill(0, 0, LineSide::Right);
    scene_->StartMatch(kOne);
    double last = scene_->Now();
    scene_->Play(0, 0, LineSide::Bottom, kOne);
    EXPECT_EQ(gameplay().gameState, GameState::SwitchingTurns);
    // By 4.5 seconds the get-ready call must have come at 1.0 and the battle must still be
    // waiting. The next wait reaches to 4.8, enough to meet the start at 4.6.
    harness().advance(4.5);
    EXPECT_EQ(gameplay().gameState, GameState::SwitchingTurns) << "stays until the battle starts";
    EXPECT_EQ(Played(gameplay().switchTurnToOpponentAudioClip), 0) << "no turn switch";
    EXPECT_NEAR(readyAt_ - last, 1.0, kFrame + 1e-9);
    harness().advanceUntil([&] { return battleAt_ >= 0; }, 0.3);
    EXPECT_NEAR(battleAt_ - last, 4.6, kFrame + 1e-9);
    // Once the battle has started the network no longer matters, so the watch must be over.
    EXPECT_FALSE(gameplay().isInvoking("CheckConnection"));
    EXPECT_FLOAT_EQ(board().GetBox(0, 0)->topLine->meshColor.a, 0) << "every line has faded within 3 s";
    harness().advanceFrames(2);
    ASSERT_EQ(finished_.size(), 1u);
    EXPECT_EQ(finished_[0].winner, kOne);
    EXPECT_EQ(gameplay().gameState, GameState::ShowingResults);
}

TEST_F(GameplayManagerTest, AConnectionBackWithinTenSecondsResumesAndTenSecondsLoseTheMatch) {
    struct Case {
        // How long the network stays away, counted from its loss and not from the moment the match
        // notices it.
        double lostFor;
        bool lost;
    };
    for (Case c : {Case{9.0, false}, Case{10.0, true}}) {
        Open(3, 3);
        scene_->StartMatch(kOne);
        parts().connectionAvailable = false;
        // The loss shows up within half a second, and the extra frame makes sure that the check
        // has run.
        harness().advance(0.5 + kFrame);
        ASSERT_EQ(gameplay().gameState, GameState::ConnectionLost);
        double lostAt = scene_->Now();
        EXPECT_TRUE(parts().openDialogs.count(MatchDialog::ConnectionLoss));
        scene_->Play(0, 0, LineSide::Top, kOne);
        EXPECT_EQ(gameplay().stats.lines, 0) << "no line while the connection is lost";
        // Takes off the half second already spent and any time since the loss was noticed: for 9
        // seconds lost, 8.5 remain, and for 10 seconds 9.5.
        harness().advance(c.lostFor - 0.5 - (scene_->Now() - lostAt));
        parts().connectionAvailable = true;
        // A little over half a second, so that the check can run once more after the network is
        // back.
        harness().advance(0.6);
        if (c.lost) {
            ASSERT_EQ(finished_.size(), 1u);
            EXPECT_EQ(finished_[0].winner, kTwo);
            // Losing the connection ends the match the same way as giving up: PlayerTwo wins and
            // the resign flag is set.
            EXPECT_TRUE(finished_[0].fromResignMode);
            EXPECT_EQ(gameplay().gameState, GameState::ShowingResults)
                << "a returning connection changes nothing";
        } else {
            EXPECT_TRUE(finished_.empty());
            EXPECT_FALSE(parts().openDialogs.count(MatchDialog::ConnectionLoss));
            // The turn's time ran out meanwhile: its forced line is played once board play is back.
            EXPECT_EQ(gameplay().stats.forcedMoves, 1);
            EXPECT_NE(gameplay().gameState, GameState::ConnectionLost);
            EXPECT_EQ(gameplay().connectionState, ConnectionState::Connected);
        }
    }
}

TEST_F(GameplayManagerTest, AMatchAfterOneLostToTheConnectionWatchesItsOwnConnectionAfresh) {
    Open(3, 3);
    scene_->StartMatch(kOne);
    parts().connectionAvailable = false;
    // Eleven seconds cover the half second until the loss is noticed and the ten seconds that
    // follow.
    harness().advance(11);
    ASSERT_EQ(finished_.size(), 1u) << "the first match is lost to the connection";
    // The same scene starts again without Open and with the network still gone. Anything the first
    // match left in the watch would keep this one from noticing the loss.
    scene_->StartMatch(kOne);
    harness().advance(0.5 + kFrame);
    EXPECT_EQ(gameplay().gameState, GameState::ConnectionLost)
        << "the next match notices the network is gone";
    harness().advance(10);
    EXPECT_EQ(finished_.size(), 2u);
}

TEST_F(GameplayManagerTest, ATimeOutHeldByALostConnectionIsVoidOnceTheTurnsOwnLineIsPlayed) {
    // 1 x 2: the computer can take the top box, which opens the bottom one for its extra move. It thinks
    // while the connection goes; the turn's time runs out meanwhile and waits too.
    Open(1, 2);
    // The top box now lacks only its bottom, which is also the top of the box below. Drawing it
    // closes the first box and leaves the second, with left and right drawn below, one line short.
    for (LineSide s : {LineSide::Top, LineSide::Left, LineSide::Right}) {
        scene_->Prefill(0, 0, s, kOne);
    }
    scene_->Prefill(0, 1, LineSide::Left, kOne);
    scene_->Prefill(0, 1, LineSide::Right, kOne);
    scene_->StartMatch(kTwo);
    scene_->ai().SetHardness(85);
    parts().connectionAvailable = false;
    harness().advance(0.5 + kFrame);
    ASSERT_EQ(gameplay().gameState, GameState::ConnectionLost);
    // Together with the half second before it this passes the 5 second limit, so the time-out
    // falls while the connection is lost and has to wait.
    harness().advance(5);
    EXPECT_EQ(gameplay().stats.lines, 0);
    parts().connectionAvailable = true;
    ASSERT_TRUE(harness().advanceUntil([&] { return gameplay().stats.lines >= 1; }, 1));
    // Two more frames give a held time-out the chance to play its line. Still seeing one line
    // shows that it was dropped and not just late.
    harness().advanceFrames(2);
    EXPECT_EQ(gameplay().stats.forcedMoves, 0) << "the computer's capture answered the turn";
    EXPECT_EQ(gameplay().stats.lines, 1) << "no random line on top of it";
    ASSERT_TRUE(harness().advanceUntil([&] { return gameplay().stats.lines == 2; }, 0.4));
    EXPECT_EQ(gameplay().stats.forcedMoves, 0);
    // Both boxes go to the computer with no forced move: the first by its capture, the second by
    // the extra move that a closed box earns.
    EXPECT_EQ(parts().boxesClosed[ToIndex(kTwo)], 2) << "the extra move is the computer's own";
}

TEST_F(GameplayManagerTest, TheBackKeyTogglesThePauseMenuOnlyInBoardPlaySwitchingTurnsAndBattle) {
    struct Case {
        GameState state;
        bool opens;
    };
    const std::vector<Case> cases = {
        {GameState::BeforeGameStart, false}, {GameState::BoardPlay, true},
        {GameState::SwitchingTurns, true},   {GameState::InBattle, true},
        {GameState::ConnectionLost, false},  {GameState::ShowingResults, false},
    };
    for (const Case& c : cases) {
        Open(3, 3);
        // The state is set directly, without a match, so every row tests the rule for its state
        // alone.
        gameplay().gameState = c.state;
        gameplay().ToggleInGamePauseMenu();
        EXPECT_EQ(gameplay().showingPauseMenu, c.opens) << static_cast<int>(c.state);
        EXPECT_EQ(parts().openDialogs.count(MatchDialog::InGamePauseMenu) > 0, c.opens);
        // The second toggle closes the menu where it had opened and is refused again elsewhere, so
        // both kinds of row end with it hidden.
        gameplay().ToggleInGamePauseMenu();
        EXPECT_FALSE(gameplay().showingPauseMenu);
        EXPECT_EQ(parts().openDialogs.count(MatchDialog::InGamePauseMenu), 0u);
    }
}

TEST_F(GameplayManagerTest, ThePauseMenuStopsOnlyTheHumansClicks) {
    Open(3, 3);
    scene_->StartMatch(kOne);
    gameplay().ToggleInGamePauseMenu();
    scene_->Play(0, 0, LineSide::Top, kOne);
    EXPECT_EQ(gameplay().stats.lines, 0);
    // The open menu does not stop the clock: the human's click was refused, yet the turn's 5
    // seconds run out and a line is forced.
    harness().advance(5 + kFrame);
    EXPECT_EQ(gameplay().stats.forcedMoves, 1) << "the human's turn still times out";
    harness().advance(0.5);
    ASSERT_EQ(gameplay().currentPlayerSide, kTwo);
    // The computer thinks for up to 3 seconds, so 3.1 leaves a little slack.
    ASSERT_TRUE(harness().advanceUntil([&] { return gameplay().stats.lines == 2; }, 3.1));
    EXPECT_EQ(gameplay().stats.forcedMoves, 1) << "the computer still plays";
    EXPECT_TRUE(gameplay().showingPauseMenu);
    // Closed through the dialog itself and not through the controller, whose flag has to follow;
    // otherwise the next back key would act on a menu that is no longer there.
    parts().Close(MatchDialog::InGamePauseMenu);
    EXPECT_FALSE(gameplay().showingPauseMenu) << "closing the dialog marks the menu hidden";
}

TEST_F(GameplayManagerTest, ResigningFromThePauseMenuLosesAndCancellingReturnsToIt) {
    Open(3, 3);
    scene_->StartMatch(kOne);
    gameplay().ToggleInGamePauseMenu();
    // Confirming the pause menu asks for the resignation and does not end the match yet. The pause
    // menu gives way to the question and comes back only when that is cancelled.
    parts().Confirm(MatchDialog::InGamePauseMenu);
    EXPECT_TRUE(parts().openDialogs.count(MatchDialog::ConfirmDialog));
    EXPECT_FALSE(gameplay().showingPauseMenu);
    gameplay().ShowInGamePauseMenu();
    EXPECT_FALSE(gameplay().showingPauseMenu) << "no pause menu while the resignation is asked";
    parts().Cancel(MatchDialog::ConfirmDialog);
    EXPECT_TRUE(gameplay().showingPauseMenu);

    // The second round confirms both dialogs. PlayerOne loses by resignation, and no dialog may
    // stay open over the result.
    parts().Confirm(MatchDialog::InGamePauseMenu);
    parts().Confirm(MatchDialog::ConfirmDialog);
    ASSERT_EQ(finished_.size(), 1u);
    EXPECT_EQ(finished_[0].winner, kTwo);
    EXPECT_TRUE(finished_[0].fromResignMode);
    EXPECT_EQ(gameplay().gameState, GameState::ShowingResults);
    EXPECT_TRUE(parts().openDialogs.empty());
}

TEST_F(GameplayManagerTest, AMatchResignedDuringTheTurnSwitchStaysEnded) {
    Open(3, 3);
    scene_->StartMatch(kOne);
    scene_->Play(0, 0, LineSide::Top, kOne);
    // The match ends while the half-second switch is still pending. If that switch still went
    // through, it would put the state back to board play.
    gameplay().scene().PlayerOneLost(true);
    // Six seconds are enough for whatever could still follow: the switch at 0.5, the computer's
    // move by 3.5 and a forced line by 5.5.
    harness().advance(6);
    EXPECT_EQ(gameplay().gameState, GameState::ShowingResults);
    EXPECT_EQ(gameplay().stats.lines, 1) << "no computer move and no forced line after the end";
}

TEST_F(GameplayManagerTest, TheAttackShareIsHalfBeforeAnyBoxAndThenPlayerOnesPart) {
    Open(2, 1);
    scene_->StartMatch(kOne);
    // With no attacks the share would be 0 divided by 0, so an even half stands in for it.
    EXPECT_FLOAT_EQ(gameplay().getAttackProgress(), 0.5f);
    // Attacks of 4 and 1 make a sum of 5, and PlayerOne's part is 4 / 5 = 0.8.
    gameplay().InstantiateCharacter(kOne, 4, {}, XY(0, 0));
    gameplay().InstantiateCharacter(kTwo, 1, {}, XY(1, 0));
    EXPECT_FLOAT_EQ(gameplay().getSumOfTwoPlayerAttacks(), 5);
    EXPECT_FLOAT_EQ(gameplay().getAttackProgress(), 0.8f);
    // With one player missing the sum is 0 and not the 4 of the player who is left.
    gameplay().players.pop_back();
    EXPECT_FLOAT_EQ(gameplay().getSumOfTwoPlayerAttacks(), 0);
}

TEST_F(GameplayManagerTest, FinishingTheTutorialRenewsThePlayersAndTheNormalThinkDelay) {
    Open(3, 3, 4, true);
    scene_->ai().GoToTutorialMode();
    // Tutorial mode is expected while the dynamic tutorial has not started, so the hook is set to
    // answer that.
    parts().isDynamicTutorialStarted = [] { return false; };
    EXPECT_TRUE(gameplay().IsInTutorialMode());
    gameplay().TutorialIsFinished();
    EXPECT_FALSE(gameplay().showTutorial);
    EXPECT_FALSE(gameplay().IsInTutorialMode());
    EXPECT_EQ(gameplay().players.size(), 2u);
    // Back to 3 seconds, the longest think delay of a normal match, after the tutorial mode set
    // above.
    EXPECT_FLOAT_EQ(scene_->ai().AIReactiinMaximumDelay, 3);
}

TEST_F(GameplayManagerTest, ANewClipReplacesThePlayingOne) {
    Open(3, 3);
    gameplay().PlaySound(gameplay().winAudioClip);
    // The second clip starts at once, with no frame between. One source plays both, so it ends up
    // holding the later clip and its loop flag, while each clip still counts as played once.
    gameplay().PlaySound(gameplay().choosingTurnAudioClip, true);
    EXPECT_EQ(gameplay().audioSource->clip, gameplay().choosingTurnAudioClip);
    EXPECT_TRUE(gameplay().audioSource->loop);
    EXPECT_EQ(Played(gameplay().winAudioClip), 1);
    EXPECT_EQ(Played(gameplay().choosingTurnAudioClip), 1);
}

}  // namespace

namespace {

// Everything a finished match leaves on the board, in drawing order per box.
std::string PlayToTheEnd(uint64_t seed) {
    // Each call builds its own scene, so two runs share nothing but the seed.
    MatchScene scene(MatchScene::Options{4, 3, seed, false});
    scene.gameplay().InitializePlayers();
    // Set after InitializePlayers, so that the match is played at 50 whatever the setup left
    // there.
    scene.ai().SetHardness(50);
    scene.gameplay().GameplaySceneLoaded();
    // The computer plays PlayerTwo; PlayerOne's turns run out and get forced random lines.
    scene.harness().advanceUntil([&] { return scene.gameplay().gameState == GameState::ShowingResults; },
                                 600);
    // The state comes first, so a match that stalled until the 600 second cap shows in the first
    // characters. The counts of lines and forced moves follow.
    std::string trace = std::to_string(static_cast<int>(scene.gameplay().gameState)) + "|" +
                        std::to_string(scene.gameplay().stats.lines) + "|" +
                        std::to_string(scene.gameplay().stats.forcedMoves) + "|";
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y) {
            Box* box = scene.board().GetBox(x, y);
            // Sides are written in the order they were drawn, so two matches that end with the
            // same full board but took another path still give different traces.
            for (LineSide side : box->filledSidesPhysically) {
                trace += std::to_string(static_cast<int>(side));
            }
            trace += ":" + std::to_string(box->GetOwnershipValueOf(PlayersSide::PlayerOne)) + ",";
        }
    }
    return trace;
}

TEST(GameplayManagerDeterminism, ASeededMatchPlayedToItsEndIsTheSameEveryTime) {
    std::string first = PlayToTheEnd(42);
    // 6 is the number of ShowingResults. Without this check two runs that both stalled could
    // compare as equal.
    EXPECT_EQ(first.substr(0, 2), "6|") << "the match reached its result: " << first;
    EXPECT_EQ(PlayToTheEnd(42), first);
    // Another seed must give another trace; otherwise the equality above would hold even if the
    // seed had no effect.
    EXPECT_NE(PlayToTheEnd(43), first);
}

}  // namespace

namespace {

// Without a database the run's own count of finished matches decides the tutorial: a resignation, a
// decided battle and a lost connection each count once, and a match that has ended does not count again.
TEST_F(GameplayManagerTest, EveryFinishedMatchIsCountedAndAfterTheFirstTheNextStartIsNoTutorial) {
    Open(3, 3, 4, true);
    ASSERT_EQ(gameplay().finishedMatches, 0);
    // The answer is worked out afresh from the count: with 0 finished matches the tutorial is on,
    // and the same call after the first match turns it off.
    gameplay().CheckShowingTutorial();
    EXPECT_TRUE(gameplay().showTutorial) << "a run without a finished match starts with the tutorial";
    scene_->StartMatch(kOne);
    gameplay().scene().PlayerOneLost(true);
    gameplay().BattleFinished(kOne, false);  // the battle decided after the resignation: same match
    EXPECT_EQ(gameplay().finishedMatches, 1);
    ASSERT_EQ(finished_.size(), 1u);
    gameplay().CheckShowingTutorial();
    EXPECT_FALSE(gameplay().showTutorial);

    // The same scene plays on, so the count carries over from match to match. PlayerOne wins the
    // second and PlayerTwo the third, to show that the winner makes no difference to it.
    for (int match = 2; match <= 3; ++match) {
        harness().advance(4);
        scene_->StartMatch(kOne);
        gameplay().BattleFinished(match == 2 ? kOne : kTwo, false);
        EXPECT_EQ(gameplay().finishedMatches, match);
    }
    // One resignation and two decided battles make three; the late result of the first match added
    // none.
    EXPECT_EQ(finished_.size(), 3u) << "BattleFinished is announced once per match";
}

}  // namespace
