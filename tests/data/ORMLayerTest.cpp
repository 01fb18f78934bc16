// ORMLayer on a real working database in a temporary data folder: the exact statements with their
// parameters, the cached profile and its staleness, relative updates, lookups and their failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/DataOutOfRange.h"
#include "data/ORMLayer.h"
#include "data/SqlError.h"
#include "platform/core/Random.h"
#include "support/HeadlessHarness.h"
#include "support/MatchScene.h"
#include "support/StatementTrace.h"
#include "support/TestDatabase.h"

using dc::test::StatementTrace;
using ::testing::ElementsAre;

// Each test gets its own harness and working database. The orm reference is taken once when the
// fixture is built, so the test that calls db.reopen() asks db.orm() again afterwards.
class ORMLayerTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness{7};
    dc::test::TestDatabase db;
    ORMLayer& orm = db.orm();

    // Reads the column with plain SQL and so shows what is in the database, whatever ORMLayer
    // holds in its cached profile.
    std::int64_t stored(const std::string& column) {
        return db.value("select " + column + " from UserProfile");
    }
    // Writes behind ORMLayer's back, which leaves a loaded profile cache out of date; the cache
    // tests depend on that. There is no where clause, because the tests work with a single profile
    // row.
    void store(const std::string& column, std::int64_t value) {
        db.exec("update UserProfile set " + column + " = " + std::to_string(value));
    }
    // Takes the idx of the castle and looks up its id, since the two differ: the castle with idx 5
    // has id 6. An idx without a castle would store null.
    void moveToCastleIdx(int idx) {
        db.exec("update UserProfile set currentCastleId = (select id from Castle where idx = " +
                std::to_string(idx) + ")");
    }
};

// ---- Statements and their parameters ----

struct StatementCase {
    const char* name;
    std::function<void(ORMLayer&)> act;
    std::vector<std::string> statements;  // as run, with the bound values written in
};

