// An open SQLite database file (RAII) with a cache of prepared statements.
#include "data/SqlConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "data/SqlError.h"

namespace {

// Opens a SQLite handle on a file or on a byte image in memory, and turns failed calls into
// SqlError with the message and codes SQLite gives. Statements come from prepare(), either handed
// to the caller or kept by cached() under their text. They all use the one handle, so they have to
// be finalized before it closes; close() does this for the cached ones, while callers look after
// their own.
int openFlags(SqlConnection::Mode mode) {
    switch (mode) {
        case SqlConnection::Mode::ReadOnly:
            return SQLITE_OPEN_READONLY;
        case SqlConnection::Mode::ReadWrite:
            return SQLITE_OPEN_READWRITE;
        case SqlConnection::Mode::ReadWriteCreate:
            break;
    }
    return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
}

}  // namespace

SqlConnection::SqlConnection(const std::string& path, Mode mode) : path_(path) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use this
    // connection at the same time.
    const int rc = sqlite3_open_v2(path.c_str(), &db, openFlags(mode) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and the message and errno are
        // read from it, so both are taken before the close. The close is needed here because the
        // destructor does not run when a constructor throws.
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        const int systemError = db ? sqlite3_system_errno(db) : 0;
        sqlite3_close(db);
        throw SqlError(rc, message + ": " + path, {}, systemError);
    }
    sqlite3_extended_result_codes(db, 1);
    db_ = db;
}

SqlConnection SqlConnection::fromImage(const std::optional<std::string>& bytes, const std::string& name) {
    if (!bytes) {
        throw SqlError(SQLITE_CANTOPEN, std::string(sqlite3_errstr(SQLITE_CANTOPEN)) + ": " + name);
    }
    SqlConnection connection(":memory:", Mode::ReadWriteCreate);
    connection.path_ = name;
    const auto size = static_cast<sqlite3_int64>(bytes->size());
    // SQLite owns the copy (freed with the connection); an empty image is an empty database.
    auto* image =
        static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size > 0 ? size : 1)));
    // A request for zero bytes would return null, so an empty image asks for one byte, and null
    // here means that memory ran out.
    if (!image) {
        throw SqlError(SQLITE_NOMEM, sqlite3_errstr(SQLITE_NOMEM));
    }
    std::copy(bytes->begin(), bytes->end(), image);
    // With FREEONCLOSE SQLite frees the buffer even when this call fails, so the error branch must
    // not free it again.
    const int rc = sqlite3_deserialize(connection.db_, "main", image, size, size,
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) {
        throw SqlError(rc, sqlite3_errmsg(connection.db_));
    }
    return connection;
}

SqlConnection::~SqlConnection() {
    close();
}

// The source is left with a null handle, so its destructor closes nothing. Cached statements live
// on the heap and keep their addresses, so references from cached() survive the move.
SqlConnection::SqlConnection(SqlConnection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      path_(std::move(other.path_)),
      statements_(std::move(other.statements_)) {}

SqlConnection& SqlConnection::operator=(SqlConnection&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
        statements_ = std::move(other.statements_);
    }
    return *this;
}

void SqlConnection::validate() {
    execute("SELECT count(*) FROM sqlite_master");
    // The schema alone can be intact while later pages are not; a damaged page must show here and not
    // in the middle of a game.
    SqlStatement check = prepare("PRAGMA quick_check(1)");
    // An intact file gives a single row reading "ok"; the argument 1 stops the check at the first
    // problem found.
    if (!check.step() || check.textAt(0) != "ok") {
        throw SqlError(SQLITE_CORRUPT, sqlite3_errstr(SQLITE_CORRUPT), check.sql());
    }
}

void SqlConnection::execute(std::string_view sql) {
    // sqlite3_exec needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string text(sql);
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // SQLite allocated the error text, so it is copied and then freed before the throw.
        // Statements ahead of the failing one have already run, and stay in effect unless a
        // transaction is rolled back.
        const std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SqlError(sqlite3_extended_errcode(db_), message, text, sqlite3_system_errno(db_));
    }
}

SqlStatement& SqlConnection::cached(std::string_view sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
        return *found->second;
    }
    // Prepared before the map is touched, so rejected text leaves no entry behind. Callers using
    // the same text share one statement, so one must finish with its rows before another binds it.
    auto statement = std::make_unique<SqlStatement>(prepare(sql));
    return *statements_.emplace(std::string(sql), std::move(statement)).first->second;
}

SqlStatement SqlConnection::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        throw SqlError(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_), std::string(sql),
                       sqlite3_system_errno(db_));
    }
    // Empty text or a lone comment compiles without an error but yields no statement.
    if (!stmt) {
        throw SqlError(SQLITE_MISUSE, "the statement text holds no statement", std::string(sql));
    }
    return SqlStatement(db_, stmt, std::string(sql));
}

int SqlConnection::changes() const {
    return sqlite3_changes(db_);
}

void SqlConnection::setCheckpointOnClose(bool checkpoint) {
    if (db_) {
        // The SQLite option is the negative one, so the flag is turned round: checkpoint false
        // sets it to 1. It only has effect if set before close().
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
    }
}

void SqlConnection::close() {
    // sqlite3_close refuses to close while prepared statements remain, so the cache is emptied
    // first.
    statements_.clear();
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}
