// Owns the default-layout database and the working database, and offers two maintenance queries.
#include "data/DBManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "data/Arena.h"
#include "data/Army.h"
#include "data/Bot.h"
#include "data/Castle.h"
#include "data/Character.h"
#include "data/DBInfo.h"
#include "data/DataOutOfRange.h"
#include "data/DatabaseInstaller.h"
#include "data/DatabaseUnavailable.h"
#include "data/Flag.h"
#include "data/SingleInt.h"
#include "data/SqlError.h"
#include "data/UserProfile.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace {

bool isPlainIdentifier(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) {
            return false;
        }
    }
    return true;
}

// The columns the game reads into one record type, and those it only filters or writes by.
template <class R>
std::vector<std::string> columnsOf(std::initializer_list<const char*> filtered = {}) {
    std::vector<std::string> names(filtered.begin(), filtered.end());
    for (const ColumnField<R>& field : R::columns()) {
        names.emplace_back(field.name);
    }
    return names;
}

struct GameTable {
    const char* name;
    std::vector<std::string> columns;
};

const std::vector<GameTable>& gameTables() {
    static const std::vector<GameTable> tables = {
        {"UserProfile", columnsOf<UserProfile>()},
        {"Army", columnsOf<Army>()},
        {"Character", columnsOf<Character>({"ArmyId"})},
        {"Castle", columnsOf<Castle>()},
        {"Arena", columnsOf<Arena>()},
        {"Flag", columnsOf<Flag>()},
        {"Bot", columnsOf<Bot>()},
    };
    return tables;
}

// An empty file is a valid SQLite database too, and a table that lost a column reads as zeros and
// refuses every write: without every table and column the game reads, the file is refused at start
// rather than mid-game.
void requireGameSchema(SqlConnection& connection) {
    SqlStatement table = connection.prepare(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    SqlStatement columns = connection.prepare("SELECT name FROM pragma_table_info(?)");
    for (const GameTable& game : gameTables()) {
        table.bindAll(game.name);
        const bool found = table.step() && table.int64At(0) > 0;
        table.reset();
        if (!found) {
            throw SqlError(SQLITE_ERROR, std::string("no such table: ") + game.name);
        }
        std::vector<std::string> present;
        columns.bindAll(game.name);
        while (columns.step()) {
            present.push_back(columns.textAt(0));
        }
        columns.reset();
        for (const std::string& wanted : game.columns) {
            const bool there = std::any_of(present.begin(), present.end(), [&](const std::string& name) {
                return equalsIgnoringCase(name, wanted);
            });
            if (!there) {
                throw SqlError(SQLITE_ERROR, "no such column: " + std::string(game.name) + "." + wanted);
            }
        }
    }
}

// What the player can do about a file SQLite refused. SQLite read a file it could not play from (a table
// missing, a schema it does not know): damaged too. Anything wrong with the shipped file means a broken
// installation.
StorageProblem problemOf(const SqlError& error, bool shipped) {
    if (shipped) {
        return StorageProblem::Missing;
    }
    const StorageProblem problem = StorageProblemOfSqlCode(error.code(), error.systemError());
    return problem == StorageProblem::Other && (error.code() & 0xff) == SQLITE_ERROR ? StorageProblem::Damaged
                                                                                     : problem;
}

// The advice matches the cause: a read-only or full disk leaves the save intact, and moving it away
// would throw the player's progress away.
std::string adviceFor(StorageProblem problem) {
    switch (problem) {
        case StorageProblem::Damaged:
            return "The file has been kept as it is; move it away to start afresh.";
        case StorageProblem::ReadOnly:
            return "The file has been kept as it is; allow writing to it and its folder, then start again.";
        case StorageProblem::DiskFull:
            return "The file has been kept as it is; free some space on the disk, then start again.";
        case StorageProblem::Busy:
            return "The file has been kept as it is; close the other program using it, then start again.";
        case StorageProblem::Missing:
            return "Install the game again.";
        case StorageProblem::None:
        case StorageProblem::Other:
            break;
    }
    return "The file has been kept as it is.";
}

// pragmas (if any) run once the file has passed the checks, so a refused file is never written to.
SqlConnection openChecked(const std::string& path, SqlConnection::Mode mode, const std::string& what,
                          bool shipped, const char* pragmas = nullptr) {
    try {
        // The shipped file is an asset (inside the package on Android, where SQLite cannot open it
        // by name): it is read whole through the engine's file access and queried in memory.
        SqlConnection connection =
            shipped ? SqlConnection::fromImage(eng::Files::read(path), path) : SqlConnection(path, mode);
        connection.validate();
        requireGameSchema(connection);
        if (pragmas) {
            connection.execute(pragmas);
        }
        return connection;
    } catch (const SqlError& error) {
        const StorageProblem problem = problemOf(error, shipped);
        const std::string message =
            "The " + what + " " + path + " cannot be used (" + error.what() + "). " + adviceFor(problem);
        eng::Log::error(message);
        throw DatabaseUnavailable(message, problem, path);
    }
}

}  // namespace