TEST_F(ORMLayerTest, EachUpdateRunsItsStatementWithParametersInOrder) {
    // The cases share one database and run in order, so the expected numbers follow from these:
    // coin 100 - 30 = 70, played count 7 + 1 = 8, and energy 3 rises to 4 before
    // ReduceOfflineEnergy brings it back to 3.
    store("coin", 100);
    store("offlineEnergy", 3);
    store("totalPlayedCount", 7);
    // Operations that work from the old value read the row first and then write. Plain setters go
    // straight to the update, except the two volume setters, which also read the profile.
    const std::string profileRead = "select * from userProfile";
    const std::vector<StatementCase> cases = {
        {"UpdateCoin",
         [](ORMLayer& o) { o.UpdateCoin(-30); },
         {profileRead, "UPDATE UserProfile SET coin = 70 where id = 1"}},
        {"UpdateXP", [](ORMLayer& o) { o.UpdateXP(42); }, {"UPDATE UserProfile SET XP = 42 where id = 1"}},
        {"IncreaseTotalPlayedCount",
         [](ORMLayer& o) { o.IncreaseTotalPlayedCount(); },
         {profileRead, "UPDATE UserProfile SET totalPlayedCount = 8 where id = 1"}},
        {"IncreaseOfflineEnergy",
         [](ORMLayer& o) { o.IncreaseOfflineEnergy(1, 5); },
         {profileRead, "UPDATE UserProfile SET offlineEnergy = 4 where id = 1"}},
        {"ReduceOfflineEnergy",
         [](ORMLayer& o) { o.ReduceOfflineEnergy(); },
         {profileRead, "UPDATE UserProfile SET offlineEnergy = 3 where id = 1"}},
        {"FullOfflineEnergy",
         [](ORMLayer& o) { o.FullOfflineEnergy(5); },
         {"UPDATE UserProfile SET offlineEnergy = 5 where id = 1"}},
        {"SetOfflineRefillEnergyCheckPoint",
         [](ORMLayer& o) { o.SetOfflineRefillEnergyCheckPoint(638712345678901234); },
         {"UPDATE UserProfile SET offlineRefillEnergyCheckPoint = 638712345678901234 where id = 1"}},
        {"UpdateMobileNumber",
         [](ORMLayer& o) { o.UpdateMobileNumber("09121234567"); },
         {"UPDATE UserProfile SET mobileNumber = '09121234567' where id = 1"}},
        {"SetUserName",
         [](ORMLayer& o) { o.SetUserName("o'brien"); },
         {"UPDATE UserProfile SET username = 'o''brien' where id = 1"}},
        {"SetNickName",
         [](ORMLayer& o) { o.SetNickName("آرش"); },
         {"UPDATE UserProfile SET nickname = 'آرش' where id = 1"}},
        {"SetRegistered",
         [](ORMLayer& o) { o.SetRegistered(1); },
         {"UPDATE UserProfile SET registered = 1 where id = 1"}},
        {"SetUserCurrentArmyId",
         [](ORMLayer& o) { o.SetUserCurrentArmyId(3); },
         {"UPDATE UserProfile SET currentArmyId = 3 where id = 1"}},
        {"SetUserFlag",
         [](ORMLayer& o) { o.SetUserFlag(12); },
         {"UPDATE UserProfile SET flagId = 12 where id = 1"}},
        {"setMusicVolume",
         [](ORMLayer& o) { o.setMusicVolume(0); },
         {profileRead, "UPDATE UserProfile SET musicVolume = 0 where id = 1"}},
        {"setSFXVolume",
         [](ORMLayer& o) { o.setSFXVolume(0); },
         {profileRead, "UPDATE UserProfile SET sfxVolume = 0 where id = 1"}},
        {"UnlockArmyByIndex",
         [](ORMLayer& o) { o.UnlockArmyByIndex(2); },
         {"UPDATE Army SET unlocked = 1 where idx = 2"}},
        {"PurchaceArmyByIndex",
         [](ORMLayer& o) { o.PurchaceArmyByIndex(2); },
         {"UPDATE Army SET purchased = 1 where idx = 2"}},
        {"PurchaseCastleById",
         [](ORMLayer& o) { o.PurchaseCastleById(4); },
         {"UPDATE Castle SET purchased =1  where id = 4"}},
    };
    for (const StatementCase& c : cases) {
        // A new trace for each case, so it holds just the statements of that one call.
        StatementTrace trace(db.dbManager().dynamicDB());
        c.act(orm);
        EXPECT_EQ(trace.statements(), c.statements) << c.name;
    }
    EXPECT_EQ(stored("coin"), 70);
    EXPECT_EQ(db.text("select nickname from UserProfile"), "آرش");
    // The trace shows the name as 'o''brien' because the value is written there as an SQL literal.
    // The stored text has a single quote, since the value itself is bound as a parameter.
    EXPECT_EQ(db.text("select username from UserProfile"), "o'brien");
    EXPECT_EQ(db.value("select purchased from Castle where id = 4"), 1);
}

TEST_F(ORMLayerTest, SaveUserProfileAfterGameplayWritesTheRewardsAndStatisticsOfTheGivenProfile) {
    // Changes are made to a copy of the profile. Nothing reaches the database until the copy is
    // passed to SaveUserProfileAfterGameplay, which writes the values it is given.
    UserProfile profile = *orm.GetProfile(true);
    profile.coin = 345;
    profile.XP = 17;
    profile.level = 3;
    profile.currentArenaId = 4;
    profile.musicVolume = false;
    profile.sfxVolume = true;
    profile.totalPlayedCount = 9;
    profile.totalWinedCount = 5;
    profile.totalLoosedCount = 4;
    profile.totalFilledBoxes = 61;
    profile.maxScore = 11;
    profile.totalScore = 61;
    profile.totalPlayedTime = 1234;
    // This field and the nickname are changed as well, but the statement must leave both out, so
    // the stored row keeps 0 and an empty name.
    profile.totalSessionCount = 77;
    profile.nickname = "not saved here";
    StatementTrace trace(db.dbManager().dynamicDB());
    orm.SaveUserProfileAfterGameplay(profile);
    EXPECT_THAT(
        trace.statements(),
        ElementsAre("UPDATE UserProfile SET coin = 345, XP = 17, level = 3, currentArenaId=4, musicVolume=0, "
                    "sfxVolume=1, totalPlayedCount=9, totalWinedCount=5, totalLoosedCount=4, "
                    "totalFilledBoxes=61, maxScore=11, totalScore=61, totalPlayedTime=1234 where id = 1"));
    EXPECT_EQ(db.text("select nickname from UserProfile"), "");
    EXPECT_EQ(stored("totalSessionCount"), 0) << "sessions are counted at start, not here";
}

