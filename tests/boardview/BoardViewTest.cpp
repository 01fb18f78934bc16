// The look of the board on the headless match controller: every line and dot once, whatever the size,
// and the smaller dots of the tutorial board.
#include <gtest/gtest.h>

#include "board/BoardManager.h"
#include "board/BoardView.h"
#include "board/LineView.h"
#include "match/GameplayManager.h"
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
        EXPECT_EQ(static_cast<int>(view.lineViews().size()), W * (H + 1) + H * (W + 1)) << W << " x " << H;
        EXPECT_EQ(static_cast<int>(view.pins().size()), (W + 1) * (H + 1)) << W << " x " << H;
        // No two shown lines share a place.
        for (size_t i = 0; i < view.lineViews().size(); ++i) {
            for (size_t j = i + 1; j < view.lineViews().size(); ++j) {
                const eng::Vec3 a = view.lineViews()[i]->node().worldPosition();
                const eng::Vec3 b = view.lineViews()[j]->node().worldPosition();
                EXPECT_FALSE(std::abs(a.x - b.x) < 1e-3f && std::abs(a.z - b.z) < 1e-3f) << i << " and " << j;
            }
        }
    }
}

TEST(BoardView, TheTutorialBoardDrawsItsDotsAtSixTenthsOfTheirSize) {
    MatchScene match({.width = 6, .height = 4, .tutorial = true});
    match.gameplay().links.isDynamicTutorialStarted = [] { return false; };
    match.board().BuildBoard();
    auto& view = match.board().node().addComponent<BoardView>();
    match.harness().advanceFrames(1);
    ASSERT_EQ(match.board().boardWidth, 3);
    ASSERT_EQ(view.pins().size(), 16u);
    for (eng::Node* pin : view.pins()) {
        EXPECT_NEAR(pin->localScale().x, 0.6f, 1e-5f);
    }
}

}  // namespace dc::test
