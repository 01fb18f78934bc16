// The two database files: the first-run copy of the working database (including an interrupted one),
// a restart that keeps the profile, damaged files kept and reported, and the maintenance queries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/DBManager.h"
#include "data/DataOutOfRange.h"
#include "data/DatabaseInstaller.h"
#include "data/DatabaseUnavailable.h"
#include "data/GameDatabase.h"
#include "data/SqlError.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "support/FailingVfs.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Reads the whole file unchanged. A file that cannot be opened gives an empty string and no error,
// so a comparison of two results proves something only when the file is known to exist.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends and the next line can already read the bytes back.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Collects the log lines written while it exists.
class LogCapture {
public:
    // The sink holds this object's address, so the object must stay where it was built until the
    // destructor removes the sink. Lines are kept as level, colon and text, for example "info:
    // Game database closed", and the tests match that form.
    LogCapture() {
        id_ = eng::Log::addSink([this](eng::LogLevel level, const std::string& line) {
            lines.push_back(std::string(eng::Log::levelName(level)) + ": " + line);
        });
    }
    ~LogCapture() { eng::Log::removeSink(id_); }
    std::vector<std::string> lines;

private:
    int id_;
};

}  // namespace

// Member order matters here: folder is built from the harness's data folder and working from
// folder, and log comes last so that its sink is removed while the harness still exists.
class DatabaseInstallerTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness;
    // A subfolder that the fixture does not create, so the first-run test also needs install to
    // make it.
    std::string folder = harness.dataFolder() + "/saves";
    std::string working = folder + "/dots-and-castles.db";
    std::string shipped = dc::test::TestDatabase::shippedPath();
    LogCapture log;

    std::string install() { return DatabaseInstaller::install(shipped, folder, "dots-and-castles.db"); }
    // Opens its own read-only connection for each question, so it sees what was saved and not the
    // state of some open object. The SQL must give a row, whose first column is the answer. EXPECT
    // is used because ASSERT cannot stand in a function that returns a value.
    std::int64_t query(const std::string& path, const std::string& sql) {
        SqlConnection db(path, SqlConnection::Mode::ReadOnly);
        SqlStatement s = db.prepare(sql);
        EXPECT_TRUE(s.step());
        return s.int64At(0);
    }
};

TEST_F(DatabaseInstallerTest, FirstRunCopiesTheShippedFileIntoTheDataFolder) {
    EXPECT_EQ(install(), working);
    EXPECT_EQ(query(working, "select count(*) from UserProfile"), 1);
    EXPECT_EQ(query(working, "select count(*) from Bot"), query(shipped, "select count(*) from Bot"));
    // The copy is made under the temporary name first, so that name must be free again once the
    // working file is in place.
    EXPECT_FALSE(fs::exists(DatabaseInstaller::temporaryPath(working)));
    EXPECT_THAT(log.lines, ::testing::Contains(HasSubstr("Working database: created " + working)));
}

TEST_F(DatabaseInstallerTest, AnExistingWorkingFileIsNeverReplaced) {
    install();
    {
        SqlConnection db(working, SqlConnection::Mode::ReadWrite);
        db.execute("update UserProfile set coin = 777");
    }
    install();
    EXPECT_EQ(query(working, "select coin from UserProfile"), 777);
}

TEST_F(DatabaseInstallerTest, AnInterruptedFirstRunIsDiscardedAndCopiedAgain) {
    fs::create_directories(folder);
    // 3000 bytes are only the beginning of the shipped file, as a copy cut short would leave. The
    // journal beside it has to go too: SQLite takes a file with that suffix for the unfinished
    // transaction of the database it is named after and may try to roll it back.
    const std::string half = readBytes(shipped).substr(0, 3000);
    const std::string temporary = DatabaseInstaller::temporaryPath(working);
    writeBytes(temporary, half);
    writeBytes(temporary + "-journal", "torn");
    install();
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_FALSE(fs::exists(temporary + "-journal"));
    EXPECT_EQ(query(working, "select count(*) from Castle"), 20);
    EXPECT_EQ(query(working, "select offlineEnergy from UserProfile"), 5);
    EXPECT_THAT(log.lines, ::testing::Contains("warning: Working database: discarding " + temporary +
                                               " left by an interrupted first run"));
}

