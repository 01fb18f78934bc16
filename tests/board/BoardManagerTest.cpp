// The board's rules on the real engine: shared lines, closing, extra moves, display of lines, guards,
// virtual fills, the forced random line and bad input.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "support/MatchScene.h"

using dc::test::LogCapture;
using dc::test::MatchScene;

namespace {

constexpr PlayersSide kOne = PlayersSide::PlayerOne;
constexpr PlayersSide kTwo = PlayersSide::PlayerTwo;

// One recorded call of the spawn hook; the order of the entries in spawns_ is the order in which
// the board asked for soldiers.
struct Spawn {
    PlayersSide owner;
    int ownershipValue;
    XY xy;
};

// A match on a W x H board with PlayerOne to move and every spawned soldier recorded.
class BoardManagerTest : public ::testing::Test {
protected:
    // Each call starts from nothing: the old scene is destroyed before the new one is built and
    // the record is emptied, so a test may call this in a loop. The spawn hook goes in before
    // StartMatch, so no spawn of the match can slip past it.
    void Open(int width, int height, PlayersSide starter = kOne) {
        scene_.reset();
        spawns_.clear();
        scene_ = std::make_unique<MatchScene>(MatchScene::Options{width, height, 7, false});
        scene_->parts().instantiateCharacter = [this](PlayersSide owner, int value, eng::Vec3, XY xy) {
            spawns_.push_back({owner, value, xy});
            // The hook stands in for the real spawn and hands the ownership value back as the
            // float its caller expects.
            return static_cast<float>(value);
        };
        scene_->StartMatch(starter);
    }
    BoardManager& board() { return scene_->board(); }
    GameplayManager& gameplay() { return scene_->gameplay(); }
    // The number of drawn sides of box (x, y), from 0 for an untouched box to 4 for a closed one.
    int Count(int x, int y) { return board().boardMatrix.At(x, y); }

    std::unique_ptr<MatchScene> scene_;
    std::vector<Spawn> spawns_;
};

// Rows grow downwards, so the top line of (1, 1) is also the bottom line of (1, 0): one call must
// raise both counts by one. The top line of (0, 0) lies on the edge and has no second box.
TEST_F(BoardManagerTest, AnEdgeLineFillsOneBoxAndAnInnerLineFillsBothAsOppositeSides) {
    struct Case {
        XY xy;
        LineSide side;
        std::vector<XY> filled;
        std::vector<LineSide> sides;
    };
    // Entry i of sides belongs to entry i of filled: the box named in the call comes first, then
    // the neighbour with the opposite side.
    const std::vector<Case> cases = {
        {{0, 0}, LineSide::Top, {{0, 0}}, {LineSide::Top}},
        {{2, 1}, LineSide::Right, {{2, 1}}, {LineSide::Right}},
        {{1, 1}, LineSide::Top, {{1, 1}, {1, 0}}, {LineSide::Top, LineSide::Bottom}},
        {{1, 1}, LineSide::Left, {{1, 1}, {0, 1}}, {LineSide::Left, LineSide::Right}},
        {{0, 0}, LineSide::Bottom, {{0, 0}, {0, 1}}, {LineSide::Bottom, LineSide::Top}},
    };
    for (const Case& c : cases) {
        Open(3, 2);
        scene_->Play(c.xy.x, c.xy.y, c.side, kOne);
        int total = 0;
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 2; ++y) {
                total += Count(x, y);
            }
        }
        // Each listed box has exactly one side, so the sum over the board equals the number of
        // listed boxes only if no other box was touched.
        EXPECT_EQ(total, static_cast<int>(c.filled.size()));
        for (size_t i = 0; i < c.filled.size(); ++i) {
            Box* box = board().GetBox(c.filled[i]);
            // Comparing the whole list also catches a side that was entered twice or under the
            // wrong name.
            EXPECT_EQ(box->filledSidesPhysically, std::vector<LineSide>{c.sides[i]});
            EXPECT_EQ(box->GetOwnershipValueOf(kOne), 1);
        }
    }
}

