// An open SQLite database file (RAII) with a cache of prepared statements.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/SqlStatement.h"

struct sqlite3;

class SqlConnection {
public:
    enum class Mode { ReadOnly, ReadWrite, ReadWriteCreate };

    // Opens the file. ReadOnly and ReadWrite need an existing file. Throws SqlError with SQLite's
    // message when the file cannot be opened. SQLite reads a file lazily, so a file that is not a
    // database is only noticed by validate() or the first statement.
    SqlConnection(const std::string& path, Mode mode);
    // A read-only database held in memory, made from the bytes of a database file (read through the
    // engine's file access, so a file inside the Android package serves too); `name` stands for the
    // file in messages. Throws SqlError "unable to open database file: <name>" when `bytes` is
    // nothing (the file could not be read); bytes that are no database show at validate().
    static SqlConnection fromImage(const std::optional<std::string>& bytes, const std::string& name);
    ~SqlConnection();
    SqlConnection(SqlConnection&& other) noexcept;
    SqlConnection& operator=(SqlConnection&& other) noexcept;
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Reads the schema and checks every page (quick_check); throws SqlError (e.g. "file is not a
    // database", "database disk image is malformed") when SQLite cannot use the file.
    void validate();

    // Runs one or more statements without parameters (schema, pragmas, transactions). Throws SqlError.
    void execute(std::string_view sql);

    // A statement prepared on first use and kept for the life of the connection; later calls with the
    // same text return the same object. Throws SqlError when SQLite rejects the text. The reference
    // stays valid until the connection is closed.
    SqlStatement& cached(std::string_view sql);

    // A statement owned by the caller, for one-off queries. Throws SqlError.
    SqlStatement prepare(std::string_view sql);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // Finalizes the cached statements and closes the file; later use is an error. Safe to repeat.
    void close();
    // Whether closing a write-ahead-logged file first copies the log into it. Off, the log stays beside
    // the file and the next open reads it: closing costs no disk sync, and nothing saved is lost.
    void setCheckpointOnClose(bool checkpoint);
    bool isOpen() const { return db_ != nullptr; }

private:
    // Lets the cache be searched with a string_view, so a lookup allocates nothing.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* db_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, std::unique_ptr<SqlStatement>, TextHash, std::equal_to<>> statements_;
};