TEST_F(ORMLayerTest, IncreaseTotalSessionCountAddsOneToTheStoredCount) {
    // The start value is stored with plain SQL, so 42 can only come from reading 41 and adding
    // one.
    db.exec("UPDATE UserProfile SET totalSessionCount = 41");
    orm.IncreaseTotalSessionCount();
    EXPECT_EQ(stored("totalSessionCount"), 42);
}

TEST_F(ORMLayerTest, DailyRewardClaimedStoresTheEnginesLocalTimeInTicks) {
    // Fixes the engine's clock, so the stored time can be compared exactly.
    harness.setWallTicks(638000000000000000);
    orm.DailyRewardClaimed();
    EXPECT_EQ(stored("dailyRewardClaimedTime"), 638000000000000000);
    EXPECT_EQ(orm.GetLastDailyRewardClaimTime(), 638000000000000000);
}

TEST_F(ORMLayerTest, StatementsArePreparedOnceAndReused) {
    orm.UpdateXP(1);
    // Statements are kept by their SQL text, so the text here must match the one UpdateXP uses.
    // The same address after a second update shows that the statement was not prepared again.
    const SqlStatement* first =
        &db.dbManager().dynamicDB().cached("UPDATE UserProfile SET XP = ? where id = 1");
    orm.UpdateXP(2);
    EXPECT_EQ(&db.dbManager().dynamicDB().cached("UPDATE UserProfile SET XP = ? where id = 1"), first);
    EXPECT_EQ(stored("XP"), 2);
}

// ---- The cached profile ----

TEST_F(ORMLayerTest, GetProfileFalseReturnsTheCacheWithoutTouchingTheDatabase) {
    // Loads the cache with 100 coins before the row is changed to 999 behind it.
    orm.GetProfile(true);
    store("coin", 999);
    StatementTrace trace(db.dbManager().dynamicDB());
    EXPECT_EQ(orm.GetProfile(false)->coin, 100);
    EXPECT_TRUE(trace.statements().empty());
    // Passing true reads the row and replaces the cache, which is why the following call with
    // false gives 999 as well.
    EXPECT_EQ(orm.GetProfile(true)->coin, 999);
    EXPECT_EQ(orm.GetProfile(false)->coin, 999);
}

TEST_F(ORMLayerTest, GetProfileFalseWithoutACacheReadsTheRow) {
    EXPECT_FALSE(orm.cachedUserProfile().has_value());
    // With nothing cached, false falls back to reading the row and keeps the result for later
    // calls.
    EXPECT_EQ(orm.GetProfile(false)->id, 1);
    EXPECT_TRUE(orm.cachedUserProfile().has_value());
}

TEST_F(ORMLayerTest, MusicSettingLeavesTheOldValueInTheCache) {
    // The setter reads the profile before it writes, which fills the empty cache with the old
    // value, and the write does not change the cache. Until a read with true, the cached profile
    // therefore still says the music is on.
    orm.setMusicVolume(0);
    EXPECT_TRUE(orm.GetProfile(false)->musicVolume);
    EXPECT_FALSE(orm.GetProfile(true)->musicVolume);
    orm.setSFXVolume(0);
    EXPECT_TRUE(orm.GetProfile(false)->sfxVolume);
    EXPECT_FALSE(orm.GetProfile(true)->sfxVolume);
}

