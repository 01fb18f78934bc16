// The exact endgame search against a plain exhaustive minimax on small boards, at every position of
// the last 12 lines of seeded games.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/EndgameSolver.h"
#include "board/ExpertPlayer.h"
#include "platform/core/Random.h"

namespace {

// Every line at every position, no pruning; positions remembered by their drawn lines.
class Exhaustive {
public:
    int Value(const LineBoard& board) {
        // With no line left neither side can gain, so the recursion ends at 0.
        if (board.FreeLines() == 0) {
            return 0;
        }
        // One bit per line, so boards of up to 64 lines fit; 4 x 3 has 4 * 4 + 5 * 3 = 31. The
        // side to move need not be in the key because values are always relative to it. The
        // board's size isn't in it either, so one instance must stay with one size.
        uint64_t key = 0;
        for (int line = 0; line < board.LineCount(); ++line) {
            key |= board.IsDrawn(line) ? uint64_t{1} << line : 0;
        }
        if (auto it = known_.find(key); it != known_.end()) {
            return it->second;
        }
        // Lower than any value a board this small can have; at least one line is free here, so it
        // is always replaced.
        int best = -1000;
        for (int line = 0; line < board.LineCount(); ++line) {
            if (!board.IsDrawn(line)) {
                best = std::max(best, ValueOf(board, line));
            }
        }
        known_.emplace(key, best);
        return best;
    }
    // The value of drawing `line` for the side that draws it.
    int ValueOf(const LineBoard& board, int line) {
        // Works on a copy, so the caller can try its other lines from the same position.
        LineBoard after = board;
        int closed = after.Draw(line);
        // Closing a box keeps the turn, so the rest counts for the same side; otherwise the other
        // side moves and the sign flips. Closing 2 with a rest worth -1 gives 1; closing none with
        // a rest worth 3 gives -3.
        return closed > 0 ? closed + Value(after) : -Value(after);
    }

private:
    std::unordered_map<uint64_t, int> known_;
};

// The positions of the last `tail` lines of a seeded game: random lines, or the Expert's chain play.
std::vector<LineBoard> GameTail(int width, int height, uint64_t seed, bool chainPlay, int tail) {
    eng::Random::Seed(seed);
    // Zero limits leave the exact endgame out, so these positions come from chain play alone.
    ExpertPlayer chains(ExpertPlayer::Limits{0, 0});
    LineBoard board(width, height);
    std::vector<LineBoard> positions;
    while (board.FreeLines() > 0) {
        // Stored before the line is drawn: a tail of 12 yields the positions with 12 down to 1
        // free lines, never the full board.
        if (board.FreeLines() <= tail) {
            positions.push_back(board);
        }
        int line = -1;
        if (chainPlay) {
            line = chains.ChooseLine(board);
        } else {
            std::vector<int> free;
            for (int l = 0; l < board.LineCount(); ++l) {
                if (!board.IsDrawn(l)) {
                    free.push_back(l);
                }
            }
            // The index relies on Range leaving out its upper end.
            line = free[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(free.size())))];
        }
        board.Draw(line);
    }
    return positions;
}

// The position of a seeded game `tail` lines before its end.
LineBoard TailStart(int width, int height, uint64_t seed, bool chainPlay, int tail) {
    // The first stored position is the earliest one. `tail` must be at least 1, or there is no
    // front to take.
    return GameTail(width, height, seed, chainPlay, tail).front();
}

struct SizeCase {
    int width;
    int height;
};

