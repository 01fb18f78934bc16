// Leaving the match: back within 10 s it goes on; after more than 10 s away, or by quitting the game,
// it is lost as a resignation (no coins, the loss XP, one life), and the quit's loss is already saved
// when the program's loop ends. The tutorial is never lost this way.
#include <gtest/gtest.h>

#include "MainGameFixture.h"
#include "shell/AppFocusController.h"

namespace dc::test {
namespace {

// Brings a real match to the human's turn, takes the focus away or asks to quit, and compares the
// stored profile with a copy read beforehand. The wall clock is set by hand, apart from the
// frames, so an hour away costs no waiting; it counts ten million ticks to the second. One helper
// holds everything that a loss must change, and the cases that are no loss check that the results
// are not showing.
constexpr int64_t kTicksPerSecond = 10'000'000;

struct AwayCase {
    // Becomes part of the test's name, so it must be unique and hold no spaces.
    const char* name;
    double secondsAway;
    bool lost;
};

// The cases close in on the limit from both sides, at 9.9 and 10.5 s.
const AwayCase kAway[] = {
    {"NineSecondsAwayContinues", 9, false},
    {"JustUnderTenSecondsContinues", 9.9, false},
    {"TenAndAHalfSecondsAwayLoses", 10.5, true},
    {"AnHourAwayLoses", 3600, true},
};

struct Profile {
    int64_t coin, energy, played;
};

Profile Stored(MainGameFixture& f) {
    // Read from the database rather than from the running game, so a result that was not saved
    // counts as missing.
    return {f.database().value("SELECT coin FROM UserProfile"),
            f.database().value("SELECT offlineEnergy FROM UserProfile"),
            f.database().value("SELECT totalPlayedCount FROM UserProfile")};
}

void ExpectLostAsResignation(MainGameFixture& f, const Profile& before) {
    const Profile after = Stored(f);
    EXPECT_EQ(after.coin, before.coin) << "a resignation earns no coins";
    EXPECT_EQ(after.energy, before.energy - 1);
    EXPECT_EQ(after.played, before.played + 1);
    EXPECT_EQ(f.gameplay().gameState, GameState::ShowingResults);
    EXPECT_EQ(f.gameplay().winner, PlayersSide::PlayerTwo);
    EXPECT_EQ(f.gameplay().GetGainedXP(), f.gameplay().looserXPGiftAmount);
}

class AwayFromTheMatch : public ::testing::TestWithParam<AwayCase> {};

TEST_P(AwayFromTheMatch, LosesOnlyAfterMoreThanTenSeconds) {
    const AwayCase& c = GetParam();
    MainGameFixture f;
    ASSERT_TRUE(f.WaitForHumanTurn());
    const Profile before = Stored(f);
    f.engine().input().setFocus(false);
    // The loss of focus gets its own frame at the old time. If the clock moved first, the absence
    // would seem to begin after the jump and have no length.
    f.harness().advanceFrames(1);
    // The clock takes an absolute time, so the absence is added to the present one: 10.5 s are
    // 105,000,000 ticks.
    f.harness().setWallTicks(f.engine().wallClock().nowTicks() +
                             static_cast<int64_t>(c.secondsAway * kTicksPerSecond));
    f.engine().input().setFocus(true);
    f.harness().advanceFrames(1);
    if (c.lost) {
        ExpectLostAsResignation(f, before);
        // The loss is shown after the resignation's 3 s.
        EXPECT_TRUE(f.harness().advanceUntil(
            [&] { return f.dialogs().getActiveDialog(DialogTypes::LooseDialog) != nullptr; }, 4));
    } else {
        EXPECT_NE(f.gameplay().gameState, GameState::ShowingResults);
        EXPECT_EQ(Stored(f).played, before.played);
    }
}

INSTANTIATE_TEST_SUITE_P(Focus, AwayFromTheMatch, ::testing::ValuesIn(kAway),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppFocusController, QuittingDuringAMatchSavesItsLossBeforeTheLoopEnds) {
    MainGameFixture f;
    ASSERT_TRUE(f.WaitForHumanTurn());
    const Profile before = Stored(f);
    f.engine().input().requestQuit();
    f.harness().advanceFrames(1);  // the frame in which the program sees the quit and stops
    ASSERT_TRUE(f.engine().input().quitRequested());
    // No further frame runs before this check, so anything saved later than the quit's own frame
    // would fail it.
    ExpectLostAsResignation(f, before);
}

TEST(AppFocusController, AFocusThatComesBackWithoutHavingGoneIsNoAbsence) {
    MainGameFixture f;
    ASSERT_TRUE(f.WaitForHumanTurn());
    // A minute passes with the focus never lost, so the return below has no departure to be
    // measured from.
    f.harness().setWallTicks(f.engine().wallClock().nowTicks() + 60 * kTicksPerSecond);
    f.engine().input().setFocus(true);
    f.harness().advanceFrames(1);
    EXPECT_NE(f.gameplay().gameState, GameState::ShowingResults);
}

TEST(AppFocusController, TheTutorialIsNeverLostByLeavingOrQuitting) {
    MainGameFixture f;
    ASSERT_TRUE(f.WaitForHumanTurn());
    f.gameplay().showTutorial = true;
    ASSERT_TRUE(f.gameplay().IsInTutorialMode());
    const Profile before = Stored(f);
    f.engine().input().setFocus(false);
    f.harness().advanceFrames(1);
    f.harness().setWallTicks(f.engine().wallClock().nowTicks() + 60 * kTicksPerSecond);
    f.engine().input().setFocus(true);
    f.engine().input().requestQuit();
    f.harness().advanceFrames(1);
    EXPECT_NE(f.gameplay().gameState, GameState::ShowingResults);
    EXPECT_EQ(Stored(f).played, before.played);
}

}  // namespace
}  // namespace dc::test
