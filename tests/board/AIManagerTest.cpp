// The computer opponent: mistake chances, the sacrifice choice, chain following, safe moves, the box
// lists, the shuffle and the think delays, on the real board and engine.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "support/MatchScene.h"

using dc::test::LogCapture;
using dc::test::MatchScene;

namespace {

constexpr PlayersSide kOne = PlayersSide::PlayerOne;
constexpr PlayersSide kTwo = PlayersSide::PlayerTwo;

// Builds one result per gain and stores its original position as x, so a test can still tell the
// entries apart after they have been sorted.
std::vector<VirtualSearchResult> Results(const std::vector<int>& gains) {
    std::vector<VirtualSearchResult> results;
    for (size_t i = 0; i < gains.size(); ++i) {
        results.push_back({gains[i], XY(static_cast<int>(i), 0), LineSide::Top});
    }
    return results;
}

// A match with PlayerTwo (the computer) to move and no mistakes unless a test turns them on.
class AIManagerTest : public ::testing::Test {
protected:
    // Can be called many times in one test for a fresh match. StartMatch already asks the computer
    // for its first move, which waits for its think delay. A test that calls SelectBox directly
    // runs no frames first, so that waiting move does not interfere.
    void Open(int width, int height, uint64_t seed = 3, bool mistakes = false) {
        // Takes the old scene down before the new one is built. The assignment alone would
        // construct the second scene while the first still existed.
        scene_.reset();
        scene_ = std::make_unique<MatchScene>(MatchScene::Options{width, height, seed, false});
        scene_->StartMatch(kTwo);
        gameplay().showTutorial = !mistakes;  // the tutorial flag switches mistakes off
    }
    BoardManager& board() { return scene_->board(); }
    GameplayManager& gameplay() { return scene_->gameplay(); }
    AIManager& ai() { return scene_->ai(); }
    // The one box whose count grew (the box the computer drew a line of), first in column order.
    std::vector<XY> Changed(const BoardMatrix& before) {
        // A line on the edge of the board changes one count and a line between two boxes changes
        // two, so the result holds one or two boxes after a single move.
        std::vector<XY> changed;
        for (int x = 0; x < before.GetLength0(); ++x) {
            for (int y = 0; y < before.GetLength1(); ++y) {
                if (board().boardMatrix.At(x, y) != before.At(x, y)) {
                    changed.emplace_back(x, y);
                }
            }
        }
        return changed;
    }

    std::unique_ptr<MatchScene> scene_;
};

// The chances follow 40 and 20 over the root of (hardness - 14). Hardness 30 gives a root of 4 and
// so 10 and 5; hardness 50 gives a root of 6 and so 6.67 and 3.33.
TEST(AIManagerChances, MistakeChancesAreFortyAndTwentyOverTheRootOfTheHardnessStep) {
    struct Case {
        int hardness;
        float phaseOne, phaseTwo;
        int percentOne, percentTwo;  // the real chance with r in [0, 100) and r <= chance
    };
    const std::vector<Case> cases = {
        {15, 40.0f, 20.0f, 41, 21},
        {30, 10.0f, 5.0f, 11, 6},
        {50, 6.6666665f, 3.3333333f, 7, 4},
        {85, 4.7471271f, 2.3735635f, 5, 3},
    };
    MatchScene scene;
    for (const Case& c : cases) {
        scene.ai().SetHardness(c.hardness);
        EXPECT_FLOAT_EQ(scene.ai().possibilityToMakeMistakePhaseOne, c.phaseOne) << c.hardness;
        EXPECT_FLOAT_EQ(scene.ai().possibilityToMakeMistakePhaseTwo, c.phaseTwo) << c.hardness;
        int one = 0, two = 0;
        // Goes through every possible draw. Because 0 is among them and equality counts, a chance
        // of 40 covers the draws 0 to 40, which is 41 in 100, and 6.67 covers 0 to 6, which is 7.
        for (int r = 0; r < 100; ++r) {
            one += static_cast<float>(r) <= scene.ai().possibilityToMakeMistakePhaseOne ? 1 : 0;
            two += static_cast<float>(r) <= scene.ai().possibilityToMakeMistakePhaseTwo ? 1 : 0;
        }
        EXPECT_EQ(one, c.percentOne) << c.hardness;
        EXPECT_EQ(two, c.percentTwo) << c.hardness;
        // Hardness changes the mistakes but not the think delay.
        EXPECT_FLOAT_EQ(scene.ai().AIReactiinMinimumDelay, 1);
        EXPECT_FLOAT_EQ(scene.ai().AIReactiinMaximumDelay, 3);
    }
}

TEST(AIManagerChances, AMistakeIsMadeWhenTheDrawIsAtMostTheChance) {
    eng::Random::Seed(11);
    int made = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        made += AIManager::MistakeChanced(40.0f) ? 1 : 0;
    }
    // With 20000 draws the share's standard deviation is about 0.0035, so the tolerance is roughly
    // four of them. The fixed seed makes the result repeatable.
    EXPECT_NEAR(made / static_cast<double>(draws), 0.41, 0.015);
    int never = 0;
    for (int i = 0; i < 1000; ++i) {
        // A chance has to be negative to rule mistakes out: with 0, a draw of 0 would still be
        // one.
        never += AIManager::MistakeChanced(-1.0f) ? 1 : 0;
    }
    EXPECT_EQ(never, 0);
}

