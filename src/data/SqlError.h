// The error raised by the SQLite wrapper: SQLite's own message and result code, with the statement.
#pragma once

#include <stdexcept>
#include <string>

class SqlError : public std::runtime_error {
public:
    // message is SQLite's text (sqlite3_errmsg), code its extended result code, sql the statement that
    // failed (empty when the failure was not about one statement, e.g. opening a file), systemError the
    // operating system's errno behind an I/O failure (sqlite3_system_errno; 0 when none).
    SqlError(int code, const std::string& message, std::string sql = {}, int systemError = 0)
        : std::runtime_error(message), code_(code), sql_(std::move(sql)), systemError_(systemError) {}

    int code() const { return code_; }
    const std::string& sql() const { return sql_; }
    int systemError() const { return systemError_; }

private:
    int code_;
    std::string sql_;
    int systemError_;
};
