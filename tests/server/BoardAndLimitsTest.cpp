// The leaderboard snapshot, the failure log, client addresses and the allowance of new accounts, each
// on its own with a hand-moved clock.
#include <gtest/gtest.h>

#include "ClientAddress.h"
#include "Clock.h"
#include "CreationLimit.h"
#include "FailureLog.h"
#include "LeaderboardSnapshot.h"

namespace dcserver {
namespace {

// A board of `rows` players that counts how often it is read.
class CountingStorage : public Storage {
public:
    int rows = 250;
    int reads = 0;
    bool shared = false;
    int lastStart = -1;
    int lastLimit = -1;
    std::optional<AccountRecord> findAccount(const std::string&, int64_t) override { return std::nullopt; }
    UpdateResult updateProfile(const std::string&, const std::string&, const ProfileChange&, int64_t,
                               int64_t) override {
        return UpdateResult::Applied;
    }
    std::vector<LeaderboardRow> leaderboard(std::optional<int64_t> week, int start, int limit) override {
        ++reads;
        lastStart = start;
        lastLimit = limit;
        std::vector<LeaderboardRow> board;
        for (int i = start; i < std::min(rows, start + limit); ++i)
            board.push_back({"p" + std::to_string(i) + (week ? "w" : "t"), rows - i, "", "", ""});
        return board;
    }
    bool sharedWithOtherServers() const override { return shared; }
    bool tokenMatches(const std::string&, const std::string&) override { return false; }
    void addFriendResult(const std::string&, const std::string&, const std::string&, int64_t) override {}
    FriendRecord friendRecord(const std::string&) override { return {}; }
};

TEST(LeaderboardSnapshot, ReadsTheWholeDepthOnceAndServesEveryPageFromIt) {
    CountingStorage storage;
    ManualClock clock(1000);
    LeaderboardSnapshot board(storage, clock, 200, 1000);
    auto top = board.page(7, 0, 30);
    auto deep = board.page(7, 150, 100);
    auto past = board.page(7, 200, 10);
    EXPECT_EQ(storage.reads, 1);
    EXPECT_EQ(storage.lastStart, 0);
    EXPECT_EQ(storage.lastLimit, 200);
    ASSERT_EQ(top.size(), 30u);
    EXPECT_EQ(top[0].userName, "p0w");
    ASSERT_EQ(deep.size(), 50u);  // the depth ends at 200
    EXPECT_EQ(deep[0].userName, "p150w");
    EXPECT_TRUE(past.empty());
    // The all-time board is a board of its own.
    EXPECT_EQ(board.page(std::nullopt, 0, 1)[0].userName, "p0t");
    EXPECT_EQ(storage.reads, 2);
}

TEST(LeaderboardSnapshot, IsReadAgainAtMostOnceASecondAndOnlyAfterAChange) {
    CountingStorage storage;
    ManualClock clock(1000);
    LeaderboardSnapshot board(storage, clock, 100, 1000);
    board.page(7, 0, 30);
    clock.advanceMillis(5000);
    board.page(7, 0, 30);
    EXPECT_EQ(storage.reads, 1);  // nothing changed

    board.scoresChanged();
    clock.advanceMillis(1);
    board.page(7, 0, 30);
    EXPECT_EQ(storage.reads, 2);  // a second had passed since the last read
    board.scoresChanged();
    clock.advanceMillis(999);
    board.page(7, 0, 30);
    EXPECT_EQ(storage.reads, 2);  // changed, but read less than a second ago
    clock.advanceMillis(1);
    board.page(7, 0, 30);
    board.page(7, 0, 30);
    EXPECT_EQ(storage.reads, 3);
}

TEST(LeaderboardSnapshot, ANewWeekOrADatabaseSharedWithOtherServersIsReadAgain) {
    CountingStorage storage;
    ManualClock clock(1000);
    LeaderboardSnapshot board(storage, clock, 100, 1000);
    board.page(7, 0, 30);
    board.page(8, 0, 30);  // a new week: at once, whatever the interval
    EXPECT_EQ(storage.reads, 2);

    storage.shared = true;  // others change it without telling this server
    clock.advanceMillis(999);
    board.page(8, 0, 30);
    EXPECT_EQ(storage.reads, 2);
    clock.advanceMillis(1);
    board.page(8, 0, 30);
    EXPECT_EQ(storage.reads, 3);
}

TEST(FailureLog, WritesTheFirstOfAKindAtOnceThenACountAMinute) {
    ManualClock clock(0);
    std::vector<std::string> lines;
    FailureLog log(clock, [&lines](const std::string& line) { lines.push_back(line); });
    log.note("updating a profile", "disk I/O error");
    log.note("reading a profile", "database is locked\n\tby another process\n");
    for (int i = 0; i < 5; ++i)
        log.note("updating a profile", "database or disk is full");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "failure: updating a profile: disk I/O error");
    EXPECT_EQ(lines[1], "failure: reading a profile: database is locked by another process");