// The return value of FillAndUpdateBoxSide tells whether the line closed a box. The right and
// bottom lines also give (1, 0) and (0, 1) one side each, far from closing them, so exactly one
// spawn is due.
TEST_F(BoardManagerTest, TheFourthSideClosesTheBoxSpawnsOneSoldierAndGivesAnExtraMove) {
    Open(2, 2);
    scene_->Prefill(0, 0, LineSide::Top);
    scene_->Prefill(0, 0, LineSide::Left);
    EXPECT_FALSE(board().FillAndUpdateBoxSide(XY(0, 0), LineSide::Right, kOne))
        << "a third side closes nothing";
    EXPECT_TRUE(spawns_.empty());
    EXPECT_TRUE(board().FillAndUpdateBoxSide(XY(0, 0), LineSide::Bottom, kOne));
    ASSERT_EQ(spawns_.size(), 1u);
    EXPECT_EQ(spawns_[0].owner, kOne);
    EXPECT_EQ(spawns_[0].xy, XY(0, 0));
    EXPECT_EQ(board().numberOfFilledBoxes, 1);
    EXPECT_EQ(board().GetBox(0, 0)->mainBodyColor, gameplay().GetPlayerColor(kOne).withAlpha(0.5f));
}

// On a 2 x 1 board the two boxes share one line. With the three outer sides of both boxes filled,
// that line is the fourth side of each, so a single call closes the whole board.
TEST_F(BoardManagerTest, OneLineClosingTwoBoxesSpawnsTheNamedBoxFirstAndGivesOneExtraMove) {
    Open(2, 1);
    for (LineSide s : {LineSide::Top, LineSide::Bottom, LineSide::Left}) {
        scene_->Prefill(0, 0, s, kTwo);
    }
    for (LineSide s : {LineSide::Top, LineSide::Bottom, LineSide::Right}) {
        scene_->Prefill(1, 0, s, kTwo);
    }
    // A line from the side that is not on the move is dropped, so the turn is set to the side that
    // plays the closing line.
    gameplay().currentPlayerSide = kOne;
    scene_->Play(1, 0, LineSide::Left, kOne);
    ASSERT_EQ(spawns_.size(), 2u);
    EXPECT_EQ(spawns_[0].xy, XY(1, 0)) << "the box named in the call spawns first";
    EXPECT_EQ(spawns_[1].xy, XY(0, 0));
    EXPECT_EQ(board().numberOfFilledBoxes, 2);
    EXPECT_TRUE(board().IsCompletelyFilled());
    // Extra moves are counted per line and not per closed box: two boxes, one extra move.
    EXPECT_EQ(gameplay().stats.extraMoves, 1);
}

// The expected value is one for the closing line plus the closer's sides among the first three.
// With PlayerOne, PlayerTwo, PlayerOne before it, PlayerOne's closing line gives 2 + 1 = 3.
TEST_F(BoardManagerTest, TheOwnershipValueCountsOnlyTheClosersSides) {
    struct Case {
        std::vector<PlayersSide> firstThree;
        int expected;
    };
    const std::vector<Case> cases = {
        {{kTwo, kTwo, kTwo}, 1}, {{kOne, kTwo, kTwo}, 2}, {{kOne, kTwo, kOne}, 3}, {{kOne, kOne, kOne}, 4}};
    for (const Case& c : cases) {
        spawns_.clear();
        // On a board one wide and two high the closing bottom line is shared with (0, 1), which
        // gets only its first side; so the single spawn belongs to (0, 0).
        Open(1, 2);
        const LineSide sides[] = {LineSide::Top, LineSide::Left, LineSide::Right};
        for (int i = 0; i < 3; ++i) {
            scene_->Prefill(0, 0, sides[i], c.firstThree[static_cast<size_t>(i)]);
        }
        board().FillAndUpdateBoxSide(XY(0, 0), LineSide::Bottom, kOne);
        ASSERT_EQ(spawns_.size(), 1u);
        EXPECT_EQ(spawns_[0].ownershipValue, c.expected);
    }
}

