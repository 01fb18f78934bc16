// The tutorial's 18 scripted lines played through the real board rules and turn order: every line is
// legal for its owner when it comes, and the boxes close where the explanations say they do.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "scenes/TutorialObjects.h"
#include "support/MatchScene.h"

namespace dc::test {
namespace {

struct Close {
    PlayersSide closer;
    XY box;
};

// Line 4 closes the box the tutorial shows as the first ground, the first soldier's text comes with
// line 5; the second soldier's text comes with line 15 after line 14 closed its box, and the third
// soldier's text stands while line 17 closes (0, 0). The opponent closes one box of its own.
const std::map<int, Close> kCloses{{4, {PlayersSide::PlayerOne, {1, 1}}},
                                   {10, {PlayersSide::PlayerTwo, {2, 2}}},
                                   {14, {PlayersSide::PlayerOne, {0, 1}}},
                                   {17, {PlayersSide::PlayerOne, {0, 0}}}};

std::set<std::pair<int, int>> ClosedBoxes(BoardManager& board) {
    std::set<std::pair<int, int>> closed;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (board.boardMatrix.At(x, y) == 4)
                closed.insert({x, y});
    return closed;
}

}  // namespace

TEST(TutorialObjects, TheScriptPlaysThroughTheBoardRulesWithEachLineOnItsOwnersTurn) {
    const std::vector<StaticBoardFilling> script = TutorialObjects::Script();
    ASSERT_EQ(static_cast<int>(script.size()), TutorialManager::kScriptLength);

    MatchScene match({.width = 3, .height = 3, .seed = 5, .tutorial = false});
    // The computer must not play its own lines here: the script plays for both sides.
    match.ai().AIReactiinMinimumDelay_NormalMode = match.ai().AIReactiinMaximumDelay_NormalMode = 1e6f;
    match.StartMatch(PlayersSide::PlayerOne);
    BoardManager& board = match.board();
    GameplayManager& g = match.gameplay();

    std::set<std::pair<int, int>> closedBefore;
    for (int step = 0; step < TutorialManager::kScriptLength; ++step) {
        const StaticBoardFilling& line = script[static_cast<size_t>(step)];
        ASSERT_TRUE(match.harness().advanceUntil([&] { return g.gameState == GameState::BoardPlay; }, 1.0));
        ASSERT_EQ(g.GetCurrentPlayerSide(), line.owner)
            << "line " << step << " comes on the other side's turn";
        ASSERT_FALSE(board.GetBox(line.coord)->IsSideFilledPhysically(line.lineSide))
            << "line " << step << " is drawn already";
        const int linesBefore = g.stats.lines;
        match.Play(line.coord.x, line.coord.y, line.lineSide, line.owner);
        ASSERT_EQ(g.stats.lines, linesBefore + 1) << "the board refused line " << step;

        const std::set<std::pair<int, int>> closed = ClosedBoxes(board);
        std::set<std::pair<int, int>> fresh;
        for (const auto& box : closed)
            if (!closedBefore.count(box))
                fresh.insert(box);
        closedBefore = closed;
        auto expected = kCloses.find(step);
        if (expected == kCloses.end()) {
            EXPECT_TRUE(fresh.empty()) << "line " << step << " closes a box the texts do not announce";
            continue;
        }
        ASSERT_EQ(fresh.size(), 1u) << "line " << step;
        const XY box = expected->second.box;
        EXPECT_EQ(*fresh.begin(), std::make_pair(box.x, box.y)) << "line " << step;
        EXPECT_EQ(line.owner, expected->second.closer) << "line " << step;
    }
    ASSERT_TRUE(match.harness().advanceUntil([&] { return g.gameState == GameState::BoardPlay; }, 1.0));
    EXPECT_EQ(g.GetCurrentPlayerSide(), PlayersSide::PlayerOne)
        << "the free game starts with the player's prize";
    EXPECT_FALSE(board.IsCompletelyFilled()) << "six of the 24 lines are left for the free game";
}

TEST(TutorialObjects, TheLinesTheHintsNameBelongToTheBoxesThePlayerClosesInTheScript) {
    // The lines the tutorial stops hinting after the first soldier, and after the third.
    const std::vector<std::pair<XY, LineSide>> firstSoldier{{{1, 1}, LineSide::Top},
                                                            {{2, 1}, LineSide::Left}};
    const std::vector<std::pair<XY, LineSide>> thirdSoldier{
        {{0, 0}, LineSide::Left}, {{0, 0}, LineSide::Top}, {{0, 1}, LineSide::Top}, {{1, 0}, LineSide::Left}};
    const std::vector<StaticBoardFilling> script = TutorialObjects::Script();
    auto playedBy = [&](std::pair<XY, LineSide> line, int from, int to) {
        for (int step = from; step <= to; ++step) {
            const StaticBoardFilling& s = script[static_cast<size_t>(step)];
            if (s.coord == line.first && s.lineSide == line.second)
                return s.owner;
        }
        ADD_FAILURE() << "(" << line.first.x << ", " << line.first.y << ") side "
                      << static_cast<int>(line.second) << " is not scripted in lines " << from << " to "
                      << to;
        return PlayersSide::PlayerTwo;
    };
    for (const auto& line : firstSoldier)
        EXPECT_EQ(playedBy(line, 0, 4), PlayersSide::PlayerOne) << "a hinted line of the first soldier's box";
    int playersLines = 0;
    for (const auto& line : thirdSoldier)
        playersLines += playedBy(line, 6, 17) == PlayersSide::PlayerOne ? 1 : 0;
    EXPECT_GE(playersLines, 3) << "most sides of the third soldier's box are the player's hinted lines";
}

}  // namespace dc::test
