// What only the SQLite file storage has to keep: a write-ahead log that stays small.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dcserver