TEST_F(DatabaseInstallerTest, AFailedCopyLeavesNoWorkingFileBehind) {
    // install() reads this member when it is called, so changing it here is enough to make the
    // copy fail.
    shipped = harness.dataFolder() + "/missing.db";
    try {
        install();
        FAIL() << "the copy cannot have succeeded";
    } catch (const DatabaseUnavailable& error) {
        EXPECT_EQ(std::string(error.what()), "The game data could not be copied from " + shipped + " to " +
                                                 DatabaseInstaller::temporaryPath(working) +
                                                 ": unable to open database file: " + shipped);
    }
    EXPECT_FALSE(fs::exists(working));
    EXPECT_FALSE(fs::exists(DatabaseInstaller::temporaryPath(working)));
}

class DBManagerTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness;
    LogCapture log;
};

TEST_F(DBManagerTest, ARestartKeepsTheProfile) {
    dc::test::TestDatabase db;
    db.orm().SetNickName("Sohrab");
    // UpdateCoin adds to the balance: 100 coins to start with and 55 more give the 155 checked
    // after reopening.
    db.orm().UpdateCoin(55);
    db.reopen();
    EXPECT_EQ(db.orm().GetUserNickName(), "Sohrab");
    EXPECT_EQ(db.orm().GetUserCoin(), 155);
}

TEST_F(DBManagerTest, QuittingLeavesTheSavesInTheLogWhereTheNextStartReadsThem) {
    std::string working;
    {
        auto database = GameDatabase::openForGame();
        working = database->dbManager().dynamicDB().path();
        database->orm().SetNickName("Rostam");
        database->orm().UpdateCoin(40);
    }
    // Closing ran no checkpoint (its disk sync made quitting slow): the saves wait in the log.
    ASSERT_TRUE(fs::exists(working + "-wal"));
    // An empty log would mean that the name and the coins had already been moved into the main
    // file. The second start has to read them from the log: 100 + 40 = 140 coins.
    EXPECT_GT(fs::file_size(working + "-wal"), 0u);
    auto again = GameDatabase::openForGame();
    EXPECT_EQ(again->orm().GetUserNickName(), "Rostam");
    EXPECT_EQ(again->orm().GetUserCoin(), 140);
}

TEST_F(DBManagerTest, TheDefaultLayoutDatabaseIsOpenedReadOnly) {
    dc::test::TestDatabase db;
    try {
        db.dbManager().defaultLayoutDB().execute("update UserProfile set coin = 1");
        FAIL() << "the shipped file must not change";
    } catch (const SqlError& error) {
        EXPECT_STREQ(error.what(), "attempt to write a readonly database");
    }
}

TEST_F(DBManagerTest, AWorkingFileThatIsNotADatabaseIsReportedAndKept) {
    const std::string working = harness.dataFolder() + "/" + DBManager::kWorkingFileName;
    // 4096 times x has no SQLite header, so the file is refused as not being a database at all,
    // before any question about its tables comes up.
    const std::string garbage(4096, 'x');
    writeBytes(working, garbage);
    const std::string expected = "The saved game database " + working +
                                 " cannot be used (file is not a database). The file has been kept as it is; "
                                 "move it away to start afresh.";
    try {
        DBManager::open(dc::test::TestDatabase::shippedPath(), harness.dataFolder());
        FAIL() << "a damaged working file must not pass";
    } catch (const DatabaseUnavailable& error) {
        EXPECT_EQ(error.what(), expected);
    }
    EXPECT_EQ(readBytes(working), garbage);
    EXPECT_THAT(log.lines, ::testing::Contains("error: " + expected));
}

struct UnusableFileCase {
    const char* name;
    std::function<std::string(const std::string& shipped)> bytes;  // the working file's content
    const char* reason;                                            // SQLite's words, or the missing table
};