// Two boxes share an inner line, and each has a line object for it. The one shown is the left or
// top object of the box to the right or below; on the right and bottom edges no such box exists,
// so the named box shows its own.
TEST_F(BoardManagerTest, AnInnerBottomOrRightLineIsShownByTheNeighbourAndAnEdgeLineByTheBoxItself) {
    struct Case {
        XY xy;
        LineSide side;
        XY shownBy;
        LineSide shownAs;
    };
    const std::vector<Case> cases = {
        {{0, 0}, LineSide::Bottom, {0, 1}, LineSide::Top},
        {{0, 0}, LineSide::Right, {1, 0}, LineSide::Left},
        {{1, 1}, LineSide::Bottom, {1, 1}, LineSide::Bottom},
        {{1, 1}, LineSide::Right, {1, 1}, LineSide::Right},
        {{1, 1}, LineSide::Top, {1, 1}, LineSide::Top},
    };
    for (const Case& c : cases) {
        Open(2, 2);
        scene_->Play(c.xy.x, c.xy.y, c.side, kOne);
        EXPECT_TRUE(board().GetBox(c.shownBy)->GetCorrespondingLine(c.shownAs).activated);
        // previousBox and previousSide name the line object that is displayed, not the box and
        // side given in the call; code that goes back to the latest line must look there.
        EXPECT_EQ(board().previousBox, board().GetBox(c.shownBy));
        EXPECT_EQ(board().previousSide, c.shownAs);
    }
}

TEST_F(BoardManagerTest, OnlyTheLatestLineWearsItsPlayersLastLineColour) {
    Open(3, 3);
    scene_->Play(0, 0, LineSide::Top, kOne);
    Line& first = *board().GetBox(0, 0)->topLine;
    EXPECT_EQ(first.lastColor, board().lastLineColorPlayerOne);
    scene_->harness().advance(0.6);  // turn passes to PlayerTwo
    ASSERT_EQ(gameplay().currentPlayerSide, kTwo);
    scene_->Play(2, 2, LineSide::Bottom, kTwo);
    // Drawing the next line sets the one before it back to the plain colour of the player who drew
    // it, here PlayerOne, although PlayerTwo made the move.
    EXPECT_EQ(first.lastColor, gameplay().GetPlayerColor(kOne));
    EXPECT_EQ(board().GetBox(2, 2)->bottomLine->lastColor, board().lastLineColorPlayerTwo);
}

// The steps build on each other: the dialog opened here stays open to the end, so the later lines
// show which moves pass it. A dropped line is seen by a count that stays at 0.
TEST_F(BoardManagerTest, GuardsDropLinesOfTheWrongSideOutsideBoardPlayAndHumanClicksUnderADialog) {
    Open(3, 3);
    scene_->Play(0, 0, LineSide::Top, kTwo);
    EXPECT_EQ(Count(0, 0), 0) << "PlayerTwo is not to move";

    scene_->parts().ShowDialog(MatchDialog::InGamePauseMenu);
    scene_->Play(0, 0, LineSide::Top, kOne);
    EXPECT_EQ(Count(0, 0), 0) << "a human click under an open dialog";
    // This flag marks the line as forced by the clock; the same call that was just dropped now
    // goes through.
    gameplay().doingRandomAction = true;
    scene_->Play(0, 0, LineSide::Top, kOne);
    EXPECT_EQ(Count(0, 0), 1) << "the time-out's forced line passes the dialog";
    // The line closed no box, so the turn passes on and the state leaves BoardPlay until the
    // switch is over.
    EXPECT_EQ(gameplay().gameState, GameState::SwitchingTurns);
    scene_->Play(1, 1, LineSide::Top, kOne);
    EXPECT_EQ(Count(1, 1), 0) << "no line during the turn switch";

    scene_->harness().advance(0.6);
    ASSERT_EQ(gameplay().currentPlayerSide, kTwo);
    scene_->Play(2, 2, LineSide::Left, kTwo);
    EXPECT_EQ(Count(2, 2), 1) << "the computer's move is applied while the dialog is open";
}

// While showTutorial is set, a player's click is handed to the tutorial's hook with its
// coordinates and the board stays unchanged.
TEST_F(BoardManagerTest, DuringTheTutorialClicksGoToTheTutorialUnlessItPlaysThemItself) {
    Open(3, 3);
    std::vector<XY> forwarded;
    gameplay().showTutorial = true;
    scene_->parts().isDynamicTutorialStarted = [] { return false; };
    scene_->parts().tutorialLineClicked = [&](XY xy, LineSide) { forwarded.push_back(xy); };
    scene_->Play(1, 2, LineSide::Top, kOne);
    ASSERT_EQ(forwarded.size(), 1u);
    EXPECT_EQ(forwarded[0], XY(1, 2));
    EXPECT_EQ(Count(1, 2), 0);
    // The last argument marks the line as the tutorial's own, so it is drawn although showTutorial
    // is still set.
    board().LineClicked(XY(1, 2), LineSide::Top, kOne, true);
    EXPECT_EQ(Count(1, 2), 1);
}