TEST(AIManagerChances, ADrawEqualToTheChanceIsAMistakeAndTheChanceJustBelowItIsNot) {
    // The draw of each seed, replayed: the rule is r <= chance, so equality makes the mistake.
    for (uint64_t seed : {3u, 17u, 29u, 101u}) {
        // Seeding again before each call makes all three draws the same number, so r is known
        // before the rule is tested against it.
        eng::Random::Seed(seed);
        const float r = static_cast<float>(eng::Random::Range(0, 100));
        eng::Random::Seed(seed);
        EXPECT_TRUE(AIManager::MistakeChanced(r)) << "seed " << seed << ", r " << r;
        eng::Random::Seed(seed);
        // Draws are whole numbers, so taking off 0.01 is enough to put the chance below this draw.
        EXPECT_FALSE(AIManager::MistakeChanced(r - 0.01f)) << "seed " << seed << ", r " << r;
    }
}

// For 5, hardness - 14 is -9, whose root is not a number, and every comparison with it would be
// false. Counting it as 15 gives a root of 1 and the full 40.
TEST(AIManagerChances, AHardnessBelowTheMinimumCountsAsTheMinimum) {
    MatchScene scene;
    scene.ai().SetHardness(5);
    EXPECT_FLOAT_EQ(scene.ai().possibilityToMakeMistakePhaseOne, 40.0f);
    EXPECT_FALSE(std::isnan(scene.ai().possibilityToMakeMistakePhaseTwo));
}

// Gains 3, 0, 3, 1 are sorted to 0, 1, 3, 3 and then scaled by 33 to 0, 33, 99, 99. A hard
// opponent gives away the cheapest, at index 0, and an easy one an expensive one, at index 2.
TEST(AIManagerSacrifice, TheWorkedExamplePicksByHardness) {
    struct Case {
        int hardness;
        int index;
        int rescaledGain;
    };
    const std::vector<Case> cases = {{85, 0, 0}, {60, 0, 0}, {30, 2, 99}, {15, 2, 99}};
    for (const Case& c : cases) {
        eng::Random::Seed(static_cast<uint64_t>(c.hardness));
        std::vector<VirtualSearchResult> results = Results({3, 0, 3, 1});
        // Sorts and rescales the list it is given, so the returned index belongs to the changed
        // list and not to the order passed in.
        int index = AIManager::ChooseSacrificeIndex(results, c.hardness);
        std::vector<int> rescaled;
        for (const auto& r : results) {
            rescaled.push_back(r.howManyWillBeGain);
        }
        EXPECT_EQ(rescaled, (std::vector<int>{0, 33, 99, 99})) << "integer division: 100 / 3 = 33";
        EXPECT_EQ(index, c.index) << c.hardness;
        EXPECT_EQ(results[static_cast<size_t>(index)].howManyWillBeGain, c.rescaledGain);
    }
}

