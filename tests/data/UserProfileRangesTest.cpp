// A damaged or hand-edited save on a real working database: every stored value the game reads comes
// back inside its range with a warning naming the field, and the file is mended once.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/UserProfileRanges.h"
#include "platform/core/Ticks.h"
#include "support/HeadlessHarness.h"
#include "support/LogCapture.h"
#include "support/TestDatabase.h"

namespace {

using eng::Ticks::perDay;
using eng::Ticks::perHour;

// The largest integer a SQLite column can hold, used for times so far ahead that adding anything
// to them would overflow.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

class UserProfileRangesTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness{5};
    dc::test::TestDatabase db;
    ORMLayer& orm = db.orm();

    // The cases work out their expected times before the profile is read and compare them exactly,
    // so this clock must not move on during a test.
    std::int64_t now() { return harness.engine().wallClock().nowTicks(); }
    // Asks the file directly, past the ORM layer's repairs and cache, to show what is really
    // stored. The column name is pasted into the SQL, so it has to be a plain column of
    // UserProfile.
    std::int64_t stored(const std::string& column) {
        return db.value("select " + column + " from UserProfile");
    }
    std::int64_t arenaIdOfLevel(int level) {
        return db.value("select id from Arena where idx = " + std::to_string(level));
    }
};

// The profile member a column is read into, as a 64-bit value.
std::int64_t member(const UserProfile& p, const std::string& column) {
    if (column == "coin")
        return p.coin;
    if (column == "XP")
        return p.XP;
    if (column == "level")
        return p.level;
    if (column == "offlineEnergy")
        return p.offlineEnergy;
    if (column == "dailyRewardClaimedTime")
        return p.dailyRewardClaimedTime;
    if (column == "offlineRefillEnergyCheckPoint")
        return p.offlineRefillEnergyCheckPoint;
    if (column == "totalPlayedCount")
        return p.totalPlayedCount;
    if (column == "totalSessionCount")
        return p.totalSessionCount;
    if (column == "totalWinedCount")
        return p.totalWinedCount;
    if (column == "totalLoosedCount")
        return p.totalLoosedCount;
    if (column == "totalFilledBoxes")
        return p.totalFilledBoxes;
    if (column == "maxScore")
        return p.maxScore;
    if (column == "totalScore")
        return p.totalScore;
    if (column == "totalPlayedTime")
        return p.totalPlayedTime;
    // A column without a branch has to fail loudly, because the 0 returned below is also what many
    // cases expect and would pass unnoticed.
    ADD_FAILURE() << "no member for " << column;
    return 0;
}

}  // namespace