// Box (0, 0) starts with three sides, so the virtual bottom line takes its count in the result
// from 3 to 4 and that of (0, 1) from 0 to 1. The board's own matrix, ownership values and
// filled-box count must not move.
TEST_F(BoardManagerTest, AVirtualFillChangesOnlyTheCopyAndClearingRestoresTheFreeSides) {
    Open(2, 2);
    for (LineSide s : {LineSide::Top, LineSide::Left, LineSide::Right}) {
        scene_->Prefill(0, 0, s);
    }
    BoardMatrix before = board().boardMatrix;
    UpdateBoardBoxResult result = board().UpdateBoardBox(before, XY(0, 0), LineSide::Bottom, true, kTwo);
    EXPECT_EQ(result.resultBoardBox.At(0, 0), 4);
    EXPECT_EQ(result.resultBoardBox.At(0, 1), 1);
    // Even a virtual fourth side reports no extra move and spawns nothing; a caller that looks
    // ahead has to read the closing from the count of 4.
    EXPECT_FALSE(result.gotExtraMove);
    EXPECT_TRUE(spawns_.empty());
    EXPECT_EQ(board().boardMatrix, before);
    EXPECT_EQ(board().numberOfFilledBoxes, 0);
    EXPECT_EQ(board().GetBox(0, 0)->GetOwnershipValueOf(kTwo), 0);
    // The board does keep one trace of a virtual fill: the virtual lists of free sides, chosen by
    // passing true. They lose the side in both boxes and stay that way until ClearVirtualLines.
    EXPECT_TRUE(board().GetFreeSidesOf(XY(0, 0), true)->empty());
    EXPECT_EQ(*board().GetFreeSidesOf(XY(0, 1), true),
              (std::vector<LineSide>{LineSide::Left, LineSide::Right, LineSide::Bottom}));

    board().ClearVirtualLines();
    for (XY xy : {XY(0, 0), XY(0, 1)}) {
        // Clearing makes the virtual list equal to the physical one again, not to a full list: (0,
        // 0) gets back only its bottom side.
        EXPECT_EQ(*board().GetFreeSidesOf(xy, true), *board().GetFreeSidesOf(xy, false));
    }
    EXPECT_EQ(*board().GetFreeSidesOf(XY(0, 0), false), std::vector<LineSide>{LineSide::Bottom});
}

// With a single box no line has a neighbour. The check at the top of the loop runs after 0, 1, 2
// and 3 lines, so the board may count as full only after the fourth.
TEST_F(BoardManagerTest, AOneByOneBoardHasFourEdgeLinesAndTheFourthEndsTheBoard) {
    Open(1, 1);
    const LineSide sides[] = {LineSide::Top, LineSide::Right, LineSide::Bottom, LineSide::Left};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(board().IsCompletelyFilled());
        board().FillAndUpdateBoxSide(XY(0, 0), sides[i], kOne);
    }
    EXPECT_TRUE(board().IsCompletelyFilled());
    EXPECT_EQ(spawns_.size(), 1u);
    EXPECT_EQ(spawns_[0].ownershipValue, 4);
}

TEST_F(BoardManagerTest, ForcedRandomLinesFillEveryLineOfTheBoardExactlyOnce) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1, 1}, Size{3, 2}, Size{4, 4}}) {
        Open(size.w, size.h);
        int lines = 0;
        while (!board().IsCompletelyFilled()) {
            // A drawn line can move the state on to the turn switch, where lines are dropped. No
            // time passes in this loop, so the state is put back by hand; otherwise the board
            // might never fill and the loop never end.
            gameplay().gameState = GameState::BoardPlay;
            board().DoRandomAction(gameplay().currentPlayerSide);
            ++lines;
        }
        // There are height + 1 rows of width horizontal lines and width + 1 columns of height
        // vertical ones. For 3 x 2 that is 3 * 3 + 2 * 4 = 17.
        int expected = size.w * (size.h + 1) + size.h * (size.w + 1);
        EXPECT_EQ(lines, expected);
        int shown = 0;
        std::vector<Line*> all;
        scene_->harness().root().getComponentsInChildren(all);
        for (Line* line : all) {
            shown += line->activated ? 1 : 0;
        }
        EXPECT_EQ(shown, expected) << "every line is displayed by exactly one line object";
        EXPECT_EQ(board().numberOfFilledBoxes, size.w * size.h);
        for (int x = 0; x < size.w; ++x) {
            for (int y = 0; y < size.h; ++y) {
                Box* box = board().GetBox(x, y);
                // Every side is credited to exactly one player, so the two values of a full box
                // add up to 4 whoever drew the lines.
                EXPECT_EQ(box->GetOwnershipValueOf(kOne) + box->GetOwnershipValueOf(kTwo), 4);
            }
        }
    }
}