// A file SQLite opens but the game cannot play from: caught at start, not by the first query mid-game.
TEST_F(DBManagerTest, AWorkingFileTheGameCannotUseIsReportedAndKept) {
    const std::string working = harness.dataFolder() + "/" + DBManager::kWorkingFileName;
    const std::string shipped = dc::test::TestDatabase::shippedPath();
    // An empty file counts as a valid database without tables for SQLite, so the first case is
    // caught by the check for the game's tables and not by opening the file.
    const std::vector<UnusableFileCase> cases = {
        {"an empty file", [](const std::string&) { return std::string(); }, "no such table: UserProfile"},
        {"a damaged page",
         [](const std::string& path) {
             std::string bytes = readBytes(path);
             // Overwrites bytes 8192 to 12287, the third block of 4096. The header at the front
             // stays whole, so the file still opens and the damage shows only when that part is
             // read.
             std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, 'x');
             return bytes;
         },
         "database disk image is malformed"},
        {"a table missing",
         [&](const std::string& path) {
             // The table is dropped in a copy, as the shipped file serves the other tests too. The
             // connection is a temporary and is closed before the bytes are read.
             const std::string copy = harness.dataFolder() + "/copy.db";
             fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
             SqlConnection(copy, SqlConnection::Mode::ReadWrite).execute("drop table Bot");
             return readBytes(copy);
         },
         "no such table: Bot"},
    };
    for (const UnusableFileCase& c : cases) {
        const std::string bytes = c.bytes(shipped);
        writeBytes(working, bytes);
        const std::string expected = "The saved game database " + working + " cannot be used (" + c.reason +
                                     "). The file has been kept as it is; move it away to start afresh.";
        try {
            DBManager::open(shipped, harness.dataFolder());
            // ADD_FAILURE lets the loop go on with the next case, where FAIL would leave the test.
            ADD_FAILURE() << c.name << ": the file must not pass";
        } catch (const DatabaseUnavailable& error) {
            EXPECT_EQ(error.what(), expected) << c.name;
        }
        EXPECT_TRUE(readBytes(working) == bytes) << c.name << ": kept byte for byte";
        EXPECT_THAT(log.lines, ::testing::Contains("error: " + expected)) << c.name;
        // The log and index files go with the database: SQLite looks for them by name, so a
        // leftover -wal could be read together with the next case's file. Removing a file that
        // does not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(working + suffix);
    }
}

// A save whose tables lost a column the game reads (renamed by hand, an edit in a database browser):
// before, "coin" renamed "coins" opened silently, showed 0 coins and failed every write in the log.
struct SchemaCase {
    const char* name;
    const char* change;  // SQL run on a copy of the shipped file
    const char* reason;
};

TEST_F(DBManagerTest, ASaveMissingATableOrColumnTheGameReadsIsDamagedAndKept) {
    const std::string working = harness.dataFolder() + "/" + DBManager::kWorkingFileName;
    const std::string shipped = dc::test::TestDatabase::shippedPath();
    // After a rename the reason gives the name the game looks for, not the one found in the file:
    // coin renamed to coins is reported as the missing UserProfile.coin.
    const SchemaCase cases[] = {
        {"CoinRenamed", "ALTER TABLE UserProfile RENAME COLUMN coin TO coins",
         "no such column: UserProfile.coin"},
        {"EnergyDropped", "ALTER TABLE UserProfile DROP COLUMN offlineEnergy",
         "no such column: UserProfile.offlineEnergy"},
        {"ArmyPurchasedDropped", "ALTER TABLE Army DROP COLUMN purchased", "no such column: Army.purchased"},
        {"CharacterArmyRenamed", "ALTER TABLE Character RENAME COLUMN ArmyId TO Army",
         "no such column: Character.ArmyId"},
        {"CastleTableRenamed", "ALTER TABLE Castle RENAME TO Castles", "no such table: Castle"},
        {"ProfileTableDropped", "DROP TABLE UserProfile", "no such table: UserProfile"},
    };
    for (const SchemaCase& c : cases) {
        fs::copy_file(shipped, working, fs::copy_options::overwrite_existing);
        SqlConnection(working, SqlConnection::Mode::ReadWrite).execute(c.change);
        // Read after the change, so the later comparison shows what open did to the file and not
        // what the case did to it.
        const std::string before = readBytes(working);
        try {
            DBManager::open(shipped, harness.dataFolder());
            ADD_FAILURE() << c.name << ": the file must not pass";
        } catch (const DatabaseUnavailable& error) {
            EXPECT_EQ(error.problem(), StorageProblem::Damaged) << c.name;
            // The brackets are part of the match, so "UserProfile.coin" cannot pass by being the
            // start of a longer name such as "UserProfile.coins".
            EXPECT_THAT(error.what(), HasSubstr(std::string("(") + c.reason + ")")) << c.name;
        }
        EXPECT_TRUE(readBytes(working) == before) << c.name << ": kept byte for byte";
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(working + suffix);
    }
    // Case and extra columns do not matter: SQLite itself matches names without case.
    fs::copy_file(shipped, working, fs::copy_options::overwrite_existing);
    SqlConnection(working, SqlConnection::Mode::ReadWrite)
        .execute("ALTER TABLE UserProfile RENAME COLUMN coin TO COIN; ALTER TABLE Army ADD COLUMN note TEXT");
    EXPECT_NO_THROW(DBManager::open(shipped, harness.dataFolder()));
}

