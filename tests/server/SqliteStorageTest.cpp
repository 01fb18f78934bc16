// What only the SQLite file storage has to keep: a write-ahead log that stays small.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "ServerTestSupport.h"
#include "SqliteStorage.h"
#include "TokenHash.h"

namespace dcserver {
namespace {

// A busy server posts scores all day; the log beside the database must be checkpointed and cut back
// instead of growing with every update until the disk is full.
TEST(SqliteStorage, WriteAheadLogStaysBoundedOverManyUpdates) {
    testing::TempDir dir;
    const std::string file = dir.path() + "/accounts.db";
    SqliteStorage storage(file);
    for (int i = 0; i < 10000; ++i) {
        std::string phone = "09" + std::to_string(100 + i % 50);
        ASSERT_EQ(storage.updateProfile(phone, hashToken(phone), {std::nullopt, 1}, 2975, i),
                  UpdateResult::Applied);
    }
    auto walBytes = std::filesystem::file_size(file + "-wal");
    EXPECT_LE(walBytes, SqliteStorage::kHardLogBytes + SqliteStorage::kCheckpointLogBytes);
    EXPECT_EQ(storage.findAccount("09100", 2975)->totalScore, 200);
}

// Account files written before scores had a pace open as they are and get the pace from then on.
TEST(SqliteStorage, AnOlderAccountFileOpensWithItsAccounts) {
    testing::TempDir dir;
    const std::string file = dir.path() + "/accounts.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string tokenHash = hashToken("old-token");
    const std::string sql =
        "CREATE TABLE accounts (phone TEXT PRIMARY KEY, token_hash TEXT NOT NULL, user_name TEXT NOT NULL "
        "DEFAULT '', avatar_url TEXT NOT NULL DEFAULT '', flag_pattern TEXT NOT NULL DEFAULT '', flag_color "
        "TEXT NOT NULL DEFAULT '', total_score INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL);"
        "INSERT INTO accounts (phone, token_hash, user_name, total_score, created_at) VALUES ('0912', '" +
        tokenHash + "', 'Old', 500, 1);";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    SqliteStorage storage(file);
    EXPECT_EQ(storage.findAccount("0912", 2975)->totalScore, 500);
    ProfileChange change{std::nullopt, 20, ScorePace{1500, 100}};
    EXPECT_EQ(storage.updateProfile("0912", tokenHash, change, 2975, 1000), UpdateResult::Applied);
    EXPECT_EQ(storage.findAccount("0912", 2975)->totalScore, 520);
}

}  // namespace
}  // namespace dcserver