TEST_F(BoardManagerTest, ALineAlreadyDrawnNeverReachesTheRulesTwice) {
    Open(2, 2);
    scene_->Play(0, 0, LineSide::Right, kOne);
    scene_->harness().advance(0.6);
    // The turn goes back to PlayerOne so that the repeated lines are dropped for being drawn
    // already and not for coming from the wrong side.
    gameplay().currentPlayerSide = kOne;
    // The drawn line object ignores the finger; the board drops a repeated line from any caller.
    Line& shown = *board().GetBox(1, 0)->leftLine;
    ASSERT_TRUE(shown.activated);
    shown.TouchUp();
    // The same line is tried under both its names, as the left side of (1, 0) and as the right
    // side of (0, 0).
    scene_->Play(1, 0, LineSide::Left, kOne);
    scene_->Play(0, 0, LineSide::Right, kOne);
    EXPECT_EQ(Count(0, 0), 1);
    EXPECT_EQ(Count(1, 0), 1);
    EXPECT_EQ(gameplay().stats.lines, 1);
}

TEST_F(BoardManagerTest, ALineWithASideOutsideZeroToThreeIsDroppedAndLeavesTheBoxUntouched) {
    for (int bad : {4, -1, 7}) {
        Open(2, 2);
        // A new capture in each pass, made before the bad call, so the message must come from this
        // value and not from an earlier one.
        LogCapture log;
        // The click path swallows the bad side with a log entry and keeps the turn, while
        // UpdateBoardBox, called directly below, throws.
        EXPECT_NO_THROW(scene_->Play(0, 0, static_cast<LineSide>(bad), kOne)) << bad;
        EXPECT_EQ(gameplay().stats.lines, 0) << bad;
        EXPECT_EQ(gameplay().gameState, GameState::BoardPlay) << "the turn goes on";
        EXPECT_TRUE(log.Contains("ignored a line")) << bad;
        Box* box = board().GetBox(0, 0);
        EXPECT_EQ(Count(0, 0), 0);
        EXPECT_TRUE(box->filledSidesPhysically.empty()) << bad;
        EXPECT_EQ(box->GetOwnershipValueOf(kOne), 0) << bad;
        // The rule update itself raises the error before it changes anything.
        EXPECT_THROW(
            board().UpdateBoardBox(board().boardMatrix, XY(0, 0), static_cast<LineSide>(bad), false, kOne),
            std::out_of_range);
        EXPECT_TRUE(box->filledSidesPhysically.empty()) << bad;
        EXPECT_EQ(box->GetOwnershipValueOf(kOne), 0) << bad;
        EXPECT_EQ(*board().GetFreeSidesOf(XY(0, 0), false),
                  (std::vector<LineSide>{LineSide::Left, LineSide::Top, LineSide::Right, LineSide::Bottom}));
    }
}

TEST(BoardManagerRules, ASideOutsideZeroToThreeIsAnOutOfRangeErrorNamingSide) {
    const LineSide bad = static_cast<LineSide>(4);
    BoardMatrix matrix(2, 2);
    // EXPECT_THROW checks only the type of an exception, so this helper also looks for the word
    // "side" in its text. A call that returns normally is reported as a failure.
    auto expectSideError = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("side"), std::string::npos) << e.what();
        }
    };
    expectSideError([&] { BoardManager::GetOppositeSideLineSide(bad); });
    expectSideError([&] { BoardManager::GetSpecificSideOfABox(matrix, XY(0, 0), bad); });
    expectSideError([&] { BoardManager::GetOppositeSideLineSide(static_cast<LineSide>(-1)); });
    MatchScene scene;
    expectSideError([&] { scene.board().GetBox(0, 0)->GetCorrespondingLine(bad); });
}

