// The look of the board in the real match scene: fading at the full board, the hint blink and glow,
// and a finger that rests on a line while the turn comes back.
#include <gtest/gtest.h>

#include <set>

#include "MainGameFixture.h"
#include "board/BoardPalette.h"
#include "board/BoxView.h"
#include "board/Line.h"
#include "board/LineView.h"
#include "platform/render/Sprite.h"

namespace dc::test {

// Plays the real match scene through taps, pointer moves and keys, and reads the result off the
// line renderers, the highlighters and the hover marker. Time is simulated, so waits are given in
// seconds and end early once their condition holds. The computer and the time limit choose lines
// by themselves; a test that needs a certain line to stay free asserts it, and depends on the seed
// given to its fixture. After a change of turn a few frames pass before the marker is read.
TEST(BoardPresentation, AfterTheFullBoardEveryLineFadesWithinOneToThreeSecondsEachAtItsOwnPace) {
    MainGameFixture f(31);
    // Ends with the board full or with the wait run out; the check after the loop tells the two
    // apart.
    while (f.WaitForHumanTurnOrFullBoard(30)) {
        XY xy;
        LineSide side;
        ASSERT_TRUE(f.FirstFreeLine(xy, side));
        f.Tap(f.view().ScreenPointOf(xy, side));
    }
    ASSERT_TRUE(f.board().IsCompletelyFilled());
    // Stops just short of 1 s, the shortest fade, so every line must still be visible but already
    // partly faded.
    f.harness().advance(0.9);
    std::set<int> alphas;
    for (LineView* v : f.view().lineViews()) {
        EXPECT_TRUE(v->meshRenderer->enabled()) << "no line is gone before 1 s";
        // Alpha in whole hundredths, so that tiny differences do not count as separate values.
        // Lines fading in step would leave a single entry in the set.
        alphas.insert(static_cast<int>(v->meshRenderer->color.a * 100));
    }
    EXPECT_GT(alphas.size(), 10u) << "each line fades over its own time";
    // 0.9 and 2.2 make 3.1 s, just past the longest fade.
    f.harness().advance(2.2);
    for (LineView* v : f.view().lineViews()) {
        EXPECT_FALSE(v->meshRenderer->enabled()) << "every line is gone after 3 s";
    }
}

TEST(BoardPresentation, AHintBlinksHalfASecondLaterUntilStoppedAndABoxHintGlows) {
    MainGameFixture f(37);
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    XY xy;
    LineSide side;
    ASSERT_TRUE(f.FirstFreeLine(xy, side));
    f.view().HighLightLine(xy, side);
    LineView* view = f.board().GetBox(xy)->GetCorrespondingLine(side).node().getComponent<LineView>();
    ASSERT_NE(view, nullptr);
    f.harness().advance(0.4);
    EXPECT_FALSE(view->meshRenderer->enabled());
    f.harness().advance(0.45);
    EXPECT_TRUE(view->meshRenderer->enabled());
    const eng::Color c = view->meshRenderer->color;
    // On its way from white to the player's own colour, never towards the opponent's red.
    const eng::Color player = BoardPalette::LastLine(PlayersSide::PlayerOne);
    EXPECT_LT(c.r, 1);
    EXPECT_GT(c.r, player.r);
    EXPECT_GT(c.b, c.r);
    EXPECT_GE(c.b, player.b);
    f.view().StopHighLightLine(xy, side);
    f.harness().advanceFrames(1);
    EXPECT_FALSE(view->isHighlighted());

    BoxView* box = f.view().GetBoxView(XY(1, 1));
    f.view().HighLightBox(XY(1, 1));
    f.harness().advance(0.3);
    EXPECT_TRUE(box->highlighter->node().activeSelf());
    f.view().StopHighLightBox(XY(1, 1));
    EXPECT_FALSE(box->highlighter->node().activeSelf());
}

TEST(BoardPresentation, AFingerRestingOnALineHoversItAgainWhenTheTurnComesBack) {
    MainGameFixture f(41);
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    XY xy;
    LineSide side;
    ASSERT_TRUE(f.FirstFreeLine(xy, side));
    f.Tap(f.view().ScreenPointOf(xy, side));
    ASSERT_TRUE(f.harness().advanceUntil(
        [&] { return f.gameplay().GetCurrentPlayerSide() == PlayersSide::PlayerTwo; }, 2));
    // The finger goes down on a free line during the computer's turn and stays there.
    ASSERT_TRUE(f.FirstFreeLine(xy, side));
    // The line was looked up again because the one tapped above is now taken. Pointer 1 stands for
    // the finger and is not lifted until the end, so this is a hold and not a tap.
    f.engine().input().pointerDown(1, f.view().ScreenPointOf(xy, side));
    f.harness().advanceFrames(2);
    EXPECT_FALSE(f.view().hoverMarker()->activeSelf());
    ASSERT_TRUE(f.harness().advanceUntil(
        [&] {
            // The side alone is not enough: the board must also be in play before the human can
            // draw.
            return f.gameplay().GetCurrentPlayerSide() == PlayersSide::PlayerOne &&
                   f.gameplay().gameState == GameState::BoardPlay;
        },
        8));
    f.harness().advanceFrames(2);
    // A drawn line offers nothing to hover, so the marker's absence would then say nothing about
    // the turn.
    ASSERT_FALSE(f.board().GetBox(xy)->IsSideFilledPhysically(side))
        << "the computer took it: choose another seed";
    EXPECT_TRUE(f.view().hoverMarker()->activeSelf());
    f.engine().input().pointerUp(1, f.view().ScreenPointOf(xy, side));
    f.harness().advanceFrames(1);
}

TEST(BoardPresentation, AMouseRestingOnALineShowsTheMarkerOnlyWhileItIsTheHumansTurn) {
    MainGameFixture f(41);
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    XY xy;
    LineSide side;
    ASSERT_TRUE(f.FirstFreeLine(xy, side));
    f.Tap(f.view().ScreenPointOf(xy, side));
    ASSERT_TRUE(f.harness().advanceUntil(
        [&] { return f.gameplay().GetCurrentPlayerSide() == PlayersSide::PlayerTwo; }, 2));
    // The mouse, no button pressed, comes to rest on a free line during the computer's turn.
    ASSERT_TRUE(f.FirstFreeLine(xy, side));
    // Pointer 0 is the mouse. It moves once and then sends nothing more, so the marker must later
    // appear without any new input.
    f.engine().input().pointerMove(0, f.view().ScreenPointOf(xy, side));
    f.harness().advanceFrames(2);
    EXPECT_FALSE(f.view().hoverMarker()->activeSelf());
    ASSERT_TRUE(f.WaitForHumanTurn(8));
    f.harness().advanceFrames(2);
    ASSERT_FALSE(f.board().GetBox(xy)->IsSideFilledPhysically(side))
        << "the computer took it: choose another seed";
    EXPECT_TRUE(f.view().hoverMarker()->activeSelf()) << "the turn came back to the resting mouse";
    // Nobody clicks: the time limit plays a line and the computer's turn begins.
    ASSERT_TRUE(f.harness().advanceUntil(
        [&] { return f.gameplay().GetCurrentPlayerSide() == PlayersSide::PlayerTwo; }, 8));
    f.harness().advanceFrames(2);
    // If the time limit had taken this very line, the marker would be gone for that reason and the
    // check below would prove nothing about the turn.
    ASSERT_FALSE(f.board().GetBox(xy)->IsSideFilledPhysically(side))
        << "the forced line: choose another seed";
    EXPECT_FALSE(f.view().hoverMarker()->activeSelf()) << "no marker on the computer's turn";
}

TEST(BoardPresentation, TheMarkerOfAHeldLineGoesWhileTheComputerMovesOrTheMenuIsOpen) {
    MainGameFixture f(41);
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    XY xy;
    LineSide side;
    ASSERT_TRUE(f.FirstFreeLine(xy, side));
    // The mouse rests on a line: the menu over the board hides its marker until it is closed.
    f.engine().input().pointerMove(0, f.view().ScreenPointOf(xy, side));
    f.harness().advanceFrames(2);
    // Has to hold first, or the hidden marker below could be one that never appeared.
    ASSERT_TRUE(f.view().hoverMarker()->activeSelf());
    f.engine().input().pressBackKey();
    f.harness().advance(0.5);
    ASSERT_NE(f.dialogs().getActiveDialog(DialogTypes::InGamePauseMenu), nullptr);
    EXPECT_FALSE(f.view().hoverMarker()->activeSelf()) << "no marker while a dialog is open";
    // The same key that opened the menu closes it again.
    f.engine().input().pressBackKey();
    ASSERT_TRUE(f.WaitForHumanTurn(2));
    f.harness().advance(1.0);  // the dimmed background fades out and stops catching the mouse
    EXPECT_TRUE(f.view().hoverMarker()->activeSelf());
    // A finger holds the line until the time limit plays another one for the human.
    f.engine().input().pointerDown(1, f.view().ScreenPointOf(xy, side));
    f.harness().advanceFrames(2);
    EXPECT_TRUE(f.view().hoverMarker()->activeSelf());
    // Taken before the wait, so that only a move forced from here on ends it.
    const int forced = f.gameplay().stats.forcedMoves;
    ASSERT_TRUE(f.harness().advanceUntil([&] { return f.gameplay().stats.forcedMoves > forced; }, 8));
    f.harness().advanceFrames(2);
    ASSERT_FALSE(f.board().GetBox(xy)->IsSideFilledPhysically(side))
        << "the forced line: choose another seed";
    EXPECT_FALSE(f.view().hoverMarker()->activeSelf()) << "no marker during the turn switch";
    // The marker is checked twice, first while the turn is switching and then on the computer's
    // turn, because the finger stays down through both.
    ASSERT_TRUE(f.harness().advanceUntil(
        [&] { return f.gameplay().GetCurrentPlayerSide() == PlayersSide::PlayerTwo; }, 2));
    f.harness().advanceFrames(2);
    EXPECT_FALSE(f.view().hoverMarker()->activeSelf()) << "no marker on the computer's turn";
    f.engine().input().pointerUp(1, f.view().ScreenPointOf(xy, side));
    f.harness().advanceFrames(1);
}

}  // namespace dc::test