    clock.advance(60);
    log.note("updating a profile", "database or disk is full");  // the minute is up: the count goes out
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2],
              "failure: updating a profile: 6 more in the last 60 s, the latest: database or disk is full");
    log.flushDue();
    EXPECT_EQ(lines.size(), 3u);  // nothing more to count

    // After a quiet minute the next failure is written whole again.
    clock.advance(120);
    log.note("updating a profile", "disk I/O error");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "failure: updating a profile: disk I/O error");
}

TEST(ClientAddress, KeysAddressesAndReadsOnlyTheNamedProxyHeader) {
    const std::pair<std::string, std::optional<std::string>> keys[] = {
        {"203.0.113.7", "203.0.113.7"},
        {" 203.0.113.7 ", "203.0.113.7"},
        {"::ffff:203.0.113.7", "203.0.113.7"},
        {"2001:db8:1:2::5", "2001:0db8:0001:0002::/64"},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:0db8:0001:0002::/64"},
        {"", std::nullopt},
        {"unknown", std::nullopt},
        {"203.0.113.7:443", std::nullopt},
        {"1.2.3", std::nullopt},
        {std::string(100, '1'), std::nullopt},
    };
    for (const auto& [text, key] : keys)
        EXPECT_EQ(addressKey(text), key) << text;

    HttpRequest request;
    request.peerAddress = "127.0.0.1";
    request.headers = {{"x-forwarded-for", "198.51.100.9, 203.0.113.7"}};
    EXPECT_EQ(clientKey(request, ""), "127.0.0.1");
    EXPECT_EQ(clientKey(request, "X-Forwarded-For"), "203.0.113.7");
    EXPECT_EQ(clientKey(request, "X-Real-IP"), "127.0.0.1");  // named but not sent
    request.headers = {{"X-Forwarded-For", "198.51.100.9, garbage"}};
    EXPECT_EQ(clientKey(request, "X-Forwarded-For"), "127.0.0.1");  // no address: the proxy's own
}

TEST(CreationLimit, AllowsTheBurstThenOneAPeriodAndForgetsRefilledAddresses) {
    ManualClock clock(0);
    CreationLimit limit(clock, {1000, 3}, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limit.tryTake("a")) << i;
    EXPECT_FALSE(limit.tryTake("a"));
    EXPECT_TRUE(limit.tryTake("b"));
    clock.advanceMillis(1000);
    EXPECT_TRUE(limit.tryTake("a"));
    EXPECT_FALSE(limit.tryTake("a"));
    // With two addresses kept, a third makes room by forgetting those whose allowance is whole again.
    clock.advanceMillis(3000);
    EXPECT_TRUE(limit.tryTake("c"));
    EXPECT_EQ(limit.addressesKept(), 1u);

    CreationLimit lifted(clock, {0, 0});
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(lifted.tryTake("a"));
}

}  // namespace
}  // namespace dcserver