TEST(AIManagerSacrifice, HardnessFiftyStillPicksLikeAnEasyOpponentAndFiftyOneLikeAHardOne) {
    // Gains 0, 1, 3, 3 rescale to 0, 33, 99, 99; both picks are single choices, so no draw decides them.
    struct Case {
        int hardness;
        int index;
    };
    for (const Case& c : {Case{50, 2}, Case{51, 0}}) {
        // A new list for each case, because the call before has rewritten its own.
        std::vector<VirtualSearchResult> results = Results({3, 0, 3, 1});
        EXPECT_EQ(AIManager::ChooseSacrificeIndex(results, c.hardness), c.index) << c.hardness;
    }
}

// Entries 1 and 3 have gain 1 and come first, then 0, 2 and 4 with gain 2. Within each group the x
// values still rise, which a sort that is not stable would not guarantee.
TEST(AIManagerSacrifice, TheSortIsStableSoEqualGainsKeepTheirEvaluationOrder) {
    std::vector<VirtualSearchResult> results = Results({2, 1, 2, 1, 2});
    AIManager::ChooseSacrificeIndex(results, 85);
    std::vector<int> order;
    for (const auto& r : results) {
        order.push_back(r.xy.x);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2, 4}));
}

TEST(AIManagerSacrifice, WhenAllSacrificesCostTheSameAHardOpponentAvoidsTheLastAndAnEasyOneTakesIt) {
    std::set<int> hardPicks, easyPicks;
    // Two hundred seeds, so that each of the hard opponent's three possible picks turns up at
    // least once.
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        eng::Random::Seed(seed);
        std::vector<VirtualSearchResult> results = Results({2, 2, 2, 2});
        hardPicks.insert(AIManager::ChooseSacrificeIndex(results, 85));
        // Gets the list already rescaled by the call above. That does no harm here, since equal
        // gains stay equal.
        easyPicks.insert(AIManager::ChooseSacrificeIndex(results, 15));
    }
    EXPECT_EQ(hardPicks, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(easyPicks, (std::set<int>{3}));
    // With a single entry there is no other to turn to, so the hard opponent has to take the last
    // one after all.
    std::vector<VirtualSearchResult> one = Results({5});
    EXPECT_EQ(AIManager::ChooseSacrificeIndex(one, 85), 0);
    EXPECT_EQ(AIManager::ChooseSacrificeIndex(one, 15), 0);
}

// 2 x 2 board, every box at two sides: box (0,0) alone (free Top and Left, both edges) costs one box;
// the other three form a chain that costs three whichever line opens it.
void PrepareSacrificeBoard(MatchScene& scene) {
    // Also the Left side of (1,0), just as the next line is also the Top of (0,1). With these
    // shared lines, six drawn lines are enough to bring all four boxes to two sides.
    scene.Prefill(0, 0, LineSide::Right);
    scene.Prefill(0, 0, LineSide::Bottom);
    scene.Prefill(1, 0, LineSide::Top);
    scene.Prefill(0, 1, LineSide::Bottom);
    scene.Prefill(1, 1, LineSide::Right);
    scene.Prefill(1, 1, LineSide::Bottom);
}

// Every free line brings some box to three sides, so the choice is between losing one box and
// losing three. The harder settings give the single box away and the easier ones open the chain.
TEST_F(AIManagerTest, WhenEveryMoveGivesBoxesAwayTheHardnessDecidesTheSacrifice) {
    struct Case {
        int hardness;
        bool givesTheSingleBox;
    };
    for (Case c : {Case{85, true}, Case{60, true}, Case{30, false}, Case{15, false}}) {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            Open(2, 2, seed);
            PrepareSacrificeBoard(*scene_);
            ai().SetHardness(c.hardness);
            // A copy, taken because SelectBox draws its line on the real board.
            BoardMatrix before = board().boardMatrix;
            ai().SelectBox(board().boardMatrix, false);
            std::vector<XY> changed = Changed(before);
            ASSERT_FALSE(changed.empty()) << "a line was played";
            // Both free lines of (0,0) lie on the edge, so giving it away changes that box alone.
            // A line on the chain changes at least one other box.
            bool single = changed.size() == 1 && changed[0] == XY(0, 0);
            EXPECT_EQ(single, c.givesTheSingleBox) << "hardness " << c.hardness << " seed " << seed;
        }
    }
}

