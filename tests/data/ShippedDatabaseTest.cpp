// Checks the shipped game database itself: every table and column, and every reference the game
// relies on (a missing row would abandon a player's action at run time).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "data/SqlConnection.h"

namespace {

// DC_ASSET_DIR has to be defined by the build as the path of the asset directory.
const std::string kShippedDb = std::string(DC_ASSET_DIR) + "/db/dots-and-castles.db";

class ShippedDatabase : public ::testing::Test {
protected:
    // Opened again for each test, as the framework builds a new fixture every time. Read-only mode
    // keeps a test from altering the file that ships with the game.
    SqlConnection db{kShippedDb, SqlConnection::Mode::ReadOnly};

    // Meant for queries such as count(*), which give one row even when nothing matches. The SQL
    // text is printed if no row comes back.
    std::int64_t count(const std::string& sql) {
        SqlStatement statement = db.prepare(sql);
        EXPECT_TRUE(statement.step()) << sql;
        return statement.int64At(0);
    }
    // Keeps the rows in the order the query delivers them, so callers that care about order put it
    // in the SQL. No rows give an empty list.
    std::vector<std::int64_t> column(const std::string& sql) {
        SqlStatement statement = db.prepare(sql);
        std::vector<std::int64_t> values;
        while (statement.step()) {
            values.push_back(statement.int64At(0));
        }
        return values;
    }
};

struct TableColumns {
    const char* table;
    std::vector<std::string> columns;
};

// Columns stand in the order in which the table defines them, because the comparison is by
// position. A column added to the database must be added here at the same place.
const std::vector<TableColumns> kTables = {
    {"UserProfile",
     {"id",
      "username",
      "nickname",
      "avatarId",
      "flagId",
      "mobileNumber",
      "registered",
      "dailyRewardClaimedTime",
      "lastUpdatedTime",
      "coin",
      "XP",
      "level",
      "currentArmyId",
      "currentArenaId",
      "currentCastleId",
      "offlineEnergy",
      "offlineRefillEnergyCheckPoint",
      "offlineEnergyNotification",
      "maxScore",
      "totalScore",
      "totalPlayedTime",
      "totalPlayedCount",
      "totalSessionCount",
      "totalFilledBoxes",
      "totalWinedCount",
      "totalLoosedCount",
      "totalPaidCoins",
      "totalGainedXP",
      "totalOneSidedFilledBoxes",
      "totalTwoSidedFilledBoxes",
      "totalThreeSidedFilledBoxes",
      "totalFourSidedFilledBoxes",
      "musicVolume",
      "sfxVolume"}},
    {"Army",
     {"id", "idx", "title", "image", "description", "level", "enabled", "unlocked", "purchased", "requiredXP",
      "price"}},
    {"Character", {"id", "title", "symbol", "description", "health", "attack", "armyId", "rank", "enabled"}},
    {"Castle",
     {"id", "idx", "title", "image", "symbol", "level", "health", "enabled", "unlocked", "purchased",
      "price"}},
    {"Arena", {"id", "idx", "title", "symbol", "enabled", "unlocked", "requiredXP"}},
    {"Flag", {"id", "flagPattern", "flagColor"}},
    {"Bot", {"id", "nickname", "flagId"}},
    {"DBINFO", {"id", "version", "comment", "status"}},
};

// Equal neighbours count as a failure: 1, 2, 2 is not rising. An empty list or a single value
// passes, so the number of rows has to be checked separately. Starting at 1 keeps i - 1 valid.
bool isStrictlyRising(const std::vector<std::int64_t>& values) {
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] <= values[i - 1]) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(ShippedDatabase, HasEveryTableWithExactlyItsColumns) {
    for (const TableColumns& table : kTables) {
        // table_info gives one row per column, and none for an unknown table. A missing table thus
        // shows up as an empty list that differs from the expected one.
        SqlStatement info = db.prepare(std::string("PRAGMA table_info(") + table.table + ")");
        std::vector<std::string> names;
        while (info.step()) {
            names.push_back(info.text("name"));
        }
        EXPECT_EQ(names, table.columns) << table.table;
    }
}

TEST_F(ShippedDatabase, ProfileRowHoldsANewPlayersValues) {
    // Inner joins drop the profile row if one of its four ids points nowhere, so the first step
    // below doubles as a reference check. The aliases are needed because idx and purchased occur
    // in several of the joined tables.
    SqlStatement profile = db.prepare(
        "select p.*, a.idx as armyIdx, r.idx as arenaIdx, c.idx as castleIdx, c.purchased as castleBought, "
        "a.purchased as armyBought, f.id as flagRow from UserProfile p join Army a on a.id = p.currentArmyId "
        "join Arena r on r.id = p.currentArenaId join Castle c on c.id = p.currentCastleId "
        "join Flag f on f.id = p.flagId");
    ASSERT_TRUE(profile.step()) << "the profile must reference an existing army, arena, castle and flag";
    EXPECT_EQ(profile.int64("id"), 1);
    EXPECT_EQ(profile.int64("level"), 0);
    EXPECT_EQ(profile.int64("XP"), 0);
    EXPECT_EQ(profile.int64("armyIdx"), 0);
    EXPECT_EQ(profile.int64("armyBought"), 1);
    EXPECT_EQ(profile.int64("arenaIdx"), 0);
    EXPECT_EQ(profile.int64("castleIdx"), 0);
    EXPECT_EQ(profile.int64("castleBought"), 1);
    EXPECT_EQ(profile.int64("offlineEnergy"), 5);
    EXPECT_EQ(profile.int64("offlineRefillEnergyCheckPoint"), 0);
    EXPECT_EQ(profile.int64("musicVolume"), 1);
    EXPECT_EQ(profile.int64("sfxVolume"), 1);
    EXPECT_EQ(profile.text("nickname"), "");
    EXPECT_EQ(profile.int64("totalPlayedCount"), 0);
    // Has to come after all the reads, because stepping moves the statement off the row they use.
    EXPECT_FALSE(profile.step()) << "exactly one profile row";
}

