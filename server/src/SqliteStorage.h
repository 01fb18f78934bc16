// The account server's embedded storage: one SQLite file in WAL mode, one connection shared by the
// request threads under a lock (SQLite writes one transaction at a time anyway), and a second one on
// a thread of its own that checkpoints the log so that it stays small.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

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

    // Log lengths that start a checkpoint in the background, and past which a commit copies the rest
    // of the log itself (the log is then written again from its beginning).
    static constexpr int64_t kCheckpointLogBytes = 2 * 1024 * 1024;
    static constexpr int64_t kHardLogBytes = 8 * 1024 * 1024;

private:
    static int afterCommit(void* self, sqlite3* db, const char* name, int pages);
    void checkpointWhenAsked();
    void exec(const char* sql);
    int pageSize();
    struct StoredAccount {
        std::string tokenHash;
        int64_t scoreDueMillis = 0;
    };
    StoredAccount storedAccount(const std::string& phoneNumber);
    void addColumnIfMissing(const char* table, const char* column, const char* type);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;

    int pageBytes_ = 4096;
    sqlite3* checkpointDb_ = nullptr;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool checkpointAsked_ = false;
    bool stopCheckpointer_ = false;
};

}  // namespace dcserver