// Opening (1,0) on the Right brings it to three sides. Closing it at the Bottom brings (1,1) to
// three, and closing that at the Left brings (0,1) to three, so the opponent takes 3. The box
// (0,0) has no free side towards a neighbour and ends its run at 1.
TEST_F(AIManagerTest, TheLookAheadCountsTheBoxesTheOpponentTakesInARow) {
    Open(2, 2);
    PrepareSacrificeBoard(*scene_);
    struct Case {
        XY xy;
        LineSide side;
        int gain;
    };
    const std::vector<Case> cases = {{{0, 0}, LineSide::Top, 1},   {{0, 0}, LineSide::Left, 1},
                                     {{1, 0}, LineSide::Right, 3}, {{1, 0}, LineSide::Bottom, 3},
                                     {{0, 1}, LineSide::Left, 3},  {{0, 1}, LineSide::Right, 3}};
    for (const Case& c : cases) {
        // Lines tried for the previous case would otherwise still count as drawn.
        board().ClearVirtualLines();
        BoardMatrix tried =
            board().UpdateBoardBox(board().boardMatrix, c.xy, c.side, true, kTwo).resultBoardBox;
        // With true, SelectBox works on the board it is given and returns the number of boxes
        // gained instead of playing a line.
        EXPECT_EQ(ai().SelectBox(tried, true), c.gain);
    }
    EXPECT_EQ(board().numberOfFilledBoxes, 0) << "the look-ahead closes nothing for real";
}

TEST_F(AIManagerTest, AfterACaptureTheExtraMoveFollowsTheChainBehindTheDrawnLine) {
    // 4 x 1: every box has Top and Bottom; both end boxes also have their outer edge, so either can be
    // taken first. Taking one opens the box behind it, which must be the next one taken.
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        Open(4, 1, seed);
        for (int x = 0; x < 4; ++x) {
            scene_->Prefill(x, 0, LineSide::Top);
            scene_->Prefill(x, 0, LineSide::Bottom);
        }
        scene_->Prefill(0, 0, LineSide::Left);
        scene_->Prefill(3, 0, LineSide::Right);
        BoardMatrix before = board().boardMatrix;
        // Takes one of the two end boxes, depending on the seed.
        ai().SelectBox(board().boardMatrix, false);
        ASSERT_EQ(board().numberOfFilledBoxes, 1);
        bool tookLeft = board().boardMatrix.At(0, 0) == 4;
        // The turn has not passed and no delay stands in between, so the next SelectBox can be
        // called without running any frames.
        ASSERT_EQ(gameplay().gameState, GameState::BoardPlay) << "the capture keeps the turn at once";
        ai().SelectBox(board().boardMatrix, false);
        ASSERT_EQ(board().numberOfFilledBoxes, 2);
        // Two boxes can be taken now: the one just opened and the untouched end box at the far
        // side. Following the chain means taking the neighbour, so after (0,0) it is (1,0) and not
        // (3,0).
        XY expected = tookLeft ? XY(1, 0) : XY(2, 0);
        EXPECT_EQ(board().boardMatrix.At(expected), 4) << "seed " << seed;
        ASSERT_TRUE(ai().previousSelectedBoxXY.has_value());
        EXPECT_EQ(*ai().previousSelectedBoxXY, expected);
        (void)before;
    }
}