// The kind of problem decides the advice: only a damaged file may be moved away; a read-only, busy or
// full disk leaves the save intact and the player must not be told to throw it away.
struct ProblemCase {
    const char* name;
    // The second argument is a connection to the same file that stays open while DBManager::open
    // is tried, so a case can change the file through it or hold a lock with it.
    std::function<void(const std::string& working, SqlConnection& other)> breakIt;
    StorageProblem problem;
    const char* advice;
};

TEST_F(DBManagerTest, AnUnusableWorkingFileIsReportedWithItsKindAndTheAdviceForIt) {
    const std::string working = harness.dataFolder() + "/" + DBManager::kWorkingFileName;
    const std::string shipped = dc::test::TestDatabase::shippedPath();
    std::vector<ProblemCase> cases = {
        {"a damaged page",
         [](const std::string& path, SqlConnection&) {
             std::string bytes = readBytes(path);
             std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, 'x');
             writeBytes(path, bytes);
         },
         StorageProblem::Damaged, "move it away to start afresh."},
        {"a table missing",
         [](const std::string&, SqlConnection& other) { other.execute("drop table Flag"); },
         StorageProblem::Damaged, "move it away to start afresh."},
        {"held by another program",
         [](const std::string&, SqlConnection& other) {
             // The exclusive transaction is not ended here: the lock lasts until the connection is
             // closed at the end of the block, so DBManager::open runs into it.
             other.execute("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
         },
         StorageProblem::Busy, "close the other program using it, then start again."},
    };
    // Permissions do not bind the superuser, so the read-only file is only tried under another user.
    if (geteuid() != 0) {
        cases.push_back({"a read-only file",
                         [](const std::string& path, SqlConnection&) {
                             fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
                         },
                         StorageProblem::ReadOnly, "allow writing to it and its folder, then start again."});
    }
    for (const ProblemCase& c : cases) {
        fs::copy_file(shipped, working, fs::copy_options::overwrite_existing);
        {
            SqlConnection other(working, SqlConnection::Mode::ReadWrite);
            c.breakIt(working, other);
            const std::string before = readBytes(working);
            try {
                DBManager::open(shipped, harness.dataFolder());
                ADD_FAILURE() << c.name << ": the file must not pass";
            } catch (const DatabaseUnavailable& error) {
                EXPECT_EQ(error.problem(), c.problem) << c.name;
                EXPECT_EQ(error.path(), working) << c.name;
                EXPECT_THAT(error.what(), HasSubstr(c.advice)) << c.name;
                if (c.problem != StorageProblem::Damaged) {
                    EXPECT_THAT(error.what(), ::testing::Not(HasSubstr("move it away"))) << c.name;
                }
            }
            EXPECT_TRUE(readBytes(working) == before) << c.name << ": kept byte for byte";
        }
        // Gives back the write permission that the read-only case takes away. It has to come
        // before the removal, since fs::permissions throws when the file does not exist.
        fs::permissions(working, fs::perms::owner_read | fs::perms::owner_write);
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(working + suffix);
    }
}