DBManager::DBManager(SqlConnection defaultLayoutDB, SqlConnection dynamicDB)
    : defaultLayoutDB_(std::move(defaultLayoutDB)), dynamicDB_(std::move(dynamicDB)) {}

std::unique_ptr<DBManager> DBManager::open(const std::string& shippedPath, const std::string& dataFolder) {
    SqlConnection shipped =
        openChecked(shippedPath, SqlConnection::Mode::ReadOnly, "shipped game database", true);
    std::string workingPath;
    try {
        workingPath = DatabaseInstaller::install(shippedPath, dataFolder, kWorkingFileName);
    } catch (const DatabaseUnavailable& error) {
        eng::Log::error(error.what());
        throw;
    }
    // Write-ahead log with normal syncing: every save is atomic and the file never tears; a save is
    // forced to the disk at the next checkpoint rather than at each commit, which keeps a save far
    // below a frame (see docs/performance.md). A crash of the game itself loses nothing.
    SqlConnection working = openChecked(workingPath, SqlConnection::Mode::ReadWrite, "saved game database",
                                        false, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    // The checkpoint that closing would run waits for a disk sync that can take seconds on a busy disk,
    // after the window has gone; the log is kept and read at the next start instead, which is as safe
    // as every save during play.
    working.setCheckpointOnClose(false);
    return std::make_unique<DBManager>(std::move(shipped), std::move(working));
}

std::unique_ptr<DBManager> DBManager::openForGame() {
    return open(eng::Paths::asset(std::string("db/") + kShippedFileName), eng::Paths::dataFolder());
}

bool DBManager::tableExist(std::string_view tableName) {
    if (!isPlainIdentifier(tableName)) {
        eng::Log::error("tableExist: refused table name \"", tableName, "\" (only letters, digits and _)");
        return false;
    }
    try {
        SqlStatement& statement =
            dynamicDB_.cached("SELECT count(id) as id FROM \"" + std::string(tableName) + "\"");
        statement.reset();
        const bool found = statement.step() && statement.readRecord<SingleInt>().id > 0;
        statement.reset();
        return found;
    } catch (const SqlError& error) {
        eng::Log::error("tableExist(", tableName, "): ", error.what());
        return false;
    }
}

int DBManager::getDBVersion() {
    if (!tableExist("DBInfo")) {
        return 1;
    }
    SqlStatement& statement = dynamicDB_.cached("SELECT *  FROM DBINFO  WHERE status = 1 ");
    statement.reset();
    const bool found = statement.step();
    const int version = found ? statement.readRecord<DBInfo>().version : 0;
    statement.reset();
    if (!found) {
        throw DataOutOfRange("no row for \"SELECT *  FROM DBINFO  WHERE status = 1 \"");
    }
    return version;
}

void DBManager::close() {
    dynamicDB_.close();
    defaultLayoutDB_.close();
}
