// The board's cursor for the keyboard and gamepad: it starts in the middle, walks the lines row by row
// (stepping over drawn ones), shows itself with the hover marker, and draws through the same path as a
// tap, so that only the player on their turn draws and a drawn line stays as it is.
#include <gtest/gtest.h>

#include <vector>

#include "board/BoardCursor.h"
#include "board/Box.h"
#include "board/Line.h"
#include "support/MatchScene.h"

using dc::test::MatchScene;

namespace {

constexpr PlayersSide kOne = PlayersSide::PlayerOne;
constexpr PlayersSide kTwo = PlayersSide::PlayerTwo;

struct Cursor {
    MatchScene scene;
    BoardCursor* cursor = nullptr;

    explicit Cursor(PlayersSide starter = kOne, int width = 3, int height = 3)
        : scene(MatchScene::Options{width, height, 5, false}) {
        cursor = &scene.harness().root().createChild("Cursor").addComponent<BoardCursor>();
        scene.StartMatch(starter);
    }
    void key(eng::Nav step) {
        scene.harness().engine().input().navigate(step);
        scene.harness().advanceFrames(1);
    }
    BoardManager& board() { return scene.board(); }
    // The line under the cursor, as the box and side a tap on it reports.
    std::pair<XY, LineSide> at() const { return {cursor->box(), cursor->side()}; }
    Line* marked() { return board().hoveredLine; }
    Line& lineAt() { return board().GetBox(cursor->box())->GetCorrespondingLine(cursor->side()); }
    int sidesDrawn() {
        int n = 0;
        for (int x = 0; x < board().boardWidth; ++x) {
            for (int y = 0; y < board().boardHeight; ++y) {
                n += board().boardMatrix.At(x, y);
            }
        }
        return n;
    }
};

TEST(BoardCursor, TheFirstKeyShowsTheCursorOnAMiddleLineWithTheHoverMarker) {
    Cursor c;
    EXPECT_FALSE(c.cursor->active());
    c.key(eng::Nav::Right);
    ASSERT_TRUE(c.cursor->active());
    EXPECT_TRUE(c.cursor->box() == XY(1, 1));
    EXPECT_EQ(c.cursor->side(), LineSide::Left);
    EXPECT_EQ(c.marked(), &c.lineAt());
}

TEST(BoardCursor, StepsAlongRowsAndBetweenHorizontalAndVerticalLinesAtTheirDots) {
    struct Case {
        std::vector<eng::Nav> steps;
        XY box;
        LineSide side;
    };
    using eng::Nav;
    // From the middle: the vertical line left of box (1, 1).
    const std::vector<Case> cases = {
        {{Nav::Right}, {2, 1}, LineSide::Left},
        {{Nav::Right, Nav::Right}, {2, 1}, LineSide::Right},  // the right edge
        {{Nav::Right, Nav::Right, Nav::Right}, {2, 1}, LineSide::Right},
        {{Nav::Left}, {0, 1}, LineSide::Left},
        {{Nav::Left, Nav::Left}, {0, 1}, LineSide::Left},
        {{Nav::Up}, {1, 1}, LineSide::Top},  // to the horizontal line right of the dot
        {{Nav::Down}, {1, 2}, LineSide::Top},
        {{Nav::Up, Nav::Up}, {1, 0}, LineSide::Left},  // and back at its left dot
        {{Nav::Up, Nav::Up, Nav::Up}, {1, 0}, LineSide::Top},
        {{Nav::Up, Nav::Up, Nav::Up, Nav::Up}, {1, 0}, LineSide::Top},  // the top edge
        {{Nav::Down, Nav::Down, Nav::Down}, {1, 2}, LineSide::Bottom},
        {{Nav::Down, Nav::Down, Nav::Down, Nav::Left}, {0, 2}, LineSide::Bottom},
    };
    for (const Case& k : cases) {
        Cursor c;
        c.key(Nav::Confirm);  // shows it
        for (Nav s : k.steps) {
            c.key(s);
        }
        EXPECT_TRUE(c.cursor->box() == k.box)
            << k.steps.size() << " steps: box " << c.cursor->box().x << "," << c.cursor->box().y;
        EXPECT_EQ(c.cursor->side(), k.side) << k.steps.size() << " steps";
        EXPECT_EQ(c.marked(), &c.lineAt());
    }
}

TEST(BoardCursor, StepsOverDrawnLines) {
    Cursor c;
    c.scene.Prefill(2, 1, LineSide::Left);  // the next line to the right
    c.key(eng::Nav::Right);
    c.key(eng::Nav::Right);
    EXPECT_TRUE(c.cursor->box() == XY(2, 1));
    EXPECT_EQ(c.cursor->side(), LineSide::Right);
}

TEST(BoardCursor, ConfirmDrawsTheLineOnThePlayersTurnThroughTheTapsPath) {
    Cursor c;
    c.key(eng::Nav::Down);
    c.key(eng::Nav::Right);  // box (2, 1), left side
    c.key(eng::Nav::Confirm);
    EXPECT_EQ(c.sidesDrawn(), 2);  // an inner line: both boxes' sides
    EXPECT_TRUE(c.board().GetBox(2, 1)->IsSideFilledPhysically(LineSide::Left));
    EXPECT_TRUE(c.board().GetBox(1, 1)->IsSideFilledPhysically(LineSide::Right));
    EXPECT_TRUE(
        c.scene.harness().advanceUntil([&] { return c.scene.gameplay().GetCurrentPlayerSide() == kTwo; }, 3));
}

TEST(BoardCursor, ConfirmOnTheComputersTurnDrawsNothing) {
    Cursor c(kTwo);
    c.key(eng::Nav::Down);
    const int before = c.sidesDrawn();
    const XY box = c.cursor->box();
    const LineSide side = c.cursor->side();
    c.key(eng::Nav::Confirm);
    EXPECT_EQ(c.sidesDrawn(), before);  // the computer takes its time to think
    EXPECT_FALSE(c.board().GetBox(box)->IsSideFilledPhysically(side));
    EXPECT_EQ(c.marked(), nullptr);  // no marker either: a tap would not draw now
}

TEST(BoardCursor, ADrawnLineStaysDrawnAndTheTurnStaysWithTheBoxCloser) {
    Cursor c;
    // Box (0, 0) lacks only its right side, which lies under the cursor after two steps up.
    c.scene.Prefill(0, 0, LineSide::Top, kTwo);
    c.scene.Prefill(0, 0, LineSide::Left, kTwo);
    c.scene.Prefill(0, 0, LineSide::Bottom, kTwo);
    c.key(eng::Nav::Confirm);  // shows it
    c.key(eng::Nav::Up);
    c.key(eng::Nav::Up);    // the vertical line between boxes (0, 0) and (1, 0)
    c.key(eng::Nav::Left);  // its left neighbour is drawn: it stays
    ASSERT_TRUE(c.cursor->box() == XY(1, 0));
    ASSERT_EQ(c.cursor->side(), LineSide::Left);
    c.key(eng::Nav::Confirm);
    ASSERT_EQ(c.board().boardMatrix.At(0, 0), 4);
    const int drawn = c.sidesDrawn();
    c.key(eng::Nav::Confirm);  // again at once, on the same line, now drawn
    EXPECT_EQ(c.sidesDrawn(), drawn);
    c.scene.harness().advance(2);
    EXPECT_EQ(c.sidesDrawn(), drawn);
    EXPECT_TRUE(c.board().GetBox(1, 0)->IsSideFilledPhysically(LineSide::Left));
    EXPECT_EQ(c.board().boardMatrix.At(0, 0), 4);
    EXPECT_EQ(c.scene.gameplay().GetCurrentPlayerSide(), kOne);  // the extra move
    // With the turn still the player's, the marker went on to the nearest free line.
    ASSERT_NE(c.marked(), nullptr);
    EXPECT_EQ(c.marked(), &c.lineAt());
    EXPECT_FALSE(c.board().GetBox(c.cursor->box())->IsSideFilledPhysically(c.cursor->side()));
}

TEST(BoardCursor, TheMouseTakesOverFromTheCursor) {
    Cursor c;
    c.key(eng::Nav::Down);
    ASSERT_TRUE(c.cursor->active());
    c.scene.harness().engine().input().pointerMove(0, {5, 5});
    c.scene.harness().advanceFrames(1);
    EXPECT_FALSE(c.cursor->active());
    c.key(eng::Nav::Right);  // shows it again, in the middle
    EXPECT_TRUE(c.cursor->box() == XY(1, 1));
    EXPECT_EQ(c.cursor->side(), LineSide::Left);
}

}  // namespace
