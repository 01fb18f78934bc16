// The account server's storage for more than one machine: PostgreSQL through libpq, a small pool
// of connections shared by the request threads.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Storage.h"

struct pg_conn;

namespace dcserver {

class PostgresStorage : public Storage {
public:
    // `conninfo` is a libpq connection string or URL (a password is better kept in PGPASSWORD or
    // ~/.pgpass than in it). `schema`, when not empty, is created if missing and holds the tables
    // (letters, digits and "_" only). Throws StorageError when the database cannot be reached.
    PostgresStorage(const std::string& conninfo, const std::string& schema = "", int connections = 8);
    ~PostgresStorage() override;
    PostgresStorage(const PostgresStorage&) = delete;
    PostgresStorage& operator=(const PostgresStorage&) = delete;

    std::optional<AccountRecord> findAccount(const std::string& phoneNumber, int64_t week) override;
    UpdateResult updateProfile(const std::string& phoneNumber, const std::string& tokenHash,
                               const ProfileChange& change, int64_t week, int64_t nowUnixSeconds) override;
    std::vector<LeaderboardRow> leaderboard(std::optional<int64_t> week, int start, int limit) override;
    bool tokenMatches(const std::string& phoneNumber, const std::string& tokenHash) override;
    void addFriendResult(const std::string& matchKey, const std::string& winnerPhone,
                         const std::string& loserPhone, int64_t nowUnixSeconds) override;
    FriendRecord friendRecord(const std::string& phoneNumber) override;
    bool sharedWithOtherServers() const override { return true; }

    // Runs `work` with one of the pool's connections (a broken one is reset afterwards).
    void withConnection(const std::function<void(pg_conn*)>& work);
    // A connection of its own, set up as the pool's are (for listening to notifications).
    pg_conn* connectAgain();
    // The schema of the tables; empty for the connection's search path.
    const std::string& schema() const { return schema_; }

private:
    class Lease;

    pg_conn* connect(const std::string& conninfo, const std::string& schema);

    std::string conninfo_;
    std::string schema_;

    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<pg_conn*> all_;
    std::vector<pg_conn*> idle_;
};

}  // namespace dcserver