TEST(BoardManagerRules, OppositesNeighboursAndBoundsFollowTheBoardsCoordinates) {
    EXPECT_EQ(BoardManager::GetOppositeSideLineSide(LineSide::Top), LineSide::Bottom);
    EXPECT_EQ(BoardManager::GetOppositeSideLineSide(LineSide::Bottom), LineSide::Top);
    EXPECT_EQ(BoardManager::GetOppositeSideLineSide(LineSide::Right), LineSide::Left);
    EXPECT_EQ(BoardManager::GetOppositeSideLineSide(LineSide::Left), LineSide::Right);
    BoardMatrix m(3, 2);
    // These give the last valid index and not the size: a 3 x 2 matrix yields 2 and 1. An empty
    // matrix yields 0, not -1, so 0 alone does not prove that a column exists.
    EXPECT_EQ(BoardManager::GetBoardMaxX(m), 2);
    EXPECT_EQ(BoardManager::GetBoardMaxY(m), 1);
    EXPECT_EQ(BoardManager::GetBoardMaxX(BoardMatrix()), 0);
    EXPECT_EQ(BoardManager::GetSpecificSideOfABox(m, XY(1, 1), LineSide::Top), XY(1, 0));
    EXPECT_EQ(BoardManager::GetSpecificSideOfABox(m, XY(1, 0), LineSide::Bottom), XY(1, 1));
    EXPECT_EQ(BoardManager::GetSpecificSideOfABox(m, XY(1, 0), LineSide::Right), XY(2, 0));
    EXPECT_EQ(BoardManager::GetSpecificSideOfABox(m, XY(1, 0), LineSide::Left), XY(0, 0));
    // Beyond each of the four edges the result is empty; callers must test it before using the
    // neighbour.
    EXPECT_FALSE(BoardManager::GetSpecificSideOfABox(m, XY(1, 0), LineSide::Top));
    EXPECT_FALSE(BoardManager::GetSpecificSideOfABox(m, XY(1, 1), LineSide::Bottom));
    EXPECT_FALSE(BoardManager::GetSpecificSideOfABox(m, XY(2, 0), LineSide::Right));
    EXPECT_FALSE(BoardManager::GetSpecificSideOfABox(m, XY(0, 0), LineSide::Left));
    MatchScene scene;
    // Coordinates outside the board, too large or negative, also give an empty result, which
    // differs from the empty list of a box with no free side.
    EXPECT_FALSE(scene.board().GetFreeSidesOf(XY(3, 0), false));
    EXPECT_FALSE(scene.board().GetFreeSidesOf(XY(0, -1), true));
    EXPECT_EQ(*scene.board().GetFreeSidesOf(XY(0, 0), false),
              (std::vector<LineSide>{LineSide::Left, LineSide::Top, LineSide::Right, LineSide::Bottom}));
}

// Boxes are created column by column, so the child index is x * height + y: with height 2, Box_2-0
// is child 2 * 2 + 0 = 4.
TEST(BoardManagerRules, TheBoardLaysOutOneNamedBoxPerCellInColumnOrder) {
    MatchScene scene(MatchScene::Options{3, 2, 1, false});
    eng::Node* parent = scene.board().node().find("Boxes Parent");
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->childCount(), 6u);
    EXPECT_EQ(parent->child(0).name(), "Box_0-0");
    EXPECT_EQ(parent->child(1).name(), "Box_0-1");
    EXPECT_EQ(parent->child(4).name(), "Box_2-0");
    EXPECT_EQ(scene.board().GetBox(2, 0)->coordinate, XY(2, 0));
    // Row 0 is at the top edge of the ground area, rows go down the screen.
    EXPECT_GT(scene.board().GetBox(0, 0)->node().localPosition().z,
              scene.board().GetBox(0, 1)->node().localPosition().z);
}

// The options ask for 6 x 4, but in the tutorial the board is built as 3 x 3 whatever size was
// set.
TEST(BoardManagerRules, TheTutorialBoardIsThreeByThree) {
    MatchScene scene(MatchScene::Options{6, 4, 1, true});
    scene.parts().isDynamicTutorialStarted = [] { return false; };
    scene.board().BuildBoard();
    EXPECT_EQ(scene.board().boardMatrix.GetLength0(), 3);
    EXPECT_EQ(scene.board().boardMatrix.GetLength1(), 3);
}

}  // namespace