// A full or read-only disk often reaches SQLite as a plain I/O error (the write-ahead index that cannot
// grow, a write refused); the errno behind it still names the cause, and the advice follows it.
TEST(StorageProblemOfSqlCode, NamesAFullOrReadOnlyDiskBehindAnIoErrorByItsErrno) {
    struct Case {
        int code;
        int systemError;
        StorageProblem problem;
    };
    // The errno is consulted for the I/O and cannot-open codes, which say little by themselves:
    // ENOSPC and EDQUOT mean a full disk, EROFS and EACCES a read-only one. Codes that name their
    // own cause win over it, so SQLITE_CORRUPT with ENOSPC is still Damaged and SQLITE_BUSY with
    // EROFS still Busy. With EIO or no errno an I/O error stays Other.
    const Case cases[] = {
        {SQLITE_IOERR_SHMSIZE, ENOSPC, StorageProblem::DiskFull},
        {SQLITE_IOERR_WRITE, EDQUOT, StorageProblem::DiskFull},
        {SQLITE_IOERR_WRITE, EROFS, StorageProblem::ReadOnly},
        {SQLITE_CANTOPEN, ENOSPC, StorageProblem::DiskFull},
        {SQLITE_CANTOPEN, EACCES, StorageProblem::ReadOnly},
        {SQLITE_FULL, 0, StorageProblem::DiskFull},
        {SQLITE_IOERR_READ, EIO, StorageProblem::Other},
        {SQLITE_IOERR, 0, StorageProblem::Other},
        {SQLITE_CORRUPT, ENOSPC, StorageProblem::Damaged},
        {SQLITE_BUSY, EROFS, StorageProblem::Busy},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorageProblemOfSqlCode(c.code, c.systemError), c.problem)
            << c.code << ", errno " << c.systemError;
        // The same pair wrapped in an SqlError must give the same kind, which needs the exception
        // to carry the errno as well as the code.
        EXPECT_EQ(StorageProblemOf(SqlError(c.code, "refused", "", c.systemError)), c.problem) << c.code;
    }
    EXPECT_EQ(StorageProblemOf(DatabaseUnavailable("x", StorageProblem::ReadOnly)), StorageProblem::ReadOnly);
    EXPECT_EQ(StorageProblemOf(std::runtime_error("x")), StorageProblem::Other);
}

// An existing save on a disk that fills up or turns read-only: before, "Your save file cannot be used,
// log.txt says why"; now the advice for the disk, and the file kept.
TEST_F(DBManagerTest, AnExistingSaveOnAFullOrReadOnlyDiskIsReportedAsSuch) {
    const std::string working = harness.dataFolder() + "/" + DBManager::kWorkingFileName;
    const std::string shipped = dc::test::TestDatabase::shippedPath();
    const std::pair<dc::test::FailingVfs::Failure, StorageProblem> cases[] = {
        {dc::test::FailingVfs::Failure::DiskFull, StorageProblem::DiskFull},
        {dc::test::FailingVfs::Failure::ReadOnlyDisk, StorageProblem::ReadOnly},
    };
    for (const auto& [failure, problem] : cases) {
        fs::copy_file(shipped, working, fs::copy_options::overwrite_existing);
        const std::string before = readBytes(working);
        // Created after the copy and the first reading, so the failure meets DBManager::open and
        // not the preparation. Each round builds its own and sets a single failure on it.
        dc::test::FailingVfs vfs;
        vfs.fail(failure);
        try {
            DBManager::open(shipped, harness.dataFolder());
            ADD_FAILURE() << StorageProblemName(problem) << ": the file must not pass";
        } catch (const DatabaseUnavailable& error) {
            EXPECT_EQ(error.problem(), problem) << error.what();
            EXPECT_THAT(error.what(), ::testing::Not(HasSubstr("move it away")));
        }
        EXPECT_TRUE(readBytes(working) == before) << StorageProblemName(problem) << ": kept byte for byte";
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(working + suffix);
    }
}

TEST_F(DBManagerTest, AMissingShippedFileIsReported) {
    const std::string shipped = harness.dataFolder() + "/nowhere/game.db";
    try {
        DBManager::open(shipped, harness.dataFolder());
        FAIL();
    } catch (const DatabaseUnavailable& error) {
        EXPECT_THAT(error.what(), HasSubstr("The shipped game database " + shipped + " cannot be used"));
        EXPECT_EQ(error.problem(), StorageProblem::Missing);
    }
    // The failed start must not leave a working file behind, which the next start would take for
    // an existing save and not replace.
    EXPECT_FALSE(fs::exists(harness.dataFolder() + "/" + DBManager::kWorkingFileName));
}

struct TableCase {
    const char* name;
    // True means that the table exists and holds a row: the table Empty is created in the test and
    // still expects false.
    bool exists;
};

