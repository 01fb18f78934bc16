// The look of the board on the headless match controller: every line and dot once, whatever the size,
// the smaller dots of the tutorial board, and the shapes that tell the sides apart beside their colours.
#include <gtest/gtest.h>

#include "board/BoardManager.h"
#include "board/BoardView.h"
#include "board/BoxView.h"
#include "board/LineView.h"
#include "match/GameplayManager.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "support/MatchScene.h"

namespace dc::test {

TEST(BoardView, AnyBoardShowsEachLineAndEachDotExactlyOnce) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{3, 3}, Size{6, 4}, Size{1, 1}, Size{5, 2}}) {
        MatchScene match({.width = size.w, .height = size.h});
        auto& view = match.board().node().addComponent<BoardView>();
        match.harness().advanceFrames(1);
        const int W = size.w, H = size.h;
        // Neighbouring boxes share a side, so the lines are counted by rows and columns and not
        // four to a box: a 3 x 3 board has 3 x 4 + 3 x 4 = 24 lines, where 9 boxes of four would
        // give 36.
        EXPECT_EQ(static_cast<int>(view.lineViews().size()), W * (H + 1) + H * (W + 1)) << W << " x " << H;
        EXPECT_EQ(static_cast<int>(view.pins().size()), (W + 1) * (H + 1)) << W << " x " << H;
        // No two shown lines share a place.
        for (size_t i = 0; i < view.lineViews().size(); ++i) {
            for (size_t j = i + 1; j < view.lineViews().size(); ++j) {
                const eng::Vec3 a = view.lineViews()[i]->node().worldPosition();
                const eng::Vec3 b = view.lineViews()[j]->node().worldPosition();
                // Only places equal in both x and z clash, since two lines in one row share a z
                // and two in one column share an x; the small tolerance absorbs float rounding.
                EXPECT_FALSE(std::abs(a.x - b.x) < 1e-3f && std::abs(a.z - b.z) < 1e-3f) << i << " and " << j;
            }
        }
    }
}

TEST(BoardView, TheTutorialBoardDrawsItsDotsAtSixTenthsOfTheirSize) {
    MatchScene match({.width = 6, .height = 4, .tutorial = true});
    // The function has to be in place before BuildBoard runs. The scene asks for 6 x 4, but with
    // the tutorial on the board comes out 3 wide, and its 16 dots are the 4 x 4 of a 3 x 3 board.
    match.parts().isDynamicTutorialStarted = [] { return false; };
    match.board().BuildBoard();
    auto& view = match.board().node().addComponent<BoardView>();
    match.harness().advanceFrames(1);
    ASSERT_EQ(match.board().boardWidth, 3);
    ASSERT_EQ(view.pins().size(), 16u);
    for (eng::Node* pin : view.pins()) {
        EXPECT_NEAR(pin->localScale().x, 0.6f, 1e-5f);
    }
}

namespace {

constexpr PlayersSide kOne = PlayersSide::PlayerOne, kTwo = PlayersSide::PlayerTwo;

// Finds the position by comparing addresses, so the node must have a parent. The child count comes
// back when the node is not among the children, which is past any real index.
size_t IndexInParent(const eng::Node& node) {
    const eng::Node& parent = *node.parent();
    for (size_t i = 0; i < parent.childCount(); ++i) {
        if (&parent.child(i) == &node) {
            return i;
        }
    }
    return parent.childCount();
}

// A 3 x 2 board with its look, whose left box player one closes and whose right box player two closes.
struct ClosedBoard {
    MatchScene match{{.width = 3, .height = 2}};
    BoardView* view = nullptr;

    ClosedBoard() {
        // Set before the match starts: it creates nothing and returns 0, so closing a box below
        // brings no character into the scene.
        match.parts().instantiateCharacter = [](PlayersSide, int, eng::Vec3, XY) { return 0.0f; };
        view = &match.board().node().addComponent<BoardView>();
        match.StartMatch(kOne);
        for (LineSide side : {LineSide::Top, LineSide::Left, LineSide::Bottom, LineSide::Right}) {
            match.board().FillAndUpdateBoxSide(XY(0, 0), side, kOne);
        }
        // Three sides leave the right box open. The fourth is then drawn through its neighbour, as
        // the Right side of (1, 0), which also makes it the latest line. The middle box ends up
        // with its Left and Right drawn and stays open.
        for (LineSide side : {LineSide::Top, LineSide::Right, LineSide::Bottom}) {
            match.board().FillAndUpdateBoxSide(XY(2, 0), side, kTwo);
        }
        match.board().FillAndUpdateBoxSide(XY(1, 0), LineSide::Right, kTwo);  // shown as (2, 0)'s Left
        match.harness().advanceFrames(1);
    }
    // DisplayedLineView resolves a shared side to the view that shows it, so a test may name an
    // inner line from either of its boxes.
    LineView& Shown(XY xy, LineSide side) { return *view->DisplayedLineView(xy, side); }
};

}  // namespace