TEST_F(ORMLayerTest, UpdatesLeaveTheCacheAndEarlierCopiesStale) {
    // Dereferencing the optional copies the profile, so this record is independent of the cache
    // and of later reads.
    UserProfile held = *orm.GetProfile(true);
    orm.SetNickName("Rostam");
    EXPECT_EQ(orm.GetProfile(false)->nickname, "");
    EXPECT_EQ(held.nickname, "");
    EXPECT_EQ(orm.GetProfile(true)->nickname, "Rostam");
    EXPECT_EQ(held.nickname, "") << "a fresh read builds a new record";
}

TEST_F(ORMLayerTest, MissingProfileRowGivesNoneAndKeepsTheCache) {
    orm.GetProfile(true);
    db.exec("delete from UserProfile");
    // A read that finds no row returns nothing but does not clear the cache, so the last known
    // profile stays available through cachedUserProfile.
    EXPECT_FALSE(orm.GetProfile(true).has_value());
    ASSERT_TRUE(orm.cachedUserProfile().has_value());
    EXPECT_EQ(orm.cachedUserProfile()->id, 1);
    // GetUserCoin goes to the database and not to the cached profile, so the missing row shows
    // here as an exception.
    EXPECT_THROW(orm.GetUserCoin(), DataOutOfRange);
    try {
        // SQLite treats an update that matches no row as a success. ORMLayer turns it into an
        // error for the profile, so that a lost save does not pass unnoticed.
        orm.SetNickName("lost");
        FAIL() << "an update without a profile row must not pass as done";
    } catch (const DataOutOfRange& error) {
        EXPECT_STREQ(error.what(),
                     "no profile row (id 1) for \"UPDATE UserProfile SET nickname = ? where id = 1\"");
    }
}

// ---- Relative updates ----

TEST_F(ORMLayerTest, RelativeUpdatesStartFromTheStoredValueNotTheCache) {
    // The cache now holds 100 coins and 5 energy. An update based on it would store 125 coins;
    // from the stored values the results are 500 + 25 = 525 and 1 + 2 = 3.
    orm.GetProfile(true);
    store("coin", 500);
    store("offlineEnergy", 1);
    orm.UpdateCoin(25);
    orm.IncreaseOfflineEnergy(2, 5);
    EXPECT_EQ(stored("coin"), 525);
    EXPECT_EQ(stored("offlineEnergy"), 3);
}

struct EnergyCase {
    const char* name;
    int storedEnergy;
    std::function<void(ORMLayer&)> act;
    int expected;
};

TEST_F(ORMLayerTest, EnergyOperationsKeepTheStoredLivesWithinTheirLimits) {
    // The second argument of IncreaseOfflineEnergy is the upper limit: 4 + 3 would be 7 and is cut
    // to 5. Reducing stops at 0.
    const std::vector<EnergyCase> cases = {
        {"increase 3 at 4 of 5", 4, [](ORMLayer& o) { o.IncreaseOfflineEnergy(3, 5); }, 5},
        {"increase 3 at 5 of 5", 5, [](ORMLayer& o) { o.IncreaseOfflineEnergy(3, 5); }, 5},
        {"increase 1 at 2 of 5", 2, [](ORMLayer& o) { o.IncreaseOfflineEnergy(1, 5); }, 3},
        {"reduce at 1", 1, [](ORMLayer& o) { o.ReduceOfflineEnergy(); }, 0},
        {"reduce at 0", 0, [](ORMLayer& o) { o.ReduceOfflineEnergy(); }, 0},
        {"full at 2", 2, [](ORMLayer& o) { o.FullOfflineEnergy(5); }, 5},
    };
    for (const EnergyCase& c : cases) {
        // Sets the start value again for each case, because the cases share one row.
        store("offlineEnergy", c.storedEnergy);
        c.act(orm);
        EXPECT_EQ(stored("offlineEnergy"), c.expected) << c.name;
    }
}

