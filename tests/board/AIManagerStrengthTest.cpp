// The opponent strengths of a match: Easy, Medium and Hard are hardness settings, Expert plays by its
// own search through the same think delays; and every board size from 3 x 3 to 9 x 7 (and 7 x 9) plays
// to its full board with the rules, both kinds of opponent and the match controller.
#include <gtest/gtest.h>

#include <string>

#include "board/OpponentStrength.h"
#include "support/MatchScene.h"

using dc::test::MatchScene;

namespace {

constexpr PlayersSide kOne = PlayersSide::PlayerOne;
constexpr PlayersSide kTwo = PlayersSide::PlayerTwo;

// Names and strengths must convert both ways. The switch to Expert is undone by any later strength
// or hardness setting, so the order of the calls matters: the last one decides how the opponent
// plays.
TEST(AIManagerStrength, EasyMediumAndHardSetTheirHardnessAndExpertItsOwnSearch) {
    MatchScene scene;
    AIManager& ai = scene.ai();
    struct Case {
        OpponentStrength strength;
        int hardness;
        const char* name;
    };
    for (Case c : {Case{OpponentStrength::Easy, 15, "easy"}, Case{OpponentStrength::Medium, 50, "medium"},
                   Case{OpponentStrength::Hard, 85, "hard"}}) {
        ai.SetStrength(c.strength);
        EXPECT_EQ(ai.AIHardness, c.hardness);
        EXPECT_FALSE(ai.IsExpert());
        EXPECT_EQ(StrengthName(c.strength), c.name);
        EXPECT_EQ(ParseStrength(c.name), c.strength);
    }
    ai.SetStrength(OpponentStrength::Expert);
    EXPECT_TRUE(ai.IsExpert());
    // The expert keeps the same delay range as the other strengths, so its speed does not give it
    // away.
    EXPECT_EQ(ai.AIReactiinMinimumDelay, 1);
    EXPECT_EQ(ai.AIReactiinMaximumDelay, 3);
    EXPECT_EQ(ParseStrength("expert"), OpponentStrength::Expert);
    // Parsing is case-sensitive, and an unknown name gives an empty result rather than a default
    // strength.
    EXPECT_EQ(ParseStrength("Expert"), std::nullopt);
    ai.SetHardness(40);  // the bot set-up's hardness replaces the strength
    EXPECT_FALSE(ai.IsExpert());
}

// Three sides of the middle box are drawn, so its Bottom line closes it. A capture gives further
// moves, so the test checks this one box and not the total.
TEST(AIManagerStrength, TheExpertTakesTheFreeBoxThroughTheBoardAfterItsThinkDelay) {
    MatchScene scene(MatchScene::Options{3, 3, 7, false});
    scene.ai().SetStrength(OpponentStrength::Expert);
    scene.Prefill(1, 1, LineSide::Top);
    scene.Prefill(1, 1, LineSide::Left);
    scene.Prefill(1, 1, LineSide::Right);
    scene.StartMatch(kTwo);
    scene.harness().advance(0.9);
    EXPECT_EQ(scene.board().numberOfFilledBoxes, 0);  // still thinking: at least 1 s
    // Brings the wait to 3.1 s, just over the longest think delay of 3 s.
    scene.harness().advance(2.2);
    EXPECT_EQ(scene.board().boardMatrix.At(1, 1), 4);
    EXPECT_EQ(scene.board().GetBox(1, 1)->closedBy, kTwo);
}

// The line board counts each line once, while the box counts see a shared line from both sides. So
// two drawn lines leave 31 - 2 = 29 free, yet three boxes have a count of 1.
TEST(AIManagerStrength, ReadsTheDrawnSidesOfTheBoardAsNumberedLines) {
    MatchScene scene(MatchScene::Options{4, 3, 1, false});
    scene.Prefill(0, 0, LineSide::Right);  // shared with (1, 0) Left
    scene.Prefill(3, 2, LineSide::Bottom);
    LineBoard lines = AIManager::ReadLines(scene.board());
    // A board of 4 x 3 has 4 * 4 = 16 horizontal and 3 * 5 = 15 vertical lines.
    EXPECT_EQ(lines.LineCount(), 4 * 4 + 3 * 5);
    EXPECT_EQ(lines.FreeLines(), lines.LineCount() - 2);
    EXPECT_TRUE(lines.IsDrawn(lines.LineOf(XY(1, 0), LineSide::Left)));
    EXPECT_TRUE(lines.IsDrawn(lines.LineOf(XY(3, 2), LineSide::Bottom)));
    // Checks every box, so a line that was numbered wrongly would show up as a wrong count
    // somewhere.
    for (int box = 0; box < lines.BoxCount(); ++box) {
        EXPECT_EQ(lines.Count(box), scene.board().boardMatrix.At(lines.BoxXY(box)));
    }
}

struct SizeCase {
    int width, height;
};

// Needs no shared set-up, as each test builds a scene of its own size.
class EveryBoardSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(EveryBoardSize, AMatchOfTheExpertAgainstTheHardOpponentFillsTheWholeBoard) {
    const SizeCase size = GetParam();
    MatchScene scene(MatchScene::Options{size.width, size.height, 3, false});
    GameplayManager& gameplay = scene.gameplay();
    // The scene's own opponent plays PlayerTwo, so PlayerOne gets a second AIManager on a node of
    // its own.
    eng::Node& seat = scene.harness().root().createChild("PlayerOneSeat");
    AIManager& hard = seat.addComponent<AIManager>(kOne);
    hard.SetStrength(OpponentStrength::Hard);
    scene.ai().SetStrength(OpponentStrength::Expert);
    scene.StartMatch(kTwo);
    // PlayerOne's moves: the hard opponent, started whenever it is PlayerOne's turn.
    int startedAt = -1;
    bool finished = scene.harness().advanceUntil(
        [&] {
            // This runs again and again while the hard opponent is thinking. The line count at its
            // last start keeps it from being started twice for one move. Every drawn line raises
            // the count, so after a capture, when the turn stays with PlayerOne, it is started
            // again.
            if (gameplay.gameState == GameState::BoardPlay && gameplay.GetCurrentPlayerSide() == kOne &&
                startedAt != gameplay.stats.lines) {
                startedAt = gameplay.stats.lines;
                // False asks for the normal think delay, also for the move after a capture.
                hard.DoAIActionWithDelay(false);
            }
            return scene.board().IsCompletelyFilled();
        },
        3600);
    ASSERT_TRUE(finished);
    // Rows of horizontal lines plus columns of vertical ones: 3 x 3 gives 3 * 4 + 3 * 4 = 24, and
    // 9 x 7 gives 9 * 8 + 7 * 10 = 142. Even at 3 s a line, 142 lines take 426 s, far below the
    // limit above.
    const int lines = size.width * (size.height + 1) + size.height * (size.width + 1);
    EXPECT_EQ(gameplay.stats.lines, lines);
    EXPECT_EQ(gameplay.stats.forcedMoves, 0);  // every line came from one of the two opponents
    EXPECT_EQ(scene.board().numberOfFilledBoxes, size.width * size.height);
    // The two players' boxes add up to the board, so no box is credited twice or to nobody.
    EXPECT_EQ(gameplay.stats.closedBoxes[0] + gameplay.stats.closedBoxes[1], size.width * size.height);
}

std::vector<SizeCase> AllSizes() {
    std::vector<SizeCase> sizes;
    for (int width = 3; width <= 9; ++width) {
        for (int height = 3; height <= 9; ++height) {
            // Drops 8 x 8, 8 x 9, 9 x 8 and 9 x 9 from the 49 combinations, which leaves 45 sizes.
            if (std::min(width, height) <= 7) {
                sizes.push_back({width, height});
            }
        }
    }
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(From3x3To9x7, EveryBoardSize, ::testing::ValuesIn(AllSizes()), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