TEST_F(UserProfileRangesTest, EveryStoredValueOutOfItsRangeIsReadIntoItAndTheFileIsMendedOnce) {
    // Sets the upper limit for offlineEnergy, which is why a stored 99 is read as 5.
    orm.SetMaxOfflineEnergy(5);
    const std::int64_t top = db.value("select max(idx) from Arena");
    struct Case {
        const char* column;
        std::int64_t storedValue;
        std::int64_t readAs;
    };
    // Most columns only have a floor of 0 here. Coins and XP also stop at the largest int, and
    // level at the last arena. A claim time two days ahead is pulled back to now, whereas the
    // refill check point is limited only by kLastTick.
    const std::vector<Case> cases = {
        {"coin", 5'000'000'000LL, std::numeric_limits<int>::max()},  // would wrap to 705032704
        {"coin", -6'000'000'000LL, 0},
        {"coin", -20, 0},
        {"XP", -5, 0},
        {"XP", 9'000'000'000LL, std::numeric_limits<int>::max()},
        {"level", -3, 0},
        {"level", 999, top},
        {"offlineEnergy", 99, 5},
        {"offlineEnergy", -3, 0},
        {"dailyRewardClaimedTime", kInt64Max, now()},
        {"dailyRewardClaimedTime", now() + 2 * perDay, now()},
        {"dailyRewardClaimedTime", -1, 0},
        {"offlineRefillEnergyCheckPoint", -7, 0},
        {"offlineRefillEnergyCheckPoint", kInt64Max, UserProfileRanges::kLastTick},
        {"totalPlayedCount", -1, 0},
        {"totalSessionCount", -4, 0},
        {"totalWinedCount", -1, 0},
        {"totalLoosedCount", -1, 0},
        {"totalFilledBoxes", -9, 0},
        {"maxScore", -2, 0},
        {"totalScore", -100, 0},
        {"totalPlayedTime", -60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " stored as " + std::to_string(c.storedValue));
        db.exec("update UserProfile set " + std::string(c.column) + " = " + std::to_string(c.storedValue));
        // Made anew in each round, after the damage is written, so it holds only the warnings of
        // this case's reads.
        dc::test::LogCapture log;
        const UserProfile read = *orm.GetProfile(true);
        EXPECT_EQ(member(read, c.column), c.readAs);
        // Passing false gives the cached profile, which must not keep the damaged value that the
        // read above met.
        EXPECT_EQ(member(*orm.GetProfile(false), c.column), c.readAs) << "the cache holds the repaired value";
        EXPECT_TRUE(log.contains(c.column)) << "the warning names the field";
        EXPECT_EQ(stored(c.column), c.readAs) << "the repaired value is stored";
        log.lines.clear();
        // Reads the file a second time. Since the first read stored the repair, there is nothing
        // left to warn about.
        EXPECT_EQ(member(*orm.GetProfile(true), c.column), c.readAs);
        EXPECT_TRUE(log.lines.empty()) << "a mended file is not warned about again";
        // 0 is inside the range of every column in the table, so this case can't add warnings to
        // the next one.
        db.exec("update UserProfile set " + std::string(c.column) + " = 0");
    }
}

TEST_F(UserProfileRangesTest, ValuesInsideTheirRangesAreReadAsTheyAreAndNothingIsWritten) {
    orm.SetMaxOfflineEnergy(5);
    // Coins, level and energy sit exactly on their upper limits and XP on its lower one, which
    // shows that the limits themselves are allowed.
    db.exec(
        "update UserProfile set coin = 2147483647, XP = 0, level = (select max(idx) from Arena), "
        "offlineEnergy = 5, dailyRewardClaimedTime = " +
        std::to_string(now() + 23 * perHour) + ", totalPlayedCount = 0");
    // Turns any write into an error, so a needless repair couldn't pass silently.
    db.exec("create trigger watch before update on UserProfile begin select raise(abort, 'written'); end");
    dc::test::LogCapture log;
    const UserProfile read = *orm.GetProfile(true);
    EXPECT_EQ(read.coin, std::numeric_limits<int>::max());
    EXPECT_EQ(read.offlineEnergy, 5);
    EXPECT_EQ(read.dailyRewardClaimedTime, now() + 23 * perHour) << "the clock set back a little is allowed";
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(UserProfileRangesTest, ALevelOutOfRangeTakesTheArenaOfTheLevelItIsReadAs) {
    struct Case {
        int storedLevel;
        int readAs;
    };
    const int top = static_cast<int>(db.value("select max(idx) from Arena"));
    for (const Case& c : {Case{-3, 0}, Case{5000, top}}) {
        // Each round starts from the arena of level 4, which belongs to neither expected level, so
        // a match below can only come from the repair.
        db.exec("update UserProfile set currentArenaId = " + std::to_string(arenaIdOfLevel(4)) +
                ", level = " + std::to_string(c.storedLevel));
        const UserProfile read = *orm.GetProfile(true);
        EXPECT_EQ(read.level, c.readAs);
        EXPECT_EQ(read.currentArenaId, arenaIdOfLevel(c.readAs));
        EXPECT_EQ(stored("currentArenaId"), arenaIdOfLevel(c.readAs));
    }
}

TEST_F(UserProfileRangesTest, AFileThatRefusesTheMendStillGivesTheRepairedValues) {
    db.exec("update UserProfile set coin = -40, offlineEnergy = -3");
    // Created after the damage is written, since it would refuse that update as well.
    db.exec(
        "create trigger refuse before update on UserProfile begin select raise(abort, 'disk refused'); end");
    dc::test::LogCapture log;
    const UserProfile read = *orm.GetProfile(true);
    EXPECT_EQ(read.coin, 0);
    EXPECT_EQ(read.offlineEnergy, 0);
    // The file keeps -40, yet the profile above and the coin count below both give 0, so the game
    // can go on with repaired values.
    EXPECT_EQ(stored("coin"), -40);
    EXPECT_TRUE(log.contains("could not be stored"));
    EXPECT_EQ(orm.GetUserCoin(), 0);
}

TEST_F(UserProfileRangesTest, CoinsNearTheTopOfTheRangeStopThereInsteadOfWrappingRound) {
    db.exec("update UserProfile set coin = 2147483600");
    // 2147483600 + 100 is held at 2147483647.
    orm.UpdateCoin(100);
    EXPECT_EQ(stored("coin"), std::numeric_limits<int>::max());
    // The subtraction starts from the held value: 2147483647 - 47 = 2147483600. The 53 coins cut
    // off above are not remembered.
    orm.UpdateCoin(-47);
    EXPECT_EQ(stored("coin"), std::numeric_limits<int>::max() - 47);
}

TEST_F(UserProfileRangesTest, TooWideNumbersInContentRowsAreHeldAtTheirFieldsRangeAndLogged) {
    // 4294967396 is 2^32 + 100, so keeping only the low 32 bits would turn it into a believable
    // price of 100.
    db.exec("update Army set price = 4294967396 where idx = 1");
    dc::test::LogCapture log;
    // The army with idx 1 has id 2, so this loads the row changed above.
    EXPECT_EQ(orm.GetArmyById(2).price, std::numeric_limits<int>::max()) << "not 100 after wrapping round";
    EXPECT_TRUE(log.contains("column price holds 4294967396"));
}
