// The referee of a match between two players: turns, extra turns, legal lines, the timed-out line and
// the result, on small boards whose lines are easy to name.
#include <gtest/gtest.h>

#include <set>

#include "board/FriendMatchReferee.h"

namespace {

using Verdict = FriendMatchReferee::Verdict;

// On a 1 x 1 board: top 0, bottom 1, left 2, right 3.
struct PlayCase {
    const char* what;
    // Every play listed here has to be applied, or the ASSERT in the test ends the case before its
    // own verdict is checked, so the seats must follow the real turn order.
    std::vector<std::pair<int, int>> before;  // (seat, line) applied first
    int seat;
    int line;
    Verdict verdict;
    int turnAfter;
};

class FriendMatchRefereeTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(FriendMatchRefereeTest, AppliesOrRefusesTheLine) {
    const PlayCase& c = GetParam();
    FriendMatchReferee referee(1, 7, 1, 1);
    for (auto [seat, line] : c.before)
        ASSERT_EQ(referee.Play(seat, line), Verdict::Applied) << c.what;
    const int movesBefore = referee.MoveCount();
    EXPECT_EQ(referee.Play(c.seat, c.line), c.verdict) << c.what;
    EXPECT_EQ(referee.Turn(), c.turnAfter) << c.what;
    EXPECT_EQ(referee.MoveCount(), movesBefore + (c.verdict == Verdict::Applied ? 1 : 0)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FriendMatchRefereeTest,
    ::testing::Values(
        PlayCase{"a free line passes the turn", {}, 1, 0, Verdict::Applied, 2},
        PlayCase{"the other seat cannot move first", {}, 2, 0, Verdict::NotYourTurn, 1},
        PlayCase{"a drawn line is refused", {{1, 0}}, 2, 0, Verdict::IllegalLine, 2},
        PlayCase{"a line below the board is refused", {}, 1, -1, Verdict::IllegalLine, 1},
        PlayCase{"a line past the board is refused", {}, 1, 4, Verdict::IllegalLine, 1},
        PlayCase{"the seat that moved cannot move again", {{1, 0}}, 1, 1, Verdict::NotYourTurn, 2},
        PlayCase{"closing the box keeps the turn", {{1, 0}, {2, 1}, {1, 2}}, 2, 3, Verdict::Applied, 2},
        PlayCase{
            "nothing is played on a full board", {{1, 0}, {2, 1}, {1, 2}, {2, 3}}, 2, 0, Verdict::Over, 2}));

TEST(FriendMatchReferee, ALineClosingTwoBoxesCountsBothAndKeepsTheTurn) {
    // 2 x 1: top 0 1, bottom 2 3, verticals 4 5 6; line 5 is shared.
    FriendMatchReferee referee(2, 3, 2, 1);
    // The left box has sides 0, 2, 4 and 5, the right box 1, 3, 5 and 6. These six plays leave
    // both boxes with three sides, so nothing closes, the turn alternates and comes back to seat
    // 2.
    for (auto [seat, line] : std::vector<std::pair<int, int>>{{2, 0}, {1, 1}, {2, 2}, {1, 3}, {2, 4}, {1, 6}})
        ASSERT_EQ(referee.Play(seat, line), Verdict::Applied);
    ASSERT_EQ(referee.Turn(), 2);
    EXPECT_EQ(referee.Play(2, 5), Verdict::Applied);
    EXPECT_EQ(referee.Boxes(2), 2);
    EXPECT_EQ(referee.Boxes(1), 0);
    EXPECT_TRUE(referee.Over());
    EXPECT_EQ(referee.Winner(), 2);
}

// Each seat closes one of the two boxes of a 2 x 1 board.
int TieWinner(uint32_t seed) {
    FriendMatchReferee referee(1, seed, 2, 1);
    for (auto [seat, line] :
         std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {1, 2}, {2, 4}, {1, 5}, {1, 3}, {2, 6}})
        EXPECT_EQ(referee.Play(seat, line), Verdict::Applied);
    EXPECT_TRUE(referee.Over());
    EXPECT_EQ(referee.Boxes(1), 1);
    EXPECT_EQ(referee.Boxes(2), 1);
    return referee.Winner();
}

TEST(FriendMatchReferee, EqualBoxesGoToSeatOneOnAnEvenSeedAndSeatTwoOnAnOddOne) {
    EXPECT_EQ(TieWinner(1234), 1);
    EXPECT_EQ(TieWinner(1235), 2);
}

TEST(FriendMatchReferee, TheTimedOutLineIsTheLastFreeSideOfTheLastOpenBox) {
    FriendMatchReferee referee(1, 99, 1, 1);
    ASSERT_EQ(referee.Play(1, 0), Verdict::Applied);
    ASSERT_EQ(referee.Play(2, 3), Verdict::Applied);
    ASSERT_EQ(referee.Play(1, 2), Verdict::Applied);
    EXPECT_EQ(referee.TimedOutLine(), 1);
    ASSERT_EQ(referee.Play(2, 1, true), Verdict::Applied);
    EXPECT_TRUE(referee.Moves().back().timedOut);
    // Once the board is full there is no line to name, and the answer is -1.
    EXPECT_EQ(referee.TimedOutLine(), -1);
}

TEST(FriendMatchReferee, TheTimedOutLineIsFreeAndTheSameOnEveryServerForTheSameSeedAndMove) {
    // The last seed is above 2147483647, so it would turn negative in a signed 32-bit int.
    for (uint32_t seed : {1u, 2u, 77u, 4000000000u}) {
        FriendMatchReferee one(1, seed);
        FriendMatchReferee other(1, seed);
        while (!one.Over()) {
            const int line = one.TimedOutLine();
            ASSERT_EQ(line, other.TimedOutLine());
            ASSERT_FALSE(one.Board().IsDrawn(line));
            // The seat comes from Turn() because closing a box keeps the turn, so the seats do not
            // simply alternate.
            ASSERT_EQ(one.Play(one.Turn(), line, true), Verdict::Applied);
            ASSERT_EQ(other.Play(other.Turn(), line, true), Verdict::Applied);
        }
        EXPECT_EQ(one.MoveCount(), one.Board().LineCount());
        EXPECT_EQ(one.Boxes(1) + one.Boxes(2), one.Board().BoxCount());
    }
}

TEST(FriendMatchReferee, TimedOutLinesSpreadOverTheBoardAcrossSeeds) {
    std::set<int> firstLines;
    for (uint32_t seed = 0; seed < 200; ++seed)
        firstLines.insert(FriendMatchReferee(1, seed).TimedOutLine());
    EXPECT_GT(firstLines.size(), 30u);  // of 58: a fixed or badly mapped draw would give few
}

TEST(FriendMatchReferee, TheMainBoardHasFiftyEightLinesAndTheChosenSeatStarts) {
    FriendMatchReferee referee(2, 5);
    // 58 is the count of a 6 x 4 board: 6 x 5 lines one way and 4 x 7 the other, 30 + 28.
    EXPECT_EQ(referee.Board().LineCount(), 58);
    EXPECT_EQ(referee.Turn(), 2);
    EXPECT_EQ(referee.First(), 2);
}

}  // namespace