TEST_F(AIManagerTest, WithASafeSideAvailableTheOpponentNeverGivesABoxAway) {
    // Random positions on 4 x 3 without a takeable box; whenever some line leaves every box at two
    // sides or fewer, the computer's line must be such a line.
    int checked = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Open(4, 3, seed);
        // A different seed from the match's own, so the random position does not repeat the draws
        // used to open it.
        eng::Random::Seed(seed * 977);
        for (int attempts = 0; attempts < 60; ++attempts) {
            XY xy(eng::Random::Range(0, 4), eng::Random::Range(0, 3));
            LineSide side = static_cast<LineSide>(eng::Random::Range(0, 4));
            Box* box = board().GetBox(xy);
            // The neighbour across that side, or empty at the edge of the board, where one box
            // alone is affected.
            std::optional<XY> n = BoardManager::GetSpecificSideOfABox(board().boardMatrix, xy, side);
            // A line adds one to both of its boxes, so both must be below 2 for neither to reach
            // three sides and become takeable.
            bool staysLow = board().boardMatrix.At(xy) < 2 && (!n || board().boardMatrix.At(*n) < 2);
            if (!box->IsSideFilledPhysically(side) && staysLow) {
                scene_->Prefill(xy.x, xy.y, side);
            }
        }
        bool safeExists = false;
        for (int x = 0; x < 4 && !safeExists; ++x) {
            for (int y = 0; y < 3 && !safeExists; ++y) {
                for (LineSide s : board().GetBox(x, y)->GetFreeSidePhysically()) {
                    std::optional<XY> n =
                        BoardManager::GetSpecificSideOfABox(board().boardMatrix, XY(x, y), s);
                    // The same condition as in the filling above, now asking whether such a line
                    // is still left for the computer.
                    if (board().boardMatrix.At(x, y) <= 1 && (!n || board().boardMatrix.At(*n) <= 1)) {
                        safeExists = true;
                    }
                }
            }
        }
        // When every line gives something away the computer has no safe choice, so such a position
        // says nothing about this rule.
        if (!safeExists) {
            continue;
        }
        ++checked;
        ai().SelectBox(board().boardMatrix, false);
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 3; ++y) {
                // A count of 3 would be a box handed to the other player.
                EXPECT_LE(board().boardMatrix.At(x, y), 2) << "seed " << seed;
            }
        }
    }
    // Guards against an empty pass: more than half of the 40 positions must really have been
    // tested.
    EXPECT_GT(checked, 20);
}

// The phase-two chance at hardness 15 is 20, which the draws 0 to 20 fulfil: 21 in 100. All trials
// share one scene and one running random sequence, so their draws differ.
TEST_F(AIManagerTest, AtHardnessFifteenTheOpponentLeavesATakeableBoxAboutOneTimeInFive) {
    // Box (0,0) can be taken and the rest of the 3 x 3 board is empty: only a phase-two mistake
    // leaves it.
    int left = 0;
    const int trials = 300;
    Open(3, 3, 5, true);
    ai().SetHardness(15);
    for (int i = 0; i < trials; ++i) {
        board().BuildBoard();
        // The move of the trial before may have changed the state and the turn, and rebuilding the
        // board is not relied on to restore them.
        gameplay().gameState = GameState::BoardPlay;
        gameplay().currentPlayerSide = kTwo;
        for (LineSide s : {LineSide::Top, LineSide::Left, LineSide::Right}) {
            scene_->Prefill(0, 0, s);
        }
        ai().SelectBox(board().boardMatrix, false);
        // A capture leaves one filled box, so none means that the computer drew its line
        // elsewhere.
        left += board().numberOfFilledBoxes == 0 ? 1 : 0;
    }
    EXPECT_NEAR(left / static_cast<double>(trials), 0.21, 0.06);
}

// A count of 0 or 1 is a free box, 2 a bad one and 3 a takeable one. The 4 of a closed box belongs
// in none of the lists. The values 5 and -1 are outside the range and must be reported without
// stopping the sort.
TEST(AIManagerLists, BoxesAreClassedByCountInColumnOrderAndAWrongCountIsLoggedAndSkipped) {
    BoardMatrix m(2, 3);
    m.At(0, 0) = 1;
    m.At(0, 1) = 2;
    m.At(0, 2) = 3;
    m.At(1, 0) = 5;
    m.At(1, 1) = 4;
    m.At(1, 2) = -1;
    // Has to exist before FillLists runs, or the two messages would be missed.
    LogCapture log;
    AIManager::BoxLists lists = AIManager::FillLists(m);
    EXPECT_EQ(lists.boxesWithOneFilledSideOrLess, (std::vector<XY>{XY(0, 0)}));
    EXPECT_EQ(lists.badBoxes, (std::vector<XY>{XY(0, 1)}));
    EXPECT_EQ(lists.boxesWithThreeFilledSides, (std::vector<XY>{XY(0, 2)}));
    EXPECT_TRUE(log.Contains("A box with wrong value Found, box coordinate :1 ,0 with value of 5"));
    EXPECT_TRUE(log.Contains("A box with wrong value Found, box coordinate :1 ,2 with value of -1"));

    BoardMatrix empty(2, 2);
    AIManager::BoxLists zeros = AIManager::FillLists(empty);
    EXPECT_EQ(zeros.boxesWithOneFilledSideOrLess, (std::vector<XY>{XY(0, 0), XY(0, 1), XY(1, 0), XY(1, 1)}));
}