TEST_F(ORMLayerTest, ReduceOfflineEnergyAtZeroWritesNothing) {
    store("offlineEnergy", 0);
    StatementTrace trace(db.dbManager().dynamicDB());
    orm.ReduceOfflineEnergy();
    // The row is read to learn the current energy, and at 0 the method ends there without an
    // update.
    EXPECT_THAT(trace.statements(), ElementsAre("select * from userProfile"));
}

TEST_F(ORMLayerTest, UpdateCoinDoesNotGuardAgainstNegativeCoins) {
    store("coin", 100);
    // The sum is stored as it comes, 100 - 150 = -50; ORMLayer makes no check of the balance.
    orm.UpdateCoin(-150);
    EXPECT_EQ(stored("coin"), -50);
}

TEST_F(ORMLayerTest, IncreaseTotalPlayedCountAddsOneToTheStoredCount) {
    store("totalPlayedCount", 7);
    orm.IncreaseTotalPlayedCount();
    EXPECT_EQ(stored("totalPlayedCount"), 8);
    // The getter must agree with the stored column after the update.
    EXPECT_EQ(orm.GetUserTotalPlayedCount(), 8);
}

// ---- Armies and soldiers ----

TEST_F(ORMLayerTest, ArmiesAreListedByIdxAndFoundByIdAndType) {
    // A disabled army is left out of the list, so idx 3 is missing from the order below. The
    // lookups by id and by type have no such condition in their statements.
    db.exec("update Army set enabled = 0 where idx = 3");
    std::vector<int> order;
    for (const Army& army : orm.getArmys())
        order.push_back(army.idx);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 4}));
    // Ids start at 1 and idx at 0, so the army with id 3 has idx 2.
    const Army knights = orm.GetArmyById(3);
    EXPECT_EQ(knights.idx, 2);
    EXPECT_EQ(knights.title, "FromDB_ArmyTitle_Type3");
    EXPECT_EQ(knights.price, 1500);
    EXPECT_EQ(orm.GetArmyTypeById(5), ArmyType::ParsArmy);
    EXPECT_EQ(orm.GetUserArmyId(ArmyType::Wildlings), 4);
}

TEST_F(ORMLayerTest, GetCharacterFindsTheRowOfTheArmyAndRank) {
    // The army type is first turned into the army's id, which is then used with the rank to find
    // the row. Ninjas have the id 2.
    const Character character = orm.GetCharacter(ArmyType::Ninjas, 3);
    EXPECT_EQ(character.armyId, 2);
    EXPECT_EQ(character.rank, 3);
    EXPECT_EQ(character.health, 24);
    EXPECT_EQ(character.attack, 11);
}

TEST_F(ORMLayerTest, UnlockedButNotPurchasedArmyDrivesTheHint) {
    // The hint depends on both flags: in a new database the one unlocked army is already
    // purchased, so it is false. It becomes true when another army is unlocked and false again
    // once that army is bought.
    EXPECT_FALSE(orm.AnyUnlockedButNotPurchasedArmy());
    orm.UnlockArmyByIndex(1);
    EXPECT_TRUE(orm.AnyUnlockedButNotPurchasedArmy());
    orm.PurchaceArmyByIndex(1);
    EXPECT_FALSE(orm.AnyUnlockedButNotPurchasedArmy());
}

TEST_F(ORMLayerTest, UnlockingAnIdxWithoutArmyChangesNothing) {
    // The armies have idx 0 to 4, so this update matches no row. Unlike an update of the profile,
    // it passes without an error.
    orm.UnlockArmyByIndex(5);
    EXPECT_EQ(db.value("select count(*) from Army where unlocked = 1"), 1);
}

// ---- Castles ----

