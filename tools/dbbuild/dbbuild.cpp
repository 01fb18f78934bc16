// dc-dbbuild OUTPUT.db FILE.sql...: runs the SQL files, in the order given, into a fresh database file.
// Any SQL error, broken reference or failed integrity check prints the file and SQLite's message and
// exits with 1, so the build stops; the output is written under a temporary name and renamed at the end.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool fail(const std::string& where, const std::string& message) {
    std::fprintf(stderr, "dc-dbbuild: %s: %s\n", where.c_str(), message.c_str());
    return false;
}

bool exec(sqlite3* db, const std::string& sql, const std::string& where) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        return fail(where, message);
    }
    return true;
}

// Runs a check pragma; every row it returns other than the single text "ok" is a fault.
bool check(sqlite3* db, const char* pragma) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) != SQLITE_OK) {
        return fail(pragma, sqlite3_errmsg(db));
    }
    bool good = true;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            row += (i ? " | " : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        if (row != "ok") {
            good = fail(pragma, row);
        }
    }
    if (rc != SQLITE_DONE) {
        good = fail(pragma, sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    return good;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return fail(path, "cannot read the file");
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool build(sqlite3* db, const std::vector<std::string>& files) {
    if (!exec(db, "PRAGMA foreign_keys = ON; BEGIN;", "start")) {
        return false;
    }
    for (const std::string& file : files) {
        std::string sql;
        if (!readFile(file, sql) || !exec(db, sql, file)) {
            return false;
        }
    }
    return exec(db, "COMMIT;", "commit") && check(db, "PRAGMA foreign_key_check") &&
           check(db, "PRAGMA integrity_check");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: dc-dbbuild OUTPUT.db FILE.sql...\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path temporary = output.string() + ".tmp";
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    std::filesystem::remove(temporary.string() + "-journal", ignored);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        fail(temporary.string(), db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close(db);
        return 1;
    }
    const bool built = build(db, std::vector<std::string>(argv + 2, argv + argc));
    sqlite3_close(db);
    if (!built) {
        std::filesystem::remove(temporary, ignored);
        return 1;
    }
    std::error_code error;
    std::filesystem::rename(temporary, output, error);
    if (error) {
        fail(output.string(), error.message());
        return 1;
    }
    return 0;
}