// Three elements have six orders, so 6000 rounds should give about 1000 of each. The standard
// deviation is about 29, which makes the tolerance of 120 roughly four of them.
TEST(AIManagerShuffle, TheForwardShuffleMakesEveryOrderEquallyLikely) {
    eng::Random::Seed(21);
    std::map<std::vector<int>, int> seen;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        std::vector<int> list{1, 2, 3};
        AIManager::ShuffleList(list);
        seen[list] += 1;
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_NEAR(count, rounds / 6, 120);
    }
    // A list of one has nothing to swap with and must come back unchanged.
    std::vector<int> single{9};
    AIManager::ShuffleList(single);
    EXPECT_EQ(single, std::vector<int>{9});
}

TEST_F(AIManagerTest, TheThinkDelayIsOneToThreeSecondsAndAnExtraMoveOneToThreeTenths) {
    std::vector<double> normal, prize;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        Open(3, 3, seed);
        // Open has switched mistakes off through this flag; they are possible again from here.
        gameplay().showTutorial = false;
        ai().SetHardness(85);
        // Box (1,1) can be taken at once: the first move is a capture, the next an extra move.
        for (LineSide s : {LineSide::Top, LineSide::Left, LineSide::Right}) {
            scene_->Prefill(1, 1, s);
        }
        // No frame has run since Open asked for the move, so this is also the moment at which the
        // think delay began.
        double start = scene_->Now();
        ASSERT_TRUE(scene_->harness().advanceUntil([&] { return gameplay().stats.lines == 1; }, 4));
        normal.push_back(scene_->Now() - start);
        // A mistake may have left the box, and then no extra move follows and there is nothing to
        // time.
        if (board().numberOfFilledBoxes == 1) {
            start = scene_->Now();
            ASSERT_TRUE(scene_->harness().advanceUntil([&] { return gameplay().stats.lines == 2; }, 4));
            prize.push_back(scene_->Now() - start);
        }
    }
    const double frame = dc::test::HeadlessHarness::kFrame;
    for (double t : normal) {
        EXPECT_GE(t, 1.0 - 1e-9);
        // A move is played on the first frame at or after its delay, so it may come up to one
        // frame late.
        EXPECT_LE(t, 3.0 + frame + 1e-9);
    }
    // Without this, the loop below would pass even if no seed had led to a capture.
    ASSERT_FALSE(prize.empty());
    for (double t : prize) {
        EXPECT_GE(t, 0.1 - 1e-9);
        EXPECT_LE(t, 0.3 + frame + 1e-9);
    }
}

TEST_F(AIManagerTest, TheThinkDelayIsExactlyTheSeededDrawFromItsRange) {
    // The draw is replayed from the seed with the rule's own bounds, so a changed bound moves the move.
    struct Case {
        bool isPrize;
        float low, high;  // seconds
    };
    const double frame = dc::test::HeadlessHarness::kFrame;
    for (const Case& c : {Case{false, 1.0f, 3.0f}, Case{true, 0.1f, 0.3f}}) {
        for (uint64_t seed : {4u, 9u, 23u}) {
            SCOPED_TRACE((c.isPrize ? "extra move, seed " : "normal move, seed ") + std::to_string(seed));
            scene_.reset();
            scene_ = std::make_unique<MatchScene>(MatchScene::Options{3, 3, 1, false});
            scene_->StartMatch(kOne);  // nothing asks the computer to move by itself
            // Hands the turn over by hand, so that the move asked for below is PlayerTwo's to make
            // and is the one pending move.
            gameplay().currentPlayerSide = kTwo;
            ai().SetHardness(85);
            eng::Random::Seed(seed);
            const double expected = eng::Random::Range(c.low, c.high);
            // Puts the sequence back, so the delay drawn inside the next call is the same number
            // as expected. That holds just as long as the delay is the first thing drawn.
            eng::Random::Seed(seed);
            const double start = scene_->Now();
            ai().DoAIActionWithDelay(c.isPrize);
            ASSERT_TRUE(scene_->harness().advanceUntil([&] { return gameplay().stats.lines == 1; }, 4));
            const double waited = scene_->Now() - start;
            EXPECT_GE(waited, expected - 1e-6);
            EXPECT_LT(waited, expected + frame + 1e-6);
        }
    }
}