TEST_F(ORMLayerTest, NextCastleFollowsTheCurrentOneUntilTheLast) {
    // The last castle has idx 19, so from 18 there is one more step and from 19 there is none.
    moveToCastleIdx(18);
    EXPECT_EQ(orm.GetNextCastle()->idx, 19);
    moveToCastleIdx(19);
    EXPECT_FALSE(orm.GetNextCastle().has_value());
    EXPECT_EQ(orm.GetUserCastle().idx, 19);
}

TEST_F(ORMLayerTest, AProfileCastleIdThatNamesNoRowCountsAsTheFirstCastle) {
    // No castle has this id. Both lookups then act as if the first castle were the current one,
    // giving idx 0 and idx 1, and a log line names the id.
    db.exec("update UserProfile set currentCastleId = 555");
    dc::test::LogCapture log;
    EXPECT_EQ(orm.GetUserCastle().idx, 0);
    EXPECT_EQ(orm.GetNextCastle()->idx, 1);
    EXPECT_TRUE(log.Contains("castle id 555 names no row"));
    orm.UpgradeCastleOneLevel();  // repairs the profile: the second castle is bought and current
    EXPECT_EQ(db.value("select idx from Castle where id = (select currentCastleId from UserProfile)"), 1);
}

TEST_F(ORMLayerTest, CastleByIndexStopsAtTwentyWithoutAQuery) {
    StatementTrace trace(db.dbManager().dynamicDB());
    // An index of 20 or more is turned away before the database is asked, which the empty trace
    // shows. A negative index is not: it runs the query and raises DataOutOfRange.
    EXPECT_FALSE(orm.GetCastleByIndex(20).has_value());
    EXPECT_TRUE(trace.statements().empty());
    EXPECT_EQ(orm.GetCastleByIndex(19)->idx, 19);
    EXPECT_EQ(orm.GetLastCastle().idx, 19);
    EXPECT_EQ(orm.GetCastleById(7).idx, 6);
}

TEST_F(ORMLayerTest, UpgradeCastleOneLevelBuysTheNextCastleAndMakesItCurrent) {
    // Starting from idx 4, the upgrade must buy the castle with idx 5, whose id is 6; that id
    // appears in both expected updates.
    moveToCastleIdx(4);
    StatementTrace trace(db.dbManager().dynamicDB());
    orm.UpgradeCastleOneLevel();
    EXPECT_EQ(db.value("select idx from Castle where id = (select currentCastleId from UserProfile)"), 5);
    EXPECT_EQ(db.value("select purchased from Castle where idx = 5"), 1);
    // The upgrade runs other statements too, so this looks for the two updates among them and does
    // not check their order.
    EXPECT_THAT(
        trace.statements(),
        ::testing::IsSupersetOf({std::string("UPDATE Castle SET purchased =1  where id = 6"),
                                 std::string("UPDATE UserProfile SET currentCastleId = 6 where id = 1")}));
}

TEST_F(ORMLayerTest, UpgradeCastleOneLevelOnTheLastCastleWritesNothing) {
    moveToCastleIdx(19);
    // Without a next castle the upgrade throws, and the number of purchased castles stays at the
    // one a new database starts with.
    EXPECT_THROW(orm.UpgradeCastleOneLevel(), DataOutOfRange);
    EXPECT_EQ(db.value("select count(*) from Castle where purchased = 1"), 1);
}