TEST_F(DBManagerTest, TableExistCountsRowsOfAPlainlyNamedTable) {
    dc::test::TestDatabase db;
    db.exec("create table Empty (id integer primary key)");
    // NoSuch is well formed and gets as far as SQLite, whose error is logged; the text with DROP
    // TABLE is refused by the name check before that. All the odd names simply give false and none
    // throws.
    const std::vector<TableCase> cases = {
        {"Army", true},
        {"army", true},
        {"USERPROFILE", true},
        {"DBInfo", true},
        {"Empty", false},
        {"NoSuch", false},
        {"Army; DROP TABLE Bot", false},
        {"Army\" --", false},
        {"", false},
        {"1Army", false},
        {"Army Bot", false},
    };
    for (const TableCase& c : cases) {
        EXPECT_EQ(db.dbManager().tableExist(c.name), c.exists) << c.name;
    }
    EXPECT_EQ(db.value("select count(*) from Bot") > 0, true) << "no text reaches SQLite as a statement";
    EXPECT_THAT(log.lines, ::testing::Contains("error: tableExist(NoSuch): no such table: NoSuch"));
    EXPECT_THAT(log.lines,
                ::testing::Contains("error: tableExist: refused table name \"Army; DROP TABLE Bot\" "
                                    "(only letters, digits and _)"));
}

TEST_F(DBManagerTest, DBVersionComesFromTheCurrentRowOrIsOne) {
    dc::test::TestDatabase db;
    // The steps build on one another in the same database, so their order counts: each change is
    // made to what the one before it left.
    EXPECT_EQ(db.dbManager().getDBVersion(), 1);
    db.exec("update DBINFO set version = 7");
    EXPECT_EQ(db.dbManager().getDBVersion(), 7);
    // The row is still there but no longer current, which is not the same as having no row: a
    // table with rows but none of status 1 is an error, not version 1.
    db.exec("update DBINFO set status = 0");
    EXPECT_THROW(db.dbManager().getDBVersion(), DataOutOfRange);
    db.exec("delete from DBINFO");
    EXPECT_EQ(db.dbManager().getDBVersion(), 1) << "an empty table counts as absent";
    db.exec("drop table DBINFO");
    EXPECT_EQ(db.dbManager().getDBVersion(), 1);
}

struct VersionCase {
    const char* name;
    const char* change;  // applied to the working file before the start
    const char* reason;
};

// The version is only written to the log at start; an odd DBINFO must not stop the game.
TEST_F(DBManagerTest, TheGameStartsWhenTheContentVersionCannotBeRead) {
    // The second table needs its row: an empty DBINFO counts as absent and gives version 1, so the
    // missing status column would not come to light.
    const std::vector<VersionCase> cases = {
        {"no current version row", "update DBINFO set status = 0",
         "no row for \"SELECT *  FROM DBINFO  WHERE status = 1 \""},
        {"no status column",
         "drop table DBINFO; create table DBINFO (id integer primary key, version integer);"
         "insert into DBINFO values (1, 3)",
         "no such column: status"},
    };
    for (const VersionCase& c : cases) {
        // Puts the working file in place ahead of the game so that it can be changed; openForGame
        // then finds it and, as install does not replace an existing file, starts with the changed
        // one.
        const std::string working = DatabaseInstaller::install(
            dc::test::TestDatabase::shippedPath(), eng::Paths::dataFolder(), DBManager::kWorkingFileName);
        SqlConnection(working, SqlConnection::Mode::ReadWrite).execute(c.change);
        std::unique_ptr<GameDatabase> database;
        EXPECT_NO_THROW(database = GameDatabase::openForGame()) << c.name;
        EXPECT_THAT(log.lines, ::testing::Contains("info: Game database open, content version unknown (" +
                                                   std::string(c.reason) + "): " + working))
            << c.name;
        // Closes the database before its files are deleted, so that nothing is written to them
        // afterwards.
        database.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(working + suffix);
    }
}

TEST_F(DBManagerTest, TheGameDatabaseOpensAtStartAndClosesAtQuit) {
    auto database = GameDatabase::openForGame();
    // Opening publishes the ORM layer through a global pointer and closing clears it, so code that
    // reads the pointer must run between the two.
    EXPECT_EQ(ORMLayer::instance, &database->orm());
    EXPECT_EQ(database->dbManager().dynamicDB().path(), eng::Paths::data(DBManager::kWorkingFileName));
    database.reset();
    EXPECT_EQ(ORMLayer::instance, nullptr);
    EXPECT_THAT(log.lines, ::testing::Contains("info: Game database closed"));
    SqlConnection reopened(eng::Paths::data(DBManager::kWorkingFileName), SqlConnection::Mode::ReadWrite);
    reopened.execute("begin exclusive; commit");  // nothing else holds the file any more
}
