// Owns the two database files of the game: the default-layout database (the shipped content, read
// only) and the working database (the player's copy, read and written through ORMLayer).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/SqlConnection.h"

class DBManager {
public:
    // The file names inside the asset folder's db/ and inside the player's data folder.
    static constexpr const char* kShippedFileName = "dots-and-castles.db";
    static constexpr const char* kWorkingFileName = "dots-and-castles.db";

    DBManager(SqlConnection defaultLayoutDB, SqlConnection dynamicDB);

    // Opens the shipped file and the working database in dataFolder, copying the shipped file there on
    // first run (see DatabaseInstaller). Throws DatabaseUnavailable with a message for the player and
    // the log when either cannot be used; a damaged working file is kept for inspection.
    static std::unique_ptr<DBManager> open(const std::string& shippedPath, const std::string& dataFolder);
    // open() with the shipped file of the asset folder and the player's data folder (eng::Paths).
    static std::unique_ptr<DBManager> openForGame();

    // True when `tableName` is a plain SQL identifier naming a table with at least one row. Any other
    // text is refused (logged) without reaching SQLite, so no table name can change the statement; a
    // statement SQLite rejects (no such table) is logged and gives false.
    bool tableExist(std::string_view tableName);
    // The version of the DBINFO row with status 1, or 1 when that table is missing or empty. Throws
    // DataOutOfRange when DBINFO has rows but none with status 1.
    int getDBVersion();

    SqlConnection& defaultLayoutDB() { return defaultLayoutDB_; }
    SqlConnection& dynamicDB() { return dynamicDB_; }

    // Closes both files (also done by the destructor). The ORMLayer using dynamicDB must be gone first.
    void close();

private:
    SqlConnection defaultLayoutDB_;
    SqlConnection dynamicDB_;
};