TEST_F(ORMLayerTest, UpgradeCastleOneLevelIsUndoneWhenTheProfileWriteFails) {
    // SQLite itself ends the whole transaction on some failures (rollback here, a full disk in the field);
    // the player must still hear of the failure itself, and the next upgrade must work.
    for (const char* kind : {"abort", "fail", "rollback"}) {
        // The trigger refuses just the change of the current castle, so a purchase made by the
        // same upgrade has to be undone with it. With abort and fail SQLite leaves the transaction
        // open; with rollback it has already ended it.
        db.exec(std::string("create trigger refuse before update of currentCastleId on UserProfile "
                            "begin select raise(") +
                kind + ", 'injected failure'); end");
        try {
            orm.UpgradeCastleOneLevel();
            ADD_FAILURE() << kind << ": the failed write must be reported";
        } catch (const SqlError& error) {
            // After the rollback kind, another rollback would fail because no transaction is open.
            // That second error must not replace the first one.
            EXPECT_STREQ(error.what(), "injected failure") << kind;
        }
        EXPECT_EQ(db.value("select purchased from Castle where idx = 1"), 0)
            << kind << ": no castle paid for and lost";
        EXPECT_EQ(orm.GetUserCastle().idx, 0) << kind;
        // The name must be free before the next round creates the trigger again, and the last
        // upgrade has to run without it.
        db.exec("drop trigger refuse");
    }
    // Succeeds only if no failed round left a transaction open, since SQLite does not allow one
    // inside another.
    orm.UpgradeCastleOneLevel();
    EXPECT_EQ(orm.GetUserCastle().idx, 1);
}

// ---- Arenas, flags and opponents ----

TEST_F(ORMLayerTest, ArenasAreFoundByIdAndByLevel) {
    // The level is the zero-based idx, so level 3 is the arena with id 4.
    EXPECT_EQ(orm.GetArenaByLevel(3).id, 4);
    EXPECT_EQ(orm.GetArenaById(4).idx, 3);
    EXPECT_EQ(orm.FindArenaByLevel(39)->idx, 39);
    // The arenas end at idx 39. FindArenaByLevel returns nothing beyond that, while
    // GetArenaByLevel throws for the same level.
    EXPECT_FALSE(orm.FindArenaByLevel(40).has_value());
}

TEST_F(ORMLayerTest, FlagsComeInStoredOrder) {
    const std::vector<Flag> flags = orm.GetFlags();
    // Stops the test when the size is wrong, because the lines below use the first, second and
    // last elements.
    ASSERT_EQ(flags.size(), 26u);
    EXPECT_EQ(flags.front().flagPattern, "Flag_01");
    EXPECT_EQ(flags.back().flagPattern, "Flag_26");
    // Flag ids start at 1, so id 2 is the element at position 1.
    EXPECT_EQ(orm.GetFlagById(2).flagColor, flags[1].flagColor);
}

// One lookup that finds nothing, with the exact message, so a maintainer who changes the text of a
// statement must change it here too.
struct MissingRowCase {
    const char* name;
    std::function<void(ORMLayer&)> act;
    const char* message;
};

TEST_F(ORMLayerTest, LookupsWithoutARowRaiseOutOfRangeWithTheStatement) {
    // The message contains the statement with its placeholders, followed by the bound values. For
    // the character these are 3 and 5: the id of the Knights army, found first, and the requested
    // rank.
    const std::vector<MissingRowCase> cases = {
        {"army", [](ORMLayer& o) { o.GetArmyById(99); },
         "no row for \"select * from Army where id = ?\" with (99)"},
        {"army type", [](ORMLayer& o) { o.GetUserArmyId(static_cast<ArmyType>(7)); },
         "no row for \"select * from Army where idx= ?\" with (7)"},
        {"character", [](ORMLayer& o) { o.GetCharacter(ArmyType::Knights, 5); },
         "no row for \"select * from Character where ArmyId = ? and rank = ?\" with (3, 5)"},
        {"castle", [](ORMLayer& o) { o.GetCastleById(0); },
         "no row for \"select * from Castle where id = ?\" with (0)"},
        {"castle idx", [](ORMLayer& o) { o.GetCastleByIndex(-1); },
         "no row for \"select * from Castle where idx = ?\" with (-1)"},
        {"arena", [](ORMLayer& o) { o.GetArenaByLevel(40); },
         "no row for \"select * from Arena where idx = ?\" with (40)"},
        {"arena id", [](ORMLayer& o) { o.GetArenaById(41); },
         "no row for \"select * from Arena where id = ?\" with (41)"},
        {"flag", [](ORMLayer& o) { o.GetFlagById(27); },
         "no row for \"select * from Flag where id = ?\" with (27)"},
    };
    for (const MissingRowCase& c : cases) {
        try {
            c.act(orm);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DataOutOfRange& error) {
            EXPECT_STREQ(error.what(), c.message) << c.name;
        }
    }
}

