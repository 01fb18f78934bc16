// The Expert opponent: free boxes, no third side while a safe line remains, keeping control of a long
// chain, the hard-hearted handout, never losing what its solver wins, and the same game for a seed.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "board/EndgameSolver.h"
#include "board/ExpertPlayer.h"
#include "platform/core/Random.h"

namespace {

constexpr ExpertPlayer::Limits kChainPlayOnly{0, 0};

struct Drawn {
    int x, y;
    LineSide side;
};

LineBoard Board(int width, int height, const std::vector<Drawn>& lines) {
    LineBoard board(width, height);
    for (const Drawn& d : lines) {
        int line = board.LineOf(XY(d.x, d.y), d.side);
        if (!board.IsDrawn(line)) {
            board.Draw(line);
        }
    }
    return board;
}

bool HasCapture(const LineBoard& board) {
    for (int box = 0; box < board.BoxCount(); ++box) {
        if (board.Count(box) == 3) {
            return true;
        }
    }
    return false;
}

// A box with three sides whose taking offers nothing: its last line's other box has not two sides.
bool HasFreeBox(const LineBoard& board) {
    for (int box = 0; box < board.BoxCount(); ++box) {
        if (board.Count(box) == 3) {
            int across = board.Across(board.LastFreeLine(box), box);
            if (across == LineBoard::kNoBox || board.Count(across) != 2) {
                return true;
            }
        }
    }
    return false;
}

bool HasSafeLine(const LineBoard& board) {
    for (int line = 0; line < board.LineCount(); ++line) {
        if (!board.IsDrawn(line) && board.IsSafe(line)) {
            return true;
        }
    }
    return false;
}

int RandomFreeLine(const LineBoard& board) {
    std::vector<int> free;
    for (int line = 0; line < board.LineCount(); ++line) {
        if (!board.IsDrawn(line)) {
            free.push_back(line);
        }
    }
    return free[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(free.size())))];
}

using L = LineSide;

// Two rows of four boxes with every horizontal line drawn: two chains of four.
std::vector<Drawn> TwoChainsOfFour() {
    std::vector<Drawn> lines;
    for (int x = 0; x < 4; ++x) {
        lines.push_back({x, 0, L::Top});
        lines.push_back({x, 0, L::Bottom});
        lines.push_back({x, 1, L::Bottom});
    }
    return lines;
}

// 2 x 3: a chain of two in the top row and a chain of four bending through the two lower rows.
std::vector<Drawn> ChainsOfTwoAndFour() {
    return {{0, 0, L::Top},   {1, 0, L::Top},    {0, 0, L::Bottom}, {1, 0, L::Bottom}, {1, 1, L::Right},
            {1, 2, L::Right}, {0, 2, L::Bottom}, {1, 2, L::Bottom}, {0, 1, L::Bottom}};
}

struct Fixture {
    std::string name;
    int width, height;
    std::vector<Drawn> drawn;
    Drawn expected;
};

class ExpertPlayerFixtures : public ::testing::TestWithParam<Fixture> {};

TEST_P(ExpertPlayerFixtures, PlaysTheLineAStrongPlayerPlaysInChainPlayAndInTheExactEndgame) {
    const Fixture& f = GetParam();
    LineBoard board = Board(f.width, f.height, f.drawn);
    const int expected = board.LineOf(XY(f.expected.x, f.expected.y), f.expected.side);
    for (ExpertPlayer::Limits limits : {kChainPlayOnly, ExpertPlayer::LimitsFor(f.width, f.height)}) {
        eng::Random::Seed(5);
        ExpertPlayer expert(limits);
        EXPECT_EQ(expert.ChooseLine(board), expected) << f.name << " with exact lines " << limits.exactLines;
    }
}

