// The error raised by the SQLite wrapper: SQLite's own message and result code, with the statement.
#pragma once

#include <stdexcept>
#include <string>

class SqlError : public std::runtime_error {
public:
    // message is SQLite's text (sqlite3_errmsg), code its extended result code, sql the statement that
    // failed (empty when the failure was not about one statement, e.g. opening a file).
    SqlError(int code, const std::string& message, std::string sql = {})
        : std::runtime_error(message), code_(code), sql_(std::move(sql)) {}

    int code() const { return code_; }
    const std::string& sql() const { return sql_; }

private:
    int code_;
    std::string sql_;
};
