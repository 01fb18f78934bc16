// A prepared SQLite statement with positional `?` parameters and rows read by column name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/ColumnField.h"

struct sqlite3;
struct sqlite3_stmt;

// Owned by whoever prepared it (usually the statement cache of SqlConnection); must not outlive its
// connection. Not copyable. All failures raise SqlError with SQLite's message.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, sqlite3_stmt* stmt, std::string sql);
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Resets the statement and binds the values to ?1, ?2, ... in order. Integers (32 and 64 bit) and
    // booleans are bound as integers, strings as text. Throws std::invalid_argument when the number of
    // values differs from the statement's number of parameters.
    template <class... Args>
    SqlStatement& bindAll(const Args&... args) {
        reset();
        requireParameterCount(sizeof...(Args));
        int position = 1;
        (bindAt(position++, args), ...);
        return *this;
    }

    void bindAt(int position, std::int64_t value);
    void bindAt(int position, int value) { bindAt(position, static_cast<std::int64_t>(value)); }
    void bindAt(int position, bool value) { bindAt(position, static_cast<std::int64_t>(value ? 1 : 0)); }
    void bindAt(int position, double value);
    void bindAt(int position, std::string_view value);
    void bindAt(int position, const std::string& value) { bindAt(position, std::string_view(value)); }
    void bindAt(int position, const char* value) { bindAt(position, std::string_view(value)); }

    // Moves to the next row: true when a row is ready, false when the statement has finished.
    bool step();
    // Steps to the end, ignoring any rows, then resets. For updates.
    void run();
    // Ends the current run (releasing its read lock) and clears the bindings.
    void reset();

    int parameterCount() const;
    int columnCount() const;
    std::string_view columnName(int column) const;
    // Index of the result column called `name`, compared without regard to ASCII case; nullopt if none.
    std::optional<int> columnIndex(std::string_view name) const;

    // Values of the current row (valid after step() returned true). NULL reads as 0 / empty text.
    std::int64_t int64At(int column) const;
    double doubleAt(int column) const;
    std::string textAt(int column) const;
    bool isNullAt(int column) const;

    // The same by column name; throws SqlError when the result has no such column.
    std::int64_t int64(std::string_view name) const;
    std::string text(std::string_view name) const;

    // Builds a record from the current row: every result column whose name (any case) is one of the
    // record's columns sets that member; other columns are ignored and members without a column keep
    // their defaults. The column-to-member match is worked out once per statement and record type.
    // An integer too wide for its member is read as the nearest value it holds (logged); `allFit`, when
    // given, tells whether every value was read as stored.
    template <class R>
    R readRecord(bool* allFit = nullptr) {
        R record{};
        const std::span<const ColumnField<R>> fields = R::columns();
        const std::vector<int>& match = matchColumns(fields);
        bool fit = true;
        for (int column = 0; column < static_cast<int>(match.size()); ++column) {
            if (match[column] >= 0) {
                fit = fields[match[column]].read(record, *this, column) && fit;
            }
        }
        if (allFit != nullptr) {
            *allFit = fit;
        }
        return record;
    }

    const std::string& sql() const { return sql_; }

private:
    template <class R>
    const std::vector<int>& matchColumns(std::span<const ColumnField<R>> fields);
    void requireParameterCount(std::size_t given) const;
    void check(int rc) const;
    [[noreturn]] void fail(int rc) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
    const void* matchedTable_ = nullptr;  // the record column table that matchedFields_ belongs to
    std::vector<int> matchedFields_;      // per result column: index into that table, or -1
};

// ASCII case-insensitive comparison, the rule SQLite itself uses for table and column names.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

template <class R>
const std::vector<int>& SqlStatement::matchColumns(std::span<const ColumnField<R>> fields) {
    if (matchedTable_ == fields.data()) {
        return matchedFields_;
    }
    matchedFields_.assign(static_cast<std::size_t>(columnCount()), -1);
    for (int column = 0; column < columnCount(); ++column) {
        for (std::size_t field = 0; field < fields.size(); ++field) {
            if (equalsIgnoringCase(columnName(column), fields[field].name)) {
                matchedFields_[column] = static_cast<int>(field);
                break;
            }
        }
    }
    matchedTable_ = fields.data();
    return matchedFields_;
}
