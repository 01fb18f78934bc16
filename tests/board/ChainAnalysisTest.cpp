// Chains and loops: the pieces a board falls into, what the side that must open them gets, and the
// runs of boxes that can be taken now.
#include <gtest/gtest.h>

#include <vector>

#include "board/ChainAnalysis.h"

namespace {

using L = LineSide;

LineBoard Board(int width, int height, const std::vector<std::pair<XY, LineSide>>& lines) {
    LineBoard board(width, height);
    for (const auto& [box, side] : lines) {
        int line = board.LineOf(box, side);
        if (!board.IsDrawn(line)) {
            board.Draw(line);
        }
    }
    return board;
}

// 4 x 2 with every horizontal line drawn: two chains of four.
LineBoard TwoChainsOfFour() {
    std::vector<std::pair<XY, LineSide>> lines;
    for (int x = 0; x < 4; ++x) {
        lines.push_back({XY(x, 0), L::Top});
        lines.push_back({XY(x, 0), L::Bottom});
        lines.push_back({XY(x, 1), L::Bottom});
    }
    return Board(4, 2, lines);
}

// 2 x 2 with the outer edge drawn: one loop of four.
LineBoard LoopOfFour() {
    return Board(2, 2,
                 {{XY(0, 0), L::Top},
                  {XY(1, 0), L::Top},
                  {XY(0, 0), L::Left},
                  {XY(0, 1), L::Left},
                  {XY(1, 0), L::Right},
                  {XY(1, 1), L::Right},
                  {XY(0, 1), L::Bottom},
                  {XY(1, 1), L::Bottom}});
}

TEST(ChainAnalysis, TheOpenerValueOfChainsAndLoopsIsWhatBothSidesGetWhenTheyPlayThemWell) {
    struct Case {
        std::vector<int> chains, loops;
        int value;
    };
    const std::vector<Case> cases{
        {{}, {}, 0},      {{1}, {}, -1},
        {{3}, {}, -3},    {{3, 3}, {}, -2},  // the taker keeps control: 1 + 3 against 2
        {{1, 3}, {}, 2},  // the single box goes first and the other side must open the chain
        {{4, 4}, {}, -4}, {{}, {4}, -4},
        {{3}, {4}, -1},  // open the loop: keeping control there costs the taker more than it wins
    };
    ChainAnalysis analysis;
    for (const Case& c : cases) {
        EXPECT_EQ(analysis.OpenerValue(ChainAnalysis::Pieces{c.chains, c.loops}), c.value)
            << c.chains.size() << " chains, " << c.loops.size() << " loops";
    }
}

TEST(ChainAnalysis, ABoardPastItsSafeLinesFallsIntoItsChainsAndLoops) {
    ChainAnalysis::Pieces chains = ChainAnalysis::Decompose(TwoChainsOfFour());
    EXPECT_EQ(chains.chains, (std::vector<int>{4, 4}));
    EXPECT_TRUE(chains.loops.empty());
    ChainAnalysis::Pieces loop = ChainAnalysis::Decompose(LoopOfFour());
    EXPECT_TRUE(loop.chains.empty());
    EXPECT_EQ(loop.loops, (std::vector<int>{4}));
}

TEST(ChainAnalysis, AnOpenedChainIsOneRunToTheEdgeAndAnOpenedLoopOneRunBetweenTwoBoxesToTake) {
    LineBoard chain = TwoChainsOfFour();
    chain.Draw(chain.LineOf(XY(0, 0), L::Left));
    std::vector<ChainAnalysis::Run> runs = ChainAnalysis::Runs(chain);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].boxes.size(), 4u);
    EXPECT_TRUE(runs[0].toEdge);
    EXPECT_EQ(runs[0].lines.front(), chain.LineOf(XY(0, 0), L::Right));
    EXPECT_EQ(runs[0].lines.back(), chain.LineOf(XY(3, 0), L::Right));

    LineBoard loop = LoopOfFour();
    loop.Draw(loop.LineOf(XY(0, 0), L::Right));
    runs = ChainAnalysis::Runs(loop);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].boxes.size(), 4u);
    EXPECT_TRUE(runs[0].loop);
}

TEST(ChainAnalysis, TheTakerKeepsControlOfAnOpenedChainWhenAnotherLongChainRemains) {
    LineBoard board = TwoChainsOfFour();
    board.Draw(board.LineOf(XY(0, 0), L::Left));
    ChainAnalysis analysis;
    ChainAnalysis::CaptureChoice choice = analysis.ChooseCaptures(board);
    EXPECT_TRUE(choice.decline);
    EXPECT_EQ(choice.value, 4);  // 2 taken, 2 given, then all 4 of the other chain
    EXPECT_EQ(ChainAnalysis::LineFor(choice), board.LineOf(XY(0, 0), L::Right));

    // The last chain: take everything.
    LineBoard last = Board(4, 1,
                           {{XY(0, 0), L::Top},
                            {XY(1, 0), L::Top},
                            {XY(2, 0), L::Top},
                            {XY(3, 0), L::Top},
                            {XY(0, 0), L::Bottom},
                            {XY(1, 0), L::Bottom},
                            {XY(2, 0), L::Bottom},
                            {XY(3, 0), L::Bottom},
                            {XY(0, 0), L::Left}});
    ChainAnalysis::CaptureChoice all = analysis.ChooseCaptures(last);
    EXPECT_FALSE(all.decline);
    EXPECT_EQ(all.value, 4);
}

}  // namespace
