// A prepared SQLite statement with positional `?` parameters and rows read by column name.
#include "data/SqlStatement.h"

#include <sqlite3.h>

#include <stdexcept>
#include <utility>

#include "data/SqlError.h"

// Wraps one prepared statement through its cycle of binding, stepping, reading the current row and
// resetting. bindAll() starts with a reset, so a statement taken from a cache carries nothing over
// from its last use. Lookup by name and the matching of record members both rest on this
// comparison, which folds only A to Z, so "Price" equals "price" whatever the locale, and other
// bytes must match exactly. Failed SQLite calls in binding and stepping end in fail(), which reads
// the error from the connection.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Takes over stmt and finalizes it later; db is only borrowed, for reading errors.
SqlStatement::SqlStatement(sqlite3* db, sqlite3_stmt* stmt, std::string sql)
    : db_(db), stmt_(stmt), sql_(std::move(sql)) {}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(stmt_);
}

// matchedTable_ and matchedFields_ move as a pair, because the pointer tells which record type the
// indexes belong to. The source keeps a null statement, which its destructor may finalize without
// effect.
SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      sql_(std::move(other.sql_)),
      matchedTable_(std::exchange(other.matchedTable_, nullptr)),
      matchedFields_(std::move(other.matchedFields_)) {}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        sql_ = std::move(other.sql_);
        matchedTable_ = std::exchange(other.matchedTable_, nullptr);
        matchedFields_ = std::move(other.matchedFields_);
    }
    return *this;
}

void SqlStatement::requireParameterCount(std::size_t given) const {
    // SQLite treats an unbound parameter as NULL, so without this check a missing value would run
    // unnoticed.
    if (static_cast<int>(given) != parameterCount()) {
        throw std::invalid_argument("statement \"" + sql_ + "\" takes " + std::to_string(parameterCount()) +
                                    " parameters but " + std::to_string(given) + " were given");
    }
}

void SqlStatement::bindAt(int position, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, position, value));
}

void SqlStatement::bindAt(int position, double value) {
    check(sqlite3_bind_double(stmt_, position, value));
}

void SqlStatement::bindAt(int position, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's string may go
    // away before step().
    check(sqlite3_bind_text64(stmt_, position, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

bool SqlStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // fail() does not return, so no value is needed after it.
    fail(rc);
}

void SqlStatement::run() {
    try {
        while (step()) {
        }
    } catch (...) {
        // Resetting on failure as well ends the run and its locks, so a cached statement can be
        // used again. The exception already carries its error details, so the reset cannot disturb
        // them.
        reset();
        throw;
    }
    reset();
}

void SqlStatement::reset() {
    // sqlite3_reset repeats the last step's error; that error has already been reported by step().
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bound values, so they are cleared separately.
    sqlite3_clear_bindings(stmt_);
}

int SqlStatement::parameterCount() const {
    return sqlite3_bind_parameter_count(stmt_);
}

int SqlStatement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

std::string_view SqlStatement::columnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? std::string_view(name) : std::string_view();
}

std::optional<int> SqlStatement::columnIndex(std::string_view name) const {
    for (int column = 0; column < columnCount(); ++column) {
        // The first match wins when a result has two columns of the same name.
        if (equalsIgnoringCase(columnName(column), name)) {
            return column;
        }
    }
    return std::nullopt;
}

std::int64_t SqlStatement::int64At(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqlStatement::doubleAt(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqlStatement::textAt(int column) const {
    // The text is fetched before its length, because this call may convert the value and
    // sqlite3_column_bytes then counts the converted form. Building from the length keeps embedded
    // zero bytes.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    if (!text) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column));
}

bool SqlStatement::isNullAt(int column) const {
    // Tells a stored NULL from a real 0 or empty text, which the value readers return alike. Ask
    // before reading the value, since a conversion can make the reported type undefined.
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t SqlStatement::int64(std::string_view name) const {
    // Searches the column names on each call; in long loops, take columnIndex() once and read by
    // position.
    const auto column = columnIndex(name);
    if (!column) {
        throw SqlError(SQLITE_RANGE, "no such column in the result: " + std::string(name), sql_);
    }
    return int64At(*column);
}

std::string SqlStatement::text(std::string_view name) const {
    const auto column = columnIndex(name);
    if (!column) {
        throw SqlError(SQLITE_RANGE, "no such column in the result: " + std::string(name), sql_);
    }
    return textAt(*column);
}

void SqlStatement::check(int rc) const {
    if (rc != SQLITE_OK) {
        fail(rc);
    }
}

void SqlStatement::fail(int rc) const {
    // The connection only remembers its latest error, so this must run before another call on it.
    // rc stands in when the connection reports code 0.
    throw SqlError(sqlite3_extended_errcode(db_) ? sqlite3_extended_errcode(db_) : rc, sqlite3_errmsg(db_),
                   sql_, sqlite3_system_errno(db_));
}
