// The SQLite wrapper: positional parameters, rows by column name in any case, statement reuse and
// errors that carry SQLite's own message.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "data/SqlConnection.h"
#include "data/SqlError.h"
#include "support/HeadlessHarness.h"

// Each test opens its own database connection, and SetUp fills the Item table before the test body
// runs. Statements come from prepare or cached, take their values through bindAll, and then either
// run for writes or step from row to row for reads. Row 1 has a value in every column and row 2
// has only its id, so both the plain and the null paths have data. SetUp creates the table
// unconditionally, so it relies on wrapper.db not holding an Item table yet.
class SqlConnectionTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness;
    // Must stay below harness: the path is built from it, and the connection closes before the
    // harness is destroyed.
    SqlConnection db{harness.dataFolder() + "/wrapper.db", SqlConnection::Mode::ReadWriteCreate};

    void SetUp() override {
        db.execute(
            "create table Item (Id integer primary key, Name text, Weight real, Big integer);"
            "insert into Item values (1, 'sword', 2.5, 5000000000), (2, null, null, null)");
    }
};

TEST_F(SqlConnectionTest, BindsPositionalParametersInOrder) {
    SqlStatement& insert = db.cached("insert into Item (Id, Name, Weight, Big) values (?, ?, ?, ?)");
    // The cast makes the shift 64 bits wide. 1 << 40 is 1099511627776, which an int cannot hold,
    // so a binding cut to 32 bits would show up below.
    insert.bindAll(3, std::string("shield"), 7.25, std::int64_t{1} << 40).run();
    EXPECT_EQ(db.changes(), 1);
    SqlStatement read = db.prepare("select Name, Weight, Big from Item where Id = ?");
    read.bindAll(3);
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.textAt(0), "shield");
    EXPECT_DOUBLE_EQ(read.doubleAt(1), 7.25);
    EXPECT_EQ(read.int64At(2), std::int64_t{1} << 40);
    EXPECT_FALSE(read.step());
}

TEST_F(SqlConnectionTest, ReadsColumnsByNameInAnyCaseAndNullAsEmpty) {
    SqlStatement read = db.prepare("select * from Item order by id");
    ASSERT_TRUE(read.step());
    // Column indexes count from 0, so in Id, Name, Weight, Big the name is 1.
    EXPECT_EQ(read.columnIndex("NAME"), 1);
    EXPECT_EQ(read.int64("big"), 5000000000);
    EXPECT_FALSE(read.columnIndex("missing").has_value());
    ASSERT_TRUE(read.step());
    EXPECT_TRUE(read.isNullAt(1));
    EXPECT_EQ(read.text("name"), "");
    EXPECT_EQ(read.int64("BIG"), 0);
    try {
        read.int64("Colour");
        // FAIL records the failure and returns instead of throwing, so the catch below cannot hide
        // a call that raised nothing.
        FAIL();
    } catch (const SqlError& error) {
        EXPECT_STREQ(error.what(), "no such column in the result: Colour");
    }
}

TEST_F(SqlConnectionTest, RefusesAWrongNumberOfParameters) {
    SqlStatement& read = db.cached("select * from Item where Id = ? and Name = ?");
    try {
        read.bindAll(1);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(
            error.what(),
            "statement \"select * from Item where Id = ? and Name = ?\" takes 2 parameters but 1 were given");
    }
}

TEST_F(SqlConnectionTest, ErrorsCarrySqlitesMessageAndTheStatement) {
    try {
        // SQLite resolves table names while it compiles the text, so the error comes from prepare
        // itself, before any step.
        db.prepare("select * from Nowhere");
        FAIL();
    } catch (const SqlError& error) {
        EXPECT_STREQ(error.what(), "no such table: Nowhere");
        EXPECT_EQ(error.sql(), "select * from Nowhere");
    }
    SqlStatement& insert = db.cached("insert into Item (Id) values (?)");
    try {
        // Id 1 was inserted by SetUp, so the primary key rejects this row when the statement runs.
        insert.bindAll(1).run();
        FAIL();
    } catch (const SqlError& error) {
        EXPECT_STREQ(error.what(), "UNIQUE constraint failed: Item.Id");
    }
    insert.bindAll(9).run();  // the statement is usable again after a failure
    EXPECT_EQ(db.changes(), 1);
}

TEST_F(SqlConnectionTest, CachedStatementsAreReusedPerText) {
    SqlStatement& first = db.cached("select count(*) from Item");
    EXPECT_EQ(&db.cached("select count(*) from Item"), &first);
    // One trailing space is enough to make a different key, because the text is compared as it
    // stands.
    EXPECT_NE(&db.cached("select count(*) from Item "), &first);
}

TEST_F(SqlConnectionTest, AFileThatIsNotADatabaseFailsValidation) {
    const std::string path = harness.dataFolder() + "/junk.db";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("this is not a database file, just some text that is long enough to look like a header", file);
    std::fclose(file);
    // Opening stays outside the try because it has to succeed: SQLite does not read the header
    // until the file is first used, so validate is what raises the error.
    SqlConnection junk(path, SqlConnection::Mode::ReadWrite);
    try {
        junk.validate();
        FAIL();
    } catch (const SqlError& error) {
        EXPECT_STREQ(error.what(), "file is not a database");
    }
}

TEST_F(SqlConnectionTest, OpeningAMissingFileReadOnlyFailsWithThePath) {
    const std::string path = harness.dataFolder() + "/absent.db";
    try {
        // ReadOnly does not create the file, and the constructor adds the path to SQLite's
        // message.
        SqlConnection absent(path, SqlConnection::Mode::ReadOnly);
        FAIL();
    } catch (const SqlError& error) {
        EXPECT_EQ(std::string(error.what()), "unable to open database file: " + path);
    }
}
