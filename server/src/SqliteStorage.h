// The account server's embedded storage: one SQLite file in WAL mode, one writing connection shared
// by the request threads under a lock (SQLite writes one transaction at a time anyway), a small pool
// of reading connections (in WAL mode readers wait neither for the writer nor for each other), and one
// more on a thread of its own that checkpoints the log so that it stays small.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Storage.h"

struct sqlite3;

namespace dcserver {

class SqliteStorage : public Storage {
public:
    // Opens or creates the file and its tables; throws StorageError when that fails.
    explicit SqliteStorage(const std::string& path, int readers = kDefaultReaders);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    std::optional<AccountRecord> findAccount(const std::string& phoneNumber, int64_t week) override;
    UpdateResult updateProfile(const std::string& phoneNumber, const std::string& tokenHash,
                               const ProfileChange& change, int64_t week, int64_t nowUnixSeconds) override;
    std::vector<LeaderboardRow> leaderboard(std::optional<int64_t> week, int start, int limit) override;
    bool tokenMatches(const std::string& phoneNumber, const std::string& tokenHash) override;
    void addFriendResult(const std::string& matchKey, const std::string& winnerPhone,
                         const std::string& loserPhone, int64_t nowUnixSeconds) override;
    FriendRecord friendRecord(const std::string& phoneNumber) override;

    // Log lengths that start a checkpoint in the background, and past which a commit copies the rest
    // of the log itself (the log is then written again from its beginning).
    static constexpr int64_t kCheckpointLogBytes = 2 * 1024 * 1024;
    static constexpr int64_t kHardLogBytes = 8 * 1024 * 1024;
    static constexpr int kDefaultReaders = 4;

private:
    class ReadLease;

    static int afterCommit(void* self, sqlite3* db, const char* name, int pages);
    void checkpointWhenAsked();
    void exec(const char* sql);
    int pageSize();
    struct StoredAccount {
        std::string tokenHash;
        int64_t scoreDueMillis = 0;
    };
    StoredAccount storedAccount(const std::string& phoneNumber);
    bool wasApplied(const std::string& phoneNumber, const std::string& requestId);
    void keepRequestId(const std::string& phoneNumber, const std::string& requestId, int64_t nowUnixSeconds);
    void addColumnIfMissing(const char* table, const char* column, const char* type);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;

    std::mutex readersMutex_;
    std::condition_variable readerFree_;
    std::vector<sqlite3*> readers_;
    std::vector<sqlite3*> idleReaders_;

    int pageBytes_ = 4096;
    sqlite3* checkpointDb_ = nullptr;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool checkpointAsked_ = false;
    bool stopCheckpointer_ = false;
};

}  // namespace dcserver