class EndgameSolverTest : public ::testing::TestWithParam<SizeCase> {
protected:
    // The solver's value and line against the reference on one position.
    void ExpectSolvedLike(EndgameSolver& solver, Exhaustive& reference, const LineBoard& board,
                          const std::string& where) {
        // The budget is this large so that running out of nodes doesn't decide the result.
        EndgameSolver::Result result = solver.Solve(board, 1'000'000'000);
        const int expected = reference.Value(board);
        ASSERT_TRUE(result.solved) << where;
        ASSERT_EQ(result.value, expected) << where << ", " << board.FreeLines() << " lines free";
        if (board.FreeLines() > 0) {
            ASSERT_FALSE(board.IsDrawn(result.line)) << where;
            // Several lines can be equally good, so the chosen one is judged by its value, not
            // against one particular line.
            ASSERT_EQ(reference.ValueOf(board, result.line), expected) << where;
        }
    }
};

TEST_P(EndgameSolverTest, ValueAndLineMatchAnExhaustiveMinimaxInTheLastTwelveLinesOfSeededGames) {
    const SizeCase size = GetParam();
    // One solver serves all games, so anything it wrongly carried over from an earlier solve would
    // show up as a mismatch.
    EndgameSolver solver(16);
    int positions = 0;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        for (bool chainPlay : {false, true}) {
            Exhaustive reference;
            for (const LineBoard& board : GameTail(size.width, size.height, seed, chainPlay, 12)) {
                ExpectSolvedLike(solver, reference, board, "seed " + std::to_string(seed));
                ++positions;
            }
        }
    }
    // Guards against tails that came out short, which would otherwise pass with fewer comparisons.
    EXPECT_EQ(positions, 24 * 2 * 12);
}

// Every order of the last twelve lines is a legal game, so every subset of them drawn is reachable.
TEST_P(EndgameSolverTest, ValueAndLineMatchAnExhaustiveMinimaxAtEveryPositionReachableInTheLastTwelveLines) {
    const SizeCase size = GetParam();
    EndgameSolver solver(16);
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        for (bool chainPlay : {false, true}) {
            const LineBoard start = TailStart(size.width, size.height, seed, chainPlay, 12);
            std::vector<int> free;
            for (int line = 0; line < start.LineCount(); ++line) {
                if (!start.IsDrawn(line)) {
                    free.push_back(line);
                }
            }
            ASSERT_EQ(free.size(), 12u);
            Exhaustive reference;
            // Bit i stands for free[i]: subset 5 draws free[0] and free[2]. Subset 0 is the start
            // itself and 4095 the full board.
            for (int subset = 0; subset < (1 << 12); ++subset) {
                LineBoard board = start;
                for (int i = 0; i < 12; ++i) {
                    if (subset & (1 << i)) {
                        board.Draw(free[static_cast<size_t>(i)]);
                    }
                }
                ExpectSolvedLike(solver, reference, board,
                                 "seed " + std::to_string(seed) + ", subset " + std::to_string(subset));
                // A failed ASSERT only leaves the helper, so the loop has to stop here itself.
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SmallBoards, EndgameSolverTest,
                         ::testing::Values(SizeCase{3, 3}, SizeCase{4, 3}, SizeCase{3, 4}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(EndgameSolver, GivesUpPastItsNodeBudgetOrWithMoreLinesThanItsLineSets) {
    EndgameSolver solver(12);
    LineBoard open(3, 3);
    EndgameSolver::Result budgeted = solver.Solve(open, 1000);
    EXPECT_FALSE(budgeted.solved);
    EXPECT_GT(budgeted.nodes, 1000);

    // The budget is ample here, so it is the number of lines that makes the solver give up.
    LineBoard large(9, 7);  // 142 free lines
    EXPECT_FALSE(solver.Solve(large, 1'000'000'000).solved);
}

TEST(EndgameSolver, AFullBoardIsWorthNothingAndNamesNoLine) {
    LineBoard board(3, 3);
    for (int line = 0; line < board.LineCount(); ++line) {
        board.Draw(line);
    }
    EndgameSolver solver(12);
    // A budget of 10 is enough, since there is nothing to search.
    EndgameSolver::Result result = solver.Solve(board, 10);
    EXPECT_TRUE(result.solved);
    EXPECT_EQ(result.value, 0);
    EXPECT_EQ(result.line, -1);
}

}  // namespace