TEST_F(ShippedDatabase, HasFiveArmiesInUnlockOrderWithRisingPrices) {
    EXPECT_EQ(column("select idx from Army order by idx"), (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    // An army's level column equals its idx. Counting the rows that break a rule and expecting 0
    // covers the whole table in one query.
    EXPECT_EQ(count("select count(*) from Army where level <> idx or enabled <> 1"), 0);
    EXPECT_TRUE(isStrictlyRising(column("select price from Army order by idx")));
    SqlStatement armies = db.prepare("select idx, title, unlocked, purchased from Army order by idx");
    while (armies.step()) {
        const auto idx = armies.int64At(0);
        // Title keys count from 1 while idx counts from 0, so army 0 carries the key ending in
        // Type1.
        EXPECT_EQ(armies.textAt(1), "FromDB_ArmyTitle_Type" + std::to_string(idx + 1));
        // A new player starts with army 0 unlocked and bought, and the other four neither.
        EXPECT_EQ(armies.int64At(2), idx == 0 ? 1 : 0) << "army " << idx;
        EXPECT_EQ(armies.int64At(3), idx == 0 ? 1 : 0) << "army " << idx;
    }
}

TEST_F(ShippedDatabase, EveryArmyHasOneCharacterPerRankGrowingWithRankAndArmy) {
    for (std::int64_t idx = 0; idx < 5; ++idx) {
        // Characters refer to their army by id, so the idx is translated by a subquery instead of
        // assuming that the two numbers match.
        const std::string army = "(select id from Army where idx = " + std::to_string(idx) + ")";
        // Comparing the whole list catches a missing rank, a duplicate and an extra one alike.
        EXPECT_EQ(column("select rank from Character where armyId = " + army + " order by rank"),
                  (std::vector<std::int64_t>{1, 2, 3, 4}))
            << "army " << idx;
        EXPECT_TRUE(isStrictlyRising(
            column("select health from Character where armyId = " + army + " order by rank")));
        EXPECT_TRUE(isStrictlyRising(
            column("select attack from Character where armyId = " + army + " order by rank")));
    }
    // The loop above compares ranks within one army; this one holds the rank fixed and compares
    // the armies. Together they require a higher rank, or a later army, to have both more health
    // and more attack.
    for (int rank = 1; rank <= 4; ++rank) {
        const std::string byArmy =
            " from Character c join Army a on a.id = c.armyId where c.rank = " + std::to_string(rank) +
            " order by a.idx";
        EXPECT_TRUE(isStrictlyRising(column("select c.health" + byArmy))) << "rank " << rank;
        EXPECT_TRUE(isStrictlyRising(column("select c.attack" + byArmy))) << "rank " << rank;
    }
    // Characters of an unknown army would not show up in the loops above, which start from
    // existing armies.
    EXPECT_EQ(count("select count(*) from Character where armyId not in (select id from Army)"), 0);
}

TEST_F(ShippedDatabase, HasTwentyCastlesInGroupsOfFour) {
    std::vector<std::int64_t> expected(20);
    for (int i = 0; i < 20; ++i)
        expected[i] = i;
    EXPECT_EQ(column("select idx from Castle"), expected) << "stored in idx order, no gaps";
    // Castles form five groups of four. Castle 6 has level 6 % 4 = 2 and, by integer division,
    // title number 6 / 4 + 1 = 2.
    EXPECT_EQ(count("select count(*) from Castle where level <> idx % 4"), 0);
    EXPECT_EQ(count("select count(*) from Castle where title <> 'FromDB_Castle_Type' || (idx / 4 + 1)"), 0);
    // Health and price keep rising across group borders: castle 4 is level 0 of the second group,
    // yet it must exceed castle 3.
    EXPECT_TRUE(isStrictlyRising(column("select health from Castle order by idx")));
    EXPECT_TRUE(isStrictlyRising(column("select price from Castle order by idx")));
    EXPECT_EQ(column("select idx from Castle where purchased = 1"), (std::vector<std::int64_t>{0}));
}

TEST_F(ShippedDatabase, HasAnArenaForEveryLevelFromZeroWithRisingRequirement) {
    const auto levels = column("select idx from Arena order by idx");
    // A lower bound, so more levels can be added without touching the test.
    ASSERT_GE(levels.size(), 30u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // A player's level is used as the arena's idx, so a gap would leave a reachable level
        // without an arena.
        EXPECT_EQ(levels[i], static_cast<std::int64_t>(i)) << "levels must have no gaps";
    }
    EXPECT_TRUE(isStrictlyRising(column("select requiredXP from Arena order by idx")));
}

TEST_F(ShippedDatabase, HasTwentySixFlagsWithPatternsAndColours) {
    SqlStatement flags = db.prepare("select flagPattern, flagColor from Flag order by id");
    std::set<std::string> patterns;
    while (flags.step()) {
        patterns.insert(flags.textAt(0));
        // The pattern must match the whole text: a # and exactly eight hexadecimal digits.
        EXPECT_THAT(flags.textAt(1), ::testing::MatchesRegex("#[0-9A-Fa-f]{8}"));
    }
    std::set<std::string> expected;
    for (int i = 1; i <= 26; ++i) {
        // Numbers below 10 get a leading zero: 4 gives Flag_04 and 12 gives Flag_12. Both sides
        // are sets, so row order plays no part.
        expected.insert((i < 10 ? "Flag_0" : "Flag_") + std::to_string(i));
    }
    EXPECT_EQ(patterns, expected);
}

TEST_F(ShippedDatabase, HasAHundredBotsInPersianAndEnglishWithExistingFlags) {
    EXPECT_GE(count("select count(*) from Bot"), 100);
    EXPECT_EQ(count("select count(*) from Bot where flagId not in (select id from Flag)"), 0);
    EXPECT_EQ(count("select count(*) from Bot where nickname = ''"), 0);
    // Equal counts mean that no two bots share a nickname.
    EXPECT_EQ(count("select count(distinct nickname) from Bot"), count("select count(*) from Bot"));
    // Persian names use the Arabic script (UTF-8 lead bytes 0xD8 to 0xDB); English names plain ASCII letters.
    SqlStatement names = db.prepare("select nickname from Bot");
    int persian = 0;
    int english = 0;
    while (names.step()) {
        const std::string name = names.textAt(0);
        // Plain char may be signed, in which case bytes such as 0xD8 would be negative and never
        // fall in the range below.
        const auto lead = static_cast<unsigned char>(name[0]);
        if (lead >= 0xD8 && lead <= 0xDB)
            ++persian;
        if ((lead >= 'A' && lead <= 'Z') || (lead >= 'a' && lead <= 'z'))
            ++english;
    }
    // Each language needs at least 40 names. A name that begins with some other character counts
    // for neither.
    EXPECT_GE(persian, 40);
    EXPECT_GE(english, 40);
}

// Army cards, castle pictures and flags are sprites looked up by these names in the UI atlas; a name the
// atlas does not hold shows an empty picture.
TEST_F(ShippedDatabase, NamesOnlySpritesTheAtlasHolds) {
    std::ifstream in(std::string(DC_ASSET_DIR) + "/art/atlas.json");
    ASSERT_TRUE(in.good());
    const nlohmann::json atlas = nlohmann::json::parse(in);
    // The lookup by sprite name below works on the keys of a JSON object, so another kind of
    // document ends the test here.
    ASSERT_TRUE(atlas.is_object());
    for (const char* sql : {"select image from Army", "select image from Castle", "select symbol from Castle",
                            "select flagPattern from Flag"}) {
        SqlStatement names = db.prepare(sql);
        // Without this counter an empty table would pass, since the loop body would never run.
        int rows = 0;
        while (names.step()) {
            ++rows;
            EXPECT_TRUE(atlas.contains(names.textAt(0))) << sql << ": " << names.textAt(0);
        }
        EXPECT_GT(rows, 0) << sql;
    }
    // The number is padded to two digits, so castle 7 must name castle_07. This catches a picture
    // that exists in the atlas but belongs to another castle.
    EXPECT_EQ(count("select count(*) from Castle where image <> printf('castle_%02d', idx)"), 0)
        << "each castle shows its own picture";
    EXPECT_EQ(count("select count(*) from Castle where symbol <> printf('castleSymbol_%02d', idx)"), 0);
}

TEST_F(ShippedDatabase, HasOneCurrentVersionRow) {
    // Rows with another status may exist beside it; just one may have status 1.
    EXPECT_EQ(count("select count(*) from DBINFO where status = 1"), 1);
}

TEST_F(ShippedDatabase, PassesSqliteForeignKeyAndIntegrityChecks) {
    SqlStatement keys = db.prepare("PRAGMA foreign_key_check");
    EXPECT_FALSE(keys.step()) << "broken reference in table " << (keys.columnCount() ? keys.textAt(0) : "");
    // A sound database answers with a single row reading ok; otherwise the rows describe the
    // problems, and the first one appears in the failure output.
    SqlStatement integrity = db.prepare("PRAGMA integrity_check");
    ASSERT_TRUE(integrity.step());
    EXPECT_EQ(integrity.textAt(0), "ok");
}