TEST_F(ORMLayerTest, RandomBotIsUniformAndFollowsTheEngineGenerator) {
    // Leaves four bots, so 4000 picks should give about 1000 each. The standard deviation is about
    // 27, which makes 100 a generous limit.
    db.exec("delete from Bot where id > 4");
    std::map<int, int> picks;
    for (int i = 0; i < 4000; ++i) {
        ++picks[orm.GetRandomBotInfo().id];
    }
    ASSERT_EQ(picks.size(), 4u);
    for (const auto& [id, count] : picks) {
        EXPECT_NEAR(count, 1000, 100) << "bot " << id;
    }
    // Seeds the engine's generator on each call, so both runs start from the same state. They can
    // match only if the choice of a bot takes its randomness from that generator.
    auto sequence = [&] {
        eng::Random::Seed(99);
        std::vector<int> ids;
        for (int i = 0; i < 20; ++i)
            ids.push_back(orm.GetRandomBotInfo().id);
        return ids;
    };
    EXPECT_EQ(sequence(), sequence());
}

TEST_F(ORMLayerTest, RandomBotWithAnEmptyTableRaisesOutOfRange) {
    // With no rows there is nothing to choose from, and the method must raise the error instead of
    // returning a blank bot.
    db.exec("delete from Bot");
    EXPECT_THROW(orm.GetRandomBotInfo(), DataOutOfRange);
}

// ---- Names without regard to case, and failures of the file ----

TEST_F(ORMLayerTest, ColumnsAreMappedWithoutRegardToCase) {
    // Rebuilds the Flag table with its names in another case and one more column. The values are
    // the same, so the lookup must match the columns by name without regard to case and ignore the
    // extra one.
    db.exec(
        "create table Flag2 (ID integer primary key, FLAGPATTERN text, flagcolor text, extra text);"
        "insert into Flag2 select id, flagPattern, flagColor, 'x' from Flag; drop table Flag;"
        "alter table Flag2 rename to FLAG");
    // The table was replaced after the fixture opened the database, so it is opened again and the
    // layer is taken from db afterwards.
    db.reopen();
    const Flag flag = db.orm().GetFlagById(3);
    EXPECT_EQ(flag.id, 3);
    EXPECT_EQ(flag.flagPattern, "Flag_03");
    EXPECT_EQ(flag.flagColor, db.text("select flagcolor from FLAG where ID = 3"));
}

TEST_F(ORMLayerTest, ALockedDatabaseFailsTheUpdateWithSqlitesMessage) {
    // Takes the lock on a connection other than the one ORMLayer uses, which is why the update
    // meets a locked database.
    db.exec("begin exclusive");
    try {
        orm.UpdateXP(5);
        FAIL() << "the update cannot have been written";
    } catch (const SqlError& error) {
        EXPECT_STREQ(error.what(), "database is locked");
        // The error carries the statement with its placeholder, without the bound value.
        EXPECT_EQ(error.sql(), "UPDATE UserProfile SET XP = ? where id = 1");
    }
    // Releases the lock. The second update then shows that the failed attempt left the reused
    // statement fit to run again.
    db.exec("commit");
    orm.UpdateXP(5);
    EXPECT_EQ(stored("XP"), 5);
}

TEST_F(ORMLayerTest, TheFirstLayerCreatedIsTheInstance) {
    EXPECT_EQ(ORMLayer::instance, &orm);
    {
        // A second layer on the same connection. Neither creating it nor destroying it at the end
        // of the block may change the static pointer, which belongs to the first layer.
        ORMLayer second(db.dbManager().dynamicDB());
        EXPECT_EQ(ORMLayer::instance, &orm);
    }
    EXPECT_EQ(ORMLayer::instance, &orm);
}