TEST_F(AIManagerTest, TheTutorialThinkDelayIsExactlyOneSecondAndItsScriptPlaysTheLine) {
    Open(3, 3);
    int scripted = 0;
    scene_->parts().isDynamicTutorialStarted = [] { return false; };
    // Stands in for the tutorial's script and merely counts its calls, so no line reaches the
    // board.
    scene_->parts().fillNextLine = [&] { ++scripted; };
    ai().GoToTutorialMode();
    double start = scene_->Now();
    ai().DoAIActionWithDelay(false);
    // One frame short of a second, where the script must not have been called yet.
    scene_->harness().advance(1.0 - dc::test::HeadlessHarness::kFrame);
    EXPECT_EQ(scripted, 0);
    ASSERT_TRUE(scene_->harness().advanceUntil([&] { return scripted > 0; }, 0.1));
    EXPECT_NEAR(scene_->Now() - start, 1.0, dc::test::HeadlessHarness::kFrame + 1e-9);
    EXPECT_EQ(scripted, 1);
    EXPECT_EQ(gameplay().stats.lines, 0) << "the script plays the line, not the decision";
}

TEST_F(AIManagerTest, AMoveDueWhileTheConnectionIsLostIsPlayedWhenBoardPlayReturns) {
    Open(3, 3);
    scene_->harness().advanceFrames(2);
    gameplay().gameState = GameState::ConnectionLost;
    // Longer than the longest think delay, so the move has fallen due while the state forbids
    // playing it.
    scene_->harness().advance(4);
    EXPECT_EQ(gameplay().stats.lines, 0);
    gameplay().gameState = GameState::BoardPlay;
    // Two frames are far less than a new think delay, so a line here has to be the move that was
    // held back, not a newly started one.
    scene_->harness().advanceFrames(2);
    EXPECT_EQ(gameplay().stats.lines, 1);
}

// Ends a match in two ways while a move is pending, then starts another on the same scene. A
// pending move that survived would show as a line too early, or as a second line in one turn.
TEST_F(AIManagerTest, AMoveStillThinkingWhenTheMatchEndsIsDroppedAndNeverPlaysInTheNextMatch) {
    // The opponent lives for the whole run; the next match is a new board with the same opponent.
    struct Case {
        const char* end;
        std::function<void(GameplayManager&)> finish;
    };
    const std::vector<Case> cases = {
        {"resignation", [](GameplayManager& g) { g.scene().PlayerOneLost(true); }},
        {"battle decided", [](GameplayManager& g) { g.BattleFinished(kOne, false); }},
    };
    for (const Case& c : cases) {
        Open(3, 3);
        ASSERT_EQ(gameplay().currentPlayerSide, kTwo);
        c.finish(gameplay());  // while the computer is still thinking about its first line
        // Outlasts any think delay, so the old move would have been played by now if it were still
        // alive.
        scene_->harness().advance(4);
        EXPECT_EQ(gameplay().stats.lines, 0) << c.end;
        board().BuildBoard();
        scene_->StartMatch(kTwo);
        // The new match's own move comes after a think delay of at least one second.
        scene_->harness().advance(1.0 - 2 * dc::test::HeadlessHarness::kFrame);
        EXPECT_EQ(gameplay().stats.lines, 0) << c.end << ": the old match's move was played in the new one";
        // Together with the wait above this passes 3 s, the latest moment for the new match's
        // move.
        ASSERT_TRUE(scene_->harness().advanceUntil([&] { return gameplay().stats.lines == 1; }, 2.1));
        scene_->harness().advance(0.6);
        EXPECT_EQ(gameplay().stats.lines, 1) << c.end << ": one line for one turn";
        // A first line on an empty 3 x 3 board cannot close a box, so the turn has to pass.
        EXPECT_EQ(gameplay().currentPlayerSide, kOne);
    }
}

}  // namespace