std::vector<Drawn> With(std::vector<Drawn> lines, std::vector<Drawn> more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    SmallBoards, ExpertPlayerFixtures,
    ::testing::Values(
        // (0, 0) has three sides and taking it gives (0, 1) only its second.
        Fixture{
            "takes a free box", 3, 3, {{0, 0, L::Top}, {0, 0, L::Left}, {0, 0, L::Right}}, {0, 0, L::Bottom}},
        Fixture{"takes a free box in the middle",
                3,
                3,
                {{1, 1, L::Top}, {1, 1, L::Left}, {1, 1, L::Bottom}, {0, 0, L::Top}},
                {1, 1, L::Right}},
        // The top chain opened at its left end: take two, then keep control with the far line.
        Fixture{"takes the first box of an opened chain of four",
                4,
                2,
                With(TwoChainsOfFour(), {{0, 0, L::Left}}),
                {0, 0, L::Right}},
        Fixture{"declines the last two boxes when another long chain remains",
                4,
                2,
                With(TwoChainsOfFour(), {{0, 0, L::Left}, {0, 0, L::Right}, {1, 0, L::Right}}),
                {3, 0, L::Right}},
        // The two-chain goes first, by its middle line, so the other side cannot decline it.
        Fixture{"opens a chain of two with a hard-hearted handout",
                2,
                3,
                ChainsOfTwoAndFour(),
                {0, 0, L::Right}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

struct SizeCase {
    int width, height;
};

class ExpertPlayerSizes : public ::testing::TestWithParam<SizeCase> {};

// Seeded games of random lines; at every position where the Expert is past its exact endgame's reach.
TEST_P(ExpertPlayerSizes, NeverGivesAThirdSideWhileASafeLineRemainsAndTakesAFreeBox) {
    const SizeCase size = GetParam();
    const ExpertPlayer::Limits limits = ExpertPlayer::LimitsFor(size.width, size.height);
    int checked = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        eng::Random::Seed(seed);
        ExpertPlayer expert(limits);
        LineBoard board(size.width, size.height);
        while (board.FreeLines() > limits.exactLines) {
            const bool safeExists = HasSafeLine(board) && !HasCapture(board);
            const int line = expert.ChooseLine(board);
            ASSERT_FALSE(board.IsDrawn(line));
            if (safeExists) {
                ASSERT_TRUE(board.IsSafe(line)) << "seed " << seed;
                ++checked;
            }
            if (HasFreeBox(board)) {
                ASSERT_GT(board.WouldClose(line), 0) << "seed " << seed;
            }
            // The other side plays at random, which hands out boxes.
            LineBoard after = board;
            after.Draw(line);
            board = after;
            if (board.FreeLines() > limits.exactLines && eng::Random::Range(0, 2) == 0) {
                board.Draw(RandomFreeLine(board));
            }
        }
    }
    EXPECT_GT(checked, 6);
}

INSTANTIATE_TEST_SUITE_P(EverySizeShape, ExpertPlayerSizes,
                         ::testing::Values(SizeCase{4, 3}, SizeCase{5, 5}, SizeCase{9, 7}, SizeCase{7, 9},
                                           SizeCase{6, 3}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// From positions of seeded games where the exact endgame has started, the Expert plays on against
// random lines and against its own chain play: it ends at least as well as its solver said.
TEST(ExpertPlayer, NeverEndsBelowItsSolversValueOnceTheExactEndgameStarts) {
    const int width = 5, height = 5;
    const ExpertPlayer::Limits limits = ExpertPlayer::LimitsFor(width, height);
    EndgameSolver solver;
    int won = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        eng::Random::Seed(seed);
        ExpertPlayer chains(kChainPlayOnly);
        // Chain play until the Expert's first solve within its budget: the exact endgame starts there.
        LineBoard board(width, height);
        EndgameSolver::Result start;
        while (!start.solved) {
            board.Draw(chains.ChooseLine(board));
            if (board.FreeLines() <= limits.exactLines) {
                start = solver.Solve(board, limits.nodeBudget);
            }
        }
        ASSERT_GE(board.FreeLines(), 24) << "seed " << seed;
        ExpertPlayer expert(limits);
        bool expertToMove = true;
        int net = 0;  // the Expert's boxes minus the other side's, from here on
        while (board.FreeLines() > 0) {
            int line = expertToMove ? expert.ChooseLine(board)
                                    : (seed % 2 == 0 ? RandomFreeLine(board) : chains.ChooseLine(board));
            ASSERT_TRUE(!expertToMove || expert.LastWasExact()) << "seed " << seed;
            int closed = board.Draw(line);
            net += expertToMove ? closed : -closed;
            expertToMove = closed > 0 ? expertToMove : !expertToMove;
        }
        EXPECT_GE(net, start.value) << "seed " << seed;
        won += start.value > 0 && net > 0 ? 1 : 0;
    }
    EXPECT_GT(won, 0);
}

TEST(ExpertPlayer, PlaysTheSameGameForTheSameSeed) {
    auto game = [](uint64_t seed) {
        eng::Random::Seed(seed);
        ExpertPlayer one, two;
        LineBoard board(5, 5);
        std::vector<int> lines;
        bool first = true;
        while (board.FreeLines() > 0) {
            int line = (first ? one : two).ChooseLine(board);
            lines.push_back(line);
            first = board.Draw(line) > 0 ? first : !first;
        }
        return lines;
    };
    std::vector<int> a = game(11);
    EXPECT_EQ(a.size(), 60u);
    EXPECT_EQ(game(11), a);
    EXPECT_NE(game(12), a);
}

}  // namespace

namespace {

TEST(ExpertPlayer, TakesTheLimitsOfEachBoardItPlaysOn) {
    ExpertPlayer expert;
    expert.ChooseLine(LineBoard(3, 3));
    EXPECT_EQ(expert.GetLimits().exactLines, ExpertPlayer::LimitsFor(3, 3).exactLines);
    expert.ChooseLine(LineBoard(9, 7));
    EXPECT_EQ(expert.GetLimits().exactLines, ExpertPlayer::LimitsFor(9, 7).exactLines);
    EXPECT_EQ(expert.GetLimits().nodeBudget, ExpertPlayer::LimitsFor(9, 7).nodeBudget);
    EXPECT_NE(ExpertPlayer::LimitsFor(3, 3).exactLines, ExpertPlayer::LimitsFor(9, 7).exactLines);

    ExpertPlayer fixed(ExpertPlayer::Limits{0, 0});
    fixed.ChooseLine(LineBoard(9, 7));
    EXPECT_EQ(fixed.GetLimits().exactLines, 0);
}

}  // namespace
