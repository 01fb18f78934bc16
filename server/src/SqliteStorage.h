// The account server's embedded storage: one SQLite file in WAL mode, one connection shared by the
// request threads under a lock (SQLite writes one transaction at a time anyway).
#pragma once

#include <mutex>
#include <string>

#include "Storage.h"

struct sqlite3;

namespace dcserver {

class SqliteStorage : public Storage {
public:
    // Opens or creates the file and its tables; throws StorageError when that fails.
    explicit SqliteStorage(const std::string& path);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    std::optional<AccountRecord> findAccount(const std::string& phoneNumber, int64_t week) override;
    UpdateResult updateProfile(const std::string& phoneNumber, const std::string& tokenHash,
                               const ProfileChange& change, int64_t week, int64_t nowUnixSeconds) override;
    std::vector<LeaderboardRow> leaderboard(std::optional<int64_t> week, int start, int limit) override;

private:
    void exec(const char* sql);
    std::string storedTokenHash(const std::string& phoneNumber);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace dcserver