TEST(BoardView, PlayerTwosLinesAreDashedAndPlayerOnesSolidWhateverTheirColour) {
    ClosedBoard b;
    struct Case {
        XY xy;
        LineSide side;
        const char* mesh;
        const char* shadow;
    };
    const Case cases[] = {
        {{0, 0}, LineSide::Top, "Board/line", "Board/line_shadow"},
        {{0, 0}, LineSide::Right, "Board/line", "Board/line_shadow"},  // an inner line, drawn by (1, 0)
        {{2, 0}, LineSide::Bottom, "Board/line_dashed", "Board/line_shadow_dashed"},
        {{2, 0}, LineSide::Left, "Board/line_dashed", "Board/line_shadow_dashed"},  // the latest line
    };
    for (const Case& c : cases) {
        LineView& line = b.Shown(c.xy, c.side);
        EXPECT_TRUE(line.meshRenderer->enabled()) << c.xy.x << " " << static_cast<int>(c.side);
        EXPECT_EQ(line.meshRenderer->picture, c.mesh) << c.xy.x << " " << static_cast<int>(c.side);
        EXPECT_EQ(line.shadowMeshRenderer->picture, c.shadow) << c.xy.x << " " << static_cast<int>(c.side);
    }
    // A line not drawn yet that blinks as a hint wears the plain picture.
    LineView& free = b.Shown(XY(1, 1), LineSide::Bottom);
    free.HighLight();
    // The blink is looked at 0.6 seconds in, when the line is expected to be showing.
    b.match.harness().advance(0.6);
    EXPECT_TRUE(free.meshRenderer->enabled());
    EXPECT_EQ(free.meshRenderer->picture, "Board/line");
}

TEST(BoardView, EachSidesClosedBoxesCarryTheirOwnMarkOverTheirColourAndOpenBoxesNone) {
    ClosedBoard b;
    struct Case {
        XY xy;
        bool closed;
        // Compared only for closed boxes, as is closer; in the open cases both are fillers.
        const char* mark;
        PlayersSide closer;
    };
    const Case cases[] = {
        {{0, 0}, true, "Board/box_mark_PlayerOne", kOne},
        {{2, 0}, true, "Board/box_mark_PlayerTwo", kTwo},
        {{1, 0}, false, "", kOne},
        {{1, 1}, false, "", kOne},
    };
    for (const Case& c : cases) {
        BoxView& box = *b.view->GetBoxView(c.xy);
        EXPECT_EQ(box.closedShown(), c.closed) << c.xy.x << "," << c.xy.y;
        EXPECT_EQ(box.closedFill->enabled(), c.closed) << c.xy.x << "," << c.xy.y;
        EXPECT_EQ(box.closedMark->enabled(), c.closed) << c.xy.x << "," << c.xy.y;
        // White leaves the tile's picture untinted; the closer's colour sits in closedFill, at
        // half alpha so that the tile shows through.
        EXPECT_EQ(box.mainBody->color, eng::Color::white()) << "the arena's tile shows as it is";
        if (c.closed) {
            EXPECT_EQ(box.closedMark->picture, c.mark) << c.xy.x << "," << c.xy.y;
            EXPECT_EQ(box.closedFill->color, b.match.gameplay().GetPlayerColor(c.closer).withAlpha(0.5f));
        }
    }
    // The mark lies over the closer's colour: same drawing order, later in the tree.
    BoxView& one = *b.view->GetBoxView(XY(0, 0));
    EXPECT_EQ(one.closedMark->sortingOrder, one.closedFill->sortingOrder);
    EXPECT_GT(IndexInParent(one.closedMark->node()), IndexInParent(one.closedFill->node()));
    // From bottom to top: the tile, then fill and mark, then the highlighter, so a highlight stays
    // visible on a closed box.
    EXPECT_GT(one.closedFill->sortingOrder, one.mainBody->sortingOrder);
    EXPECT_LT(one.closedFill->sortingOrder, one.highlighter->sortingOrder);
}

}  // namespace dc::test
