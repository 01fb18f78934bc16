// Free play's rows in the working database: the set-up's round trip, a save from before free play (no
// tables), the results counted per board size and opponent, and damaged values brought into range.
#include <gtest/gtest.h>

#include "data/FreePlayStore.h"
#include "data/SqlConnection.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"

// Checks that free play's set-up and results survive storage through FreePlayStore, whose
// functions take the connection as an argument. Each test writes through the store or damages the
// tables with raw SQL, then compares what the store loads with whole expected values. The set-up
// lives in a single row that each save replaces, while results are added up in rows keyed by board
// size and opponent. The db() helper asks the manager for the connection on each call, so a call
// after reopen() doesn't rely on a reference taken before it.
class FreePlayStoreTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness;
    dc::test::TestDatabase database;
    SqlConnection& db() { return database.dbManager().dynamicDB(); }
};

TEST_F(FreePlayStoreTest, ASavedSetUpIsReadBackAfterARestart) {
    FreePlaySetup setup;
    setup.size = {9, 7};
    setup.opponent = FreePlayOpponent::Demo;
    setup.demoStrengths = {OpponentStrength::Easy, OpponentStrength::Expert};
    setup.armies = {ArmyType::ParsArmy, ArmyType::Knights};
    setup.arenaLevels = {2, 5};
    setup.battle = false;
    // The second name uses letters outside ASCII, so the round trip also has to keep multi-byte
    // text unchanged.
    setup.names = {"Sara", "\u0645\u0627\u0647\u0627\u0646"};
    FreePlayStore::SaveSetup(db(), setup);
    database.reopen();
    EXPECT_EQ(FreePlayStore::LoadSetup(db()), setup);
    setup.size = {3, 3};
    FreePlayStore::SaveSetup(db(), setup);  // the one row is replaced
    EXPECT_EQ(database.value("select count(*) from freePlaySettings"), 1);
    EXPECT_EQ(FreePlayStore::LoadSetup(db()), setup);
}

TEST_F(FreePlayStoreTest, ASaveFromBeforeFreePlayOpensAndGetsItsTablesOnTheFirstWrite) {
    database.exec("drop table freePlaySettings");
    database.exec("drop table freePlayStats");
    database.reopen();
    // An empty optional means that no set-up is stored, which differs from a stored default
    // set-up, as the last check of this test shows.
    EXPECT_EQ(FreePlayStore::LoadSetup(db()), std::nullopt);
    EXPECT_TRUE(FreePlayStore::LoadStats(db()).empty());
    // The result is recorded before any set-up is saved, so RecordResult has to cope with the
    // missing tables by itself.
    FreePlayStore::RecordResult(db(), {4, 3}, FreePlayOpponent::Hard, FreePlayOutcome::Won);
    FreePlayStore::SaveSetup(db(), FreePlaySetup{});
    EXPECT_EQ(FreePlayStore::LoadStats(db()).size(), 1u);
    EXPECT_EQ(FreePlayStore::LoadSetup(db()), FreePlaySetup{});
}

