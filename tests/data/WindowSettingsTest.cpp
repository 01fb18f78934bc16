// The window's placement in the working database: a round trip through the real file, a database from
// before the table, damaged rows and a write that fails or is undone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>

#include "data/SqlConnection.h"
#include "data/SqlError.h"
#include "data/WindowSettings.h"
#include "support/HeadlessHarness.h"
#include "support/LogCapture.h"
#include "support/TestDatabase.h"

namespace {

// The braces fill the fields by position, so the parameters have to keep the order of the struct's
// fields.
eng::WindowPlacement Placement(int display, int x, int y, int width, int height, bool fullscreen) {
    return {display, x, y, width, height, fullscreen};
}

}  // namespace

// Save and Load work on db(), while database.exec reaches the same file over another connection,
// which lets a test damage a row or hold a lock from outside. db() asks the manager on each call,
// so no test keeps a connection reference across database.reopen().
class WindowSettingsTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness;
    dc::test::TestDatabase database;
    SqlConnection& db() { return database.dbManager().dynamicDB(); }
};

TEST_F(WindowSettingsTest, AShippedDatabaseHasNoTableAndLoadsNothing) {
    // Asking sqlite_master gives 0 for an absent table, where a select from the table itself would
    // raise an error.
    EXPECT_EQ(database.value("SELECT count(*) FROM sqlite_master WHERE name = 'windowSettings'"), 0);
    EXPECT_FALSE(WindowSettings::Load(db()).has_value());
    // Reading made nothing: an older database stays as it was.
    EXPECT_EQ(database.value("SELECT count(*) FROM sqlite_master WHERE name = 'windowSettings'"), 0);
}

TEST_F(WindowSettingsTest, ASavedPlacementIsReadBackAfterARestart) {
    // The values all differ from the defaults of a plain window and mostly from each other, so
    // swapped or dropped columns are noticed.
    const eng::WindowPlacement saved = Placement(1, 40, 60, 1024, 600, true);
    WindowSettings::Save(db(), saved);
    database.reopen();
    EXPECT_EQ(WindowSettings::Load(db()), saved);
    // Reading the raw columns catches a mistake that Save and Load share, such as the same two
    // fields swapped in both, which the round trip alone would miss.
    EXPECT_EQ(
        database.text("SELECT display || ',' || x || ',' || y || ',' || width || ',' || height || ',' || "
                      "fullscreen FROM windowSettings WHERE id = 1"),
        "1,40,60,1024,600,1");
}

TEST_F(WindowSettingsTest, SavingAgainReplacesTheOneRow) {
    WindowSettings::Save(db(), Placement(0, 10, 10, 800, 450, false));
    WindowSettings::Save(db(), Placement(0, 20, 30, 900, 500, false));
    EXPECT_EQ(database.value("SELECT count(*) FROM windowSettings"), 1);
    EXPECT_EQ(WindowSettings::Load(db()), Placement(0, 20, 30, 900, 500, false));
}

TEST_F(WindowSettingsTest, ADamagedRowLoadsNothingAndSaysSo) {
    struct Case {
        const char* name;
        const char* update;
    };
    // SQLite lets an ordinary column hold a value of another storage class, so 'wide' stays text,
    // 10.5 stays a real and x'00' stays a blob. Load therefore has to check the type of what it
    // reads.
    const Case cases[] = {
        {"text for a number", "UPDATE windowSettings SET width = 'wide'"},
        {"a fraction", "UPDATE windowSettings SET x = 10.5"},
        {"a blob", "UPDATE windowSettings SET display = x'00'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saving again overwrites the damage of the previous case, so one column at a time is bad.
        WindowSettings::Save(db(), Placement(0, 10, 10, 800, 450, false));
        database.exec(c.update);
        // Created inside the loop, so a message logged for an earlier case cannot satisfy this
        // one.
        dc::test::LogCapture log;
        EXPECT_FALSE(WindowSettings::Load(db()).has_value());
        EXPECT_TRUE(log.contains("window settings: the saved row is damaged"));
    }
}

TEST_F(WindowSettingsTest, ATableOfAnotherShapeLoadsNothingAndIsReplacedByNothingElse) {
    database.exec("CREATE TABLE windowSettings (id INTEGER PRIMARY KEY, colour TEXT)");
    database.exec("INSERT INTO windowSettings VALUES (1, 'blue')");
    dc::test::LogCapture log;
    EXPECT_FALSE(WindowSettings::Load(db()).has_value());
    EXPECT_TRUE(log.contains("window settings unreadable (no such column: display)"));
    // Save reports the mismatch instead of dropping or rebuilding a table it does not recognise;
    // the row read below is still there.
    EXPECT_THROW(WindowSettings::Save(db(), Placement(0, 1, 2, 800, 450, false)), SqlError);
    EXPECT_EQ(database.text("SELECT colour FROM windowSettings"), "blue");
}

TEST_F(WindowSettingsTest, NumbersBeyondAnIntAreCutToItsRange) {
    WindowSettings::Save(db(), Placement(0, 0, 0, 800, 450, false));
    // An int ends at 2147483647, so both 9000000000 values lie outside it. 4294967296 is 2 to the
    // power 32: keeping just its low 32 bits would give display 0, which looks valid, while
    // cutting to the range gives INT_MAX.
    database.exec("UPDATE windowSettings SET x = 9000000000, y = -9000000000, display = 4294967296");
    const auto loaded = WindowSettings::Load(db());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->x, INT_MAX);
    EXPECT_EQ(loaded->y, INT_MIN);
    EXPECT_EQ(loaded->display, INT_MAX);
}

TEST_F(WindowSettingsTest, ASaveInsideATransactionThatIsUndoneLeavesNoRow) {
    // Save has to take part in a transaction that is already open. If it committed on its own, the
    // row would survive the ROLLBACK. SQLite also undoes table creation, so Load is back to
    // finding no table.
    db().execute("BEGIN");
    WindowSettings::Save(db(), Placement(0, 5, 5, 800, 450, false));
    db().execute("ROLLBACK");
    EXPECT_FALSE(WindowSettings::Load(db()).has_value());
}

TEST_F(WindowSettingsTest, AFailedSaveThrowsAndLeavesTheOldRow) {
    WindowSettings::Save(db(), Placement(0, 5, 5, 800, 450, false));
    // Another connection holds the write lock: the save cannot commit and must not half-write.
    database.exec("PRAGMA busy_timeout = 0");
    // IMMEDIATE takes the write lock at once, without waiting for a first write.
    database.exec("BEGIN IMMEDIATE");
    // With no busy timeout on the saving connection, the locked database is reported immediately
    // instead of after a wait.
    db().execute("PRAGMA busy_timeout = 0");
    EXPECT_THROW(WindowSettings::Save(db(), Placement(0, 9, 9, 640, 360, true)), SqlError);
    database.exec("ROLLBACK");
    EXPECT_EQ(WindowSettings::Load(db()), Placement(0, 5, 5, 800, 450, false));
    // The failed save ended its own transaction: the game's next write is not stuck inside it.
    EXPECT_NE(sqlite3_get_autocommit(db().handle()), 0);
}