// A settings row written before the names were kept: read with blank names, and its first write adds the
// name columns and keeps the rest.
TEST_F(FreePlayStoreTest, ASettingsRowFromBeforeTheNamesGetsTheirColumnsOnItsFirstWrite) {
    database.exec("drop table freePlaySettings");
    database.exec(
        "CREATE TABLE freePlaySettings (id INTEGER PRIMARY KEY CHECK (id = 1), width INTEGER NOT NULL, "
        "height INTEGER NOT NULL, opponent INTEGER NOT NULL, leftStrength INTEGER NOT NULL, rightStrength "
        "INTEGER NOT NULL, leftArmy INTEGER NOT NULL, rightArmy INTEGER NOT NULL, leftArena INTEGER NOT "
        "NULL, "
        "rightArena INTEGER NOT NULL, battle INTEGER NOT NULL)");
    // With no column list the eleven values go in by position: width 4, height 3, opponent 4,
    // strengths 0 and 3, armies 1 and 2, arenas 0 and 0, battle 1. Opponent 4 is read back below
    // as TwoPlayers.
    database.exec("insert into freePlaySettings values (1, 4, 3, 4, 0, 3, 1, 2, 0, 0, 1)");
    database.reopen();
    std::optional<FreePlaySetup> old = FreePlayStore::LoadSetup(db());
    // Stops the test here if nothing was loaded, because the lines below dereference the optional.
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->size, (BoardSize{4, 3}));
    EXPECT_EQ(old->opponent, FreePlayOpponent::TwoPlayers);
    EXPECT_EQ(old->names, (std::array<std::string, 2>{}));
    old->names = {"Sara", "Omid"};
    FreePlayStore::SaveSetup(db(), *old);
    EXPECT_EQ(FreePlayStore::LoadSetup(db()), old);
    EXPECT_EQ(database.value("select count(*) from freePlaySettings"), 1);
}

TEST_F(FreePlayStoreTest, ResultsAreCountedPerSizeAndOpponentTheMostPlayedFirst) {
    using O = FreePlayOutcome;
    const struct {
        BoardSize size;
        FreePlayOpponent opponent;
        O outcome;
    } results[] = {{{5, 5}, FreePlayOpponent::Expert, O::Lost}, {{3, 3}, FreePlayOpponent::Easy, O::Won},
                   {{5, 5}, FreePlayOpponent::Expert, O::Won},  {{5, 5}, FreePlayOpponent::Expert, O::Lost},
                   {{5, 5}, FreePlayOpponent::Hard, O::Drawn},  {{3, 3}, FreePlayOpponent::Easy, O::Drawn}};
    for (const auto& r : results) {
        FreePlayStore::RecordResult(db(), r.size, r.opponent, r.outcome);
    }
    const std::vector<FreePlayStatsRow> rows = FreePlayStore::LoadStats(db());
    // The numbers are played, won and lost. Expert on 5x5 has three games, one won and two lost. A
    // draw adds only to the played count, so Easy shows 2, 1, 0 and Hard, with its single draw, 1,
    // 0, 0.
    const std::vector<FreePlayStatsRow> expected = {{{5, 5}, FreePlayOpponent::Expert, 3, 1, 2},
                                                    {{3, 3}, FreePlayOpponent::Easy, 2, 1, 0},
                                                    {{5, 5}, FreePlayOpponent::Hard, 1, 0, 0}};
    EXPECT_EQ(rows, expected);
    // The main game's statistics are not touched.
    EXPECT_EQ(database.value("select totalPlayedCount + totalWinedCount + totalLoosedCount from UserProfile"),
              0);
}

TEST_F(FreePlayStoreTest, DamagedValuesComeBackInTheirRanges) {
    FreePlayStore::SaveSetup(db(), FreePlaySetup{});
    database.exec(
        "update freePlaySettings set width = 40, opponent = 9, leftStrength = -3, rightArmy = 7, "
        "leftArena = 99, leftName = 'Al', rightName = '  Omid  '");
    const std::optional<FreePlaySetup> loaded = FreePlayStore::LoadSetup(db());
    ASSERT_TRUE(loaded.has_value());
    // The damaged row still loads, and the values are checked after Clamped(10). Arena level 99
    // then becomes 9, the last of ten levels counted from 0, while the opponent 9 becomes Medium.
    const FreePlaySetup s = loaded->Clamped(10);
    EXPECT_EQ(s.size, BoardSize{});
    EXPECT_EQ(s.opponent, FreePlayOpponent::Medium);
    EXPECT_EQ(s.demoStrengths[0], OpponentStrength::Hard);
    EXPECT_EQ(s.armies[1], ArmyType::Vikings);
    EXPECT_EQ(s.arenaLevels[0], 9);
    EXPECT_EQ(s.names[0], "");  // too short for a name: the default
    EXPECT_EQ(s.names[1], "Omid");
}
