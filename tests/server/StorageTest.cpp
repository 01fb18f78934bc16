// The storage contract, run against SQLite and, when a test database is set up, PostgreSQL.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "PostgresStorage.h"
#include "ServerTestSupport.h"
#include "TokenHash.h"

namespace dcserver {
namespace {

using testing::makeStorage;
using testing::StorageUnderTest;

// Checks that both storages keep the same promises about tokens, scores, leaderboards, request ids
// and friend records. Each TEST_P runs once per kind on a fresh storage that SetUp makes; score,
// rename and withId build a change, update() sends it and the read methods show what was stored.
// Time and week are plain arguments, so the tests cross weeks and wait out a pace without
// sleeping. The PostgresStorage tests run once and use connections of their own to disturb or
// clean up the database.
constexpr int64_t kWeek = 2975;
const std::string kToken = hashToken("token-of-ali");
const std::string kOtherToken = hashToken("token-of-someone-else");

// An empty optional leaves that part of the account out of the update: here the name, in rename()
// the score.
ProfileChange score(int64_t amount) {
    return {std::nullopt, amount};
}
ProfileChange rename(std::string name) {
    return {std::move(name), std::nullopt};
}

class StorageTest : public ::testing::TestWithParam<std::string> {
protected:
    // Skipping here keeps the test body from running, so storage() never meets an empty under_.
    // The 4 connections let the threaded tests really run side by side on PostgreSQL.
    void SetUp() override {
        under_ = makeStorage(GetParam(), 4);
        if (!under_)
            GTEST_SKIP() << "no PostgreSQL test database (set DC_TEST_PG_URL)";
    }
    // Asks under_ every time, because a reference kept across reopen() would point to a destroyed
    // storage.
    Storage& storage() { return under_->storage(); }
    UpdateResult update(const std::string& phone, const std::string& token, const ProfileChange& change,
                        int64_t week = kWeek, int64_t now = 100) {
        return storage().updateProfile(phone, token, change, week, now);
    }

    // GoogleTest builds a new fixture for each test, so no test sees the accounts of another.
    std::unique_ptr<StorageUnderTest> under_;
};

TEST_P(StorageTest, UnknownNumberHasNoAccount) {
    EXPECT_FALSE(storage().findAccount("0912", kWeek));
}

TEST_P(StorageTest, FirstUpdateRegistersTheTokenAndAppliesTheChange) {
    ASSERT_EQ(update("0912", kToken, rename("Ali")), UpdateResult::Applied);
    auto account = storage().findAccount("0912", kWeek);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->userName, "Ali");
    EXPECT_EQ(account->totalScore, 0);
}

TEST_P(StorageTest, WrongTokenChangesNothing) {
    update("0912", kToken, {std::string("Ali"), 5});
    // The refused change carries both a name and a score, so applying either part of it would show
    // below.
    EXPECT_EQ(update("0912", kOtherToken, {std::string("Mallory"), 50}), UpdateResult::WrongToken);
    auto account = storage().findAccount("0912", kWeek);
    EXPECT_EQ(account->userName, "Ali");
    EXPECT_EQ(account->totalScore, 5);
    EXPECT_EQ(account->weekScore, 5);
}

TEST_P(StorageTest, ScoresAddUpWithinAWeekAndStartAgainInTheNext) {
    update("0912", kToken, score(10), kWeek);
    update("0912", kToken, score(15), kWeek);
    update("0912", kToken, score(7), kWeek + 1);
    // The earlier week's 10 + 15 = 25 can still be read after a score in the next week; the total
    // runs on over all weeks to 25 + 7 = 32.
    EXPECT_EQ(storage().findAccount("0912", kWeek)->weekScore, 25);
    EXPECT_EQ(storage().findAccount("0912", kWeek + 1)->weekScore, 7);
    EXPECT_EQ(storage().findAccount("0912", kWeek + 2)->weekScore, 0);
    EXPECT_EQ(storage().findAccount("0912", kWeek + 2)->totalScore, 32);
}

TEST_P(StorageTest, NameAndScoreOfOneUpdateAreAppliedTogether) {
    update("0912", kToken, {std::string("Ali"), 9});
    auto account = storage().findAccount("0912", kWeek);
    EXPECT_EQ(account->userName, "Ali");
    EXPECT_EQ(account->weekScore, 9);
}

TEST_P(StorageTest, LeaderboardRanksThisWeeksScoresBestFirstWithTiesToTheEarlierAccount) {
    update("0001", hashToken("a"), {std::string("first"), 30}, kWeek, 1);
    update("0002", hashToken("b"), {std::string("second"), 50}, kWeek, 2);
    update("0003", hashToken("c"), {std::string("third"), 30}, kWeek, 3);
    // This account scored only in the week before and the next one scored 0, so neither gets a
    // row: three of the five remain.
    update("0004", hashToken("d"), {std::string("last week"), 99}, kWeek - 1, 4);
    update("0005", hashToken("e"), {std::string("no score"), 0}, kWeek, 5);

    auto rows = storage().leaderboard(kWeek, 0, 30);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].userName, "second");
    EXPECT_EQ(rows[0].score, 50);
    // Both have 30 points; "first" was updated at time 1 and "third" at time 3.
    EXPECT_EQ(rows[1].userName, "first");
    EXPECT_EQ(rows[2].userName, "third");
}

TEST_P(StorageTest, LeaderboardPagesWithStartAndLimit) {
    for (int i = 0; i < 5; ++i) {
        update("000" + std::to_string(i), hashToken(std::to_string(i)),
               {"p" + std::to_string(i), 10 * (i + 1)}, kWeek, i);
    }
    // The scores 10 to 50 rank p4, p3, p2, p1, p0. Start counts from 0, so start 1 passes over p4
    // and limit 2 gives p3 and p2; start 5 lies behind the last row and gives an empty page, not
    // an error.
    auto page = storage().leaderboard(kWeek, 1, 2);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].userName, "p3");
    EXPECT_EQ(page[1].userName, "p2");
    EXPECT_TRUE(storage().leaderboard(kWeek, 5, 10).empty());
}

TEST_P(StorageTest, AllTimeLeaderboardUsesTotals) {
    update("0001", hashToken("a"), {std::string("steady"), 20}, kWeek - 1);
    update("0001", hashToken("a"), score(20), kWeek);
    update("0002", hashToken("b"), {std::string("burst"), 30}, kWeek);
    // No week means the totals: 20 + 20 = 40 puts "steady" ahead of 30, although "burst" leads the
    // current week.
    auto rows = storage().leaderboard(std::nullopt, 0, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].userName, "steady");
    EXPECT_EQ(rows[0].score, 40);
    EXPECT_EQ(rows[1].score, 30);
}

TEST_P(StorageTest, AccountsSurviveReopening) {
    update("0912", kToken, {std::string("Ali"), 12});
    under_->reopen();
    EXPECT_EQ(storage().findAccount("0912", kWeek)->weekScore, 12);
    // The token hash must survive as well; otherwise any token could claim the number after a
    // restart.
    EXPECT_EQ(update("0912", kOtherToken, score(1)), UpdateResult::WrongToken);
}

TEST_P(StorageTest, ConcurrentUpdatesLoseNothing) {
    constexpr int kThreads = 8;
    constexpr int kUpdates = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kUpdates; ++i) {
                // Half the threads share one account, the others race to register their own.
                std::string phone = t % 2 == 0 ? "0999" : "09" + std::to_string(t);
                // Every thread adds 1 + 2 + ... + 50 points. The amounts differ, so a lost update
                // shows in the sum.
                update(phone, hashToken(phone), score(i + 1));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // 50 * 51 / 2 = 1275 for each thread. Threads 0, 2, 4 and 6 share "0999", which ends at 1275 *
    // 8 / 2 = 5100, while "091" belongs to thread 1 alone.
    int64_t perThread = kUpdates * (kUpdates + 1) / 2;
    EXPECT_EQ(storage().findAccount("0999", kWeek)->weekScore, perThread * kThreads / 2);
    EXPECT_EQ(storage().findAccount("091", kWeek)->totalScore, perThread);
}

TEST_P(StorageTest, ConcurrentFirstUpdatesRegisterExactlyOneToken) {
    constexpr int kThreads = 6;
    std::vector<UpdateResult> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t, &results] {
            // Each thread writes only its own element of a vector that already has its full size,
            // so no lock is needed.
            results[t] = update("0777", hashToken("claimant " + std::to_string(t)), score(1));
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(std::count(results.begin(), results.end(), UpdateResult::Applied), 1);
    // One point in total shows that the refused claimants added nothing to the winner's account.
    EXPECT_EQ(storage().findAccount("0777", kWeek)->totalScore, 1);
}

// The pace lives with the account, so that it holds across restarts and across servers sharing one
// database.
TEST_P(StorageTest, ScorePaceIsKeptWithTheAccount) {
    const ScorePace pace{1000, 10, 10};  // a point a second, ten at once, all ten for a new account
    // Each update also carries a name, so the one with 0 points below still has something to
    // apply.
    auto paced = [&](int64_t points, int64_t now) {
        return update("0912", kToken, {std::string("Ali"), points, pace}, kWeek, now);
    };
    // The first 10 points use up the whole allowance at time 100, so even one more is refused,
    // also after reopening. One second later one point has been earned: 2 are still too many, and
    // that refusal must not use up the point, since 1 is then applied. The total is 10 + 1 = 11.
    EXPECT_EQ(paced(10, 100), UpdateResult::Applied);
    EXPECT_EQ(paced(1, 100), UpdateResult::TooFast);
    under_->reopen();
    EXPECT_EQ(paced(1, 100), UpdateResult::TooFast);
    EXPECT_EQ(paced(2, 101), UpdateResult::TooFast);
    EXPECT_EQ(paced(1, 101), UpdateResult::Applied);
    EXPECT_EQ(paced(0, 101), UpdateResult::Applied);  // a name alone is never too fast
    EXPECT_EQ(storage().findAccount("0912", kWeek)->totalScore, 11);
}

TEST_P(StorageTest, NamesAreStoredByteForByte) {
    // Characters that a wrong encoding, unescaped SQL, trimming or percent and backslash decoding
    // would each change.
    const std::string names[] = {"علی", "O'Brien; DROP TABLE accounts;--", "  spaced  ", "%41\\x"};
    for (const auto& name : names) {
        update("0912", kToken, rename(name));
        EXPECT_EQ(storage().findAccount("0912", kWeek)->userName, name);
    }
}

ProfileChange withId(int64_t amount, std::string id) {
    // Built on score(), so the update changes no name.
    ProfileChange change = score(amount);
    change.requestId = std::move(id);
    return change;
}

TEST_P(StorageTest, AnUpdateWhoseRequestIdWasAppliedChangesNothing) {
    EXPECT_EQ(update("0912", kToken, withId(5, "m1")), UpdateResult::Applied);
    EXPECT_EQ(update("0912", kToken, withId(5, "m1")), UpdateResult::AlreadyApplied);
    under_->reopen();
    EXPECT_EQ(update("0912", kToken, withId(5, "m1")), UpdateResult::AlreadyApplied);
    EXPECT_EQ(update("0912", kToken, withId(5, "m2")), UpdateResult::Applied);
    // The same id from another account, or with the wrong token, is not that update.
    EXPECT_EQ(update("0913", kOtherToken, withId(3, "m1")), UpdateResult::Applied);
    // The token is judged before the id: a known id sent with a foreign token gives WrongToken,
    // not AlreadyApplied.
    EXPECT_EQ(update("0912", kOtherToken, withId(5, "m1")), UpdateResult::WrongToken);
    // Only "m1" and "m2" counted for this account, 5 + 5 = 10, and the repeats added nothing.
    EXPECT_EQ(storage().findAccount("0912", kWeek)->weekScore, 10);
    EXPECT_EQ(storage().findAccount("0913", kWeek)->weekScore, 3);
}

// The ids are kept for a week and only the newest of each account, so the table stays small.
TEST_P(StorageTest, RequestIdsAreKeptBoundedAndForgottenAfterAWeek) {
    // Clearing happens only at every kRequestIdClearEvery-th id, so the table may grow past
    // kKeptRequestIds by that many before it is cut back. With the 80th id as the clearing one and
    // 16 as the step, 64 are kept: id16 to id79.
    const int stored = kKeptRequestIds + static_cast<int>(kRequestIdClearEvery);
    for (int i = 0; i < stored; ++i)
        ASSERT_EQ(update("0912", kToken, withId(1, "id" + std::to_string(i))), UpdateResult::Applied);
    const int oldestKept = stored - kKeptRequestIds;
    // id15 is the newest id already forgotten, so it counts as a new update. It is then stored as
    // the 81st id, which clears nothing, so id16 is still known in the next check.
    EXPECT_EQ(update("0912", kToken, withId(1, "id" + std::to_string(oldestKept - 1))),
              UpdateResult::Applied);  // cleared with the 80th id
    EXPECT_EQ(update("0912", kToken, withId(1, "id" + std::to_string(oldestKept))),
              UpdateResult::AlreadyApplied);
    EXPECT_EQ(update("0912", kToken, withId(1, "id" + std::to_string(stored - 1))),
              UpdateResult::AlreadyApplied);

    // Another number, because the ids of "0912" would disturb the count that decides when clearing
    // happens.
    EXPECT_EQ(update("0777", kOtherToken, withId(1, "old"), kWeek, 1000), UpdateResult::Applied);
    // One second before the week is over the id is still known. This repeat stores no new id, so
    // the account still has one.
    EXPECT_EQ(update("0777", kOtherToken, withId(1, "old"), kWeek, 1000 + kRequestIdSeconds - 1),
              UpdateResult::AlreadyApplied);
    // The updates of a week later clear the week-old ids (with the 16th id of the account).
    for (int i = 1; i < kRequestIdClearEvery; ++i) {
        // These are 15 new ids; with "old" they make 16, and the last of them sets off the
        // clearing. Age alone does not remove an id, so a shorter loop would leave "old" known.
        EXPECT_EQ(update("0777", kOtherToken, withId(1, "new" + std::to_string(i)), kWeek,
                         1000 + kRequestIdSeconds + 1),
                  UpdateResult::Applied);
    }
    EXPECT_EQ(update("0777", kOtherToken, withId(1, "old"), kWeek, 1000 + kRequestIdSeconds + 2),
              UpdateResult::Applied);
}

TEST_P(StorageTest, ANewAccountStartsWithItsShareOfTheBurstAndEarnsTheRest) {
    ProfileChange change = score(20);
    // 1.5 points a second, at most 100 saved up, and 20 of them given to a new account. The first
    // update uses those 20, so the second at the same time is refused. After 30 seconds 30 * 1.5 =
    // 45 points have been earned, enough for 20 more, which makes 40.
    change.pace = {1500, 100, 20};
    EXPECT_EQ(update("0912", kToken, change, kWeek, 1000), UpdateResult::Applied);
    EXPECT_EQ(update("0912", kToken, change, kWeek, 1000), UpdateResult::TooFast);
    EXPECT_EQ(update("0912", kToken, change, kWeek, 1030), UpdateResult::Applied);
    EXPECT_EQ(storage().findAccount("0912", kWeek)->weekScore, 40);
}

TEST_P(StorageTest, ANewNumberThatMayNotBeRegisteredLeavesNoAccount) {
    int asked = 0;
    ProfileChange change = score(5);
    // The storage asks this only when the number has no account yet; the counter shows how often
    // that happened.
    change.allowNewAccount = [&asked] {
        ++asked;
        return false;
    };
    // The refusal must come before anything is written: neither an account nor a token may stay
    // behind.
    EXPECT_EQ(update("0912", kToken, change), UpdateResult::NewAccountRefused);
    EXPECT_FALSE(storage().findAccount("0912", kWeek));
    change.allowNewAccount = [&asked] {
        ++asked;
        return true;
    };
    EXPECT_EQ(update("0912", kToken, change), UpdateResult::Applied);
    change.allowNewAccount = [&asked] {
        ++asked;
        return false;
    };
    EXPECT_EQ(update("0912", kToken, change), UpdateResult::Applied);  // not asked: the number exists
    // Asked for the refused and for the accepted registration, but not for the third update. The
    // two applied updates give 5 + 5 = 10 points.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(storage().findAccount("0912", kWeek)->weekScore, 10);
}

// Readers do not wait for each other or for a writer: many threads read while others write, and
// every read sees a whole update (the week's score and the total move together).
TEST_P(StorageTest, ReadsBesideWritesSeeWholeUpdates) {
    // The account must exist before the readers start, since they count a missing account as a
    // torn read.
    update("0912", kToken, score(1));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 6; ++r) {
        readers.emplace_back([&] {
            while (!done) {
                auto account = storage().findAccount("0912", kWeek);
                // All points fall into one week, so after any whole update both scores are equal.
                // A difference means that a read saw half of one. The readers only count it, and
                // the test checks the number after joining them.
                if (!account || account->totalScore != account->weekScore)
                    ++torn;
                // Its rows are not checked; it adds a longer read to compete with the writer.
                storage().leaderboard(kWeek, 0, 10);
            }
        });
    }
    for (int i = 0; i < 200; ++i)
        update("0912", kToken, score(1));
    // Set only after the last write, so the readers are at work during all 200 updates. With the
    // first point the total becomes 201.
    done = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(storage().findAccount("0912", kWeek)->totalScore, 201);
}

// A commit whose connection is lost cannot say whether it was stored: here a deferred trigger ends
// the connection inside COMMIT, so the update is not stored, and the retry with its id applies it
// once.
TEST(PostgresStorage, ACommitCutOffByALostConnectionIsReportedAsUnknownAndItsRetryAppliesOnce) {
    const char* url = std::getenv("DC_TEST_PG_URL");
    if (!url || !*url)
        GTEST_SKIP() << "no PostgreSQL test database (set DC_TEST_PG_URL)";
    const std::string schema = "dc_commit_lost_" + std::to_string(::getpid());
    {
        // The inner block closes this storage before its schema is dropped at the end.
        PostgresStorage storage(url, schema, 1);
        // Registers the number before the trigger exists. It leaves 1 point, so the update with 20
        // makes the 21 that the trigger waits for.
        ASSERT_EQ(storage.updateProfile("0912", kToken, score(1), kWeek, 1), UpdateResult::Applied);
        // A connection of its own, so it outlives the session that the trigger ends.
        PGconn* admin = PQconnectdb(url);
        ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
        // A deferred constraint trigger runs at COMMIT, after every statement of the update has
        // succeeded. pg_backend_pid() is the session doing the commit, so the storage loses its
        // connection exactly there.
        const std::string trigger =
            "SET search_path TO " + schema +
            "; CREATE FUNCTION cut_off() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF NEW.total_score = 21 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; "
            "RETURN NEW; END $$; CREATE CONSTRAINT TRIGGER cut_off AFTER UPDATE ON accounts "
            "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION cut_off();";
        PGresult* made = PQexec(admin, trigger.c_str());
        ASSERT_EQ(PQresultStatus(made), PGRES_COMMAND_OK) << PQerrorMessage(admin);
        PQclear(made);

        // The storage must not report a plain failure here, because from its side the commit may
        // have gone through. The caller learns that it has to retry with the same id.
        EXPECT_THROW(storage.updateProfile("0912", kToken, withId(20, "cut"), kWeek, 2),
                     CommitOutcomeUnknown);
        // Dropped before the retry, which brings the total to 21 again and would be cut off as
        // well.
        PGresult* dropped = PQexec(admin, ("DROP TRIGGER cut_off ON " + schema + ".accounts").c_str());
        PQclear(dropped);
        PQfinish(admin);
        // Still 1: PostgreSQL rolled the transaction back. This read already runs on a new
        // connection.
        EXPECT_EQ(storage.findAccount("0912", kWeek)->totalScore, 1);
        // The id was rolled back together with the points, so the retry counts as new. Had the id
        // been stored apart from the score, the 20 points would be lost here.
        EXPECT_EQ(storage.updateProfile("0912", kToken, withId(20, "cut"), kWeek, 3), UpdateResult::Applied);
        EXPECT_EQ(storage.updateProfile("0912", kToken, withId(20, "cut"), kWeek, 4),
                  UpdateResult::AlreadyApplied);
        EXPECT_EQ(storage.findAccount("0912", kWeek)->totalScore, 21);
    }
    PGconn* admin = PQconnectdb(url);
    PQclear(PQexec(admin, "SET client_min_messages TO warning"));
    PQclear(PQexec(admin, ("DROP SCHEMA IF EXISTS " + schema + " CASCADE").c_str()));
    PQfinish(admin);
}

// A connection that the database ends (a restart, an idle timeout, an administrator) is opened again
// on the next request; it must come back to the accounts' own schema and encoding.
TEST(PostgresStorage, ConnectionOpenedAgainAfterALossStillUsesTheAccountsSchema) {
    const char* url = std::getenv("DC_TEST_PG_URL");
    if (!url || !*url)
        GTEST_SKIP() << "no PostgreSQL test database (set DC_TEST_PG_URL)";
    // The name lets the test find the storage's session among all others; the pid keeps test runs
    // at the same time apart.
    const std::string appName = "dc_reconnect_" + std::to_string(::getpid());
    ::setenv("PGAPPNAME", appName.c_str(), 1);
    // libpq reads PGAPPNAME when it connects, so it is set only while the storage opens its one
    // connection. The admin connection below must not carry the name, or the query would match it
    // too.
    auto under = makeStorage("postgres", 1);
    ::unsetenv("PGAPPNAME");
    Storage& storage = under->storage();
    ASSERT_EQ(storage.updateProfile("0912", kToken, {std::string("Ali"), 5}, kWeek, 1),
              UpdateResult::Applied);

    PGconn* admin = PQconnectdb(url);
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
    // Passed as $1. OFFSET 0 keeps PostgreSQL from merging the inner query into the outer one, so
    // only sessions already picked by name are ended.
    const char* params[] = {appName.c_str()};
    // Waits (up to 5 s) until the storage's one connection has ended.
    PGresult* killed =
        PQexecParams(admin,
                     "SELECT pg_terminate_backend(pid, 5000) FROM "
                     "(SELECT pid FROM pg_stat_activity WHERE application_name = $1 OFFSET 0) s",
                     1, nullptr, params, nullptr, nullptr, 0);
    ASSERT_EQ(PQresultStatus(killed), PGRES_TUPLES_OK) << PQerrorMessage(admin);
    // Exactly one session may match: none would mean that nothing was cut, more that a foreign
    // session was hit.
    ASSERT_EQ(PQntuples(killed), 1);
    // "t" says that the session really ended within the wait, so the next request is sure to meet
    // a dead connection.
    EXPECT_STREQ(PQgetvalue(killed, 0, 0), "t");
    PQclear(killed);
    PQfinish(admin);

    // The request that meets the ended connection fails; the ones after it run on a new connection.
    EXPECT_THROW(storage.findAccount("0912", kWeek), StorageError);
    auto account = storage.findAccount("0912", kWeek);
    ASSERT_TRUE(account);
    // A new connection without the storage's search path would not find this account in its
    // schema.
    EXPECT_EQ(account->userName, "Ali");
    EXPECT_EQ(storage.updateProfile("0912", kToken, score(2), kWeek, 2), UpdateResult::Applied);
    // 5 points from before the loss and 2 from after it: both connections worked on the same
    // tables.
    EXPECT_EQ(storage.findAccount("0912", kWeek)->weekScore, 7);
}

// Several server processes may start together against one database whose schema does not exist yet.
TEST(PostgresStorage, ServersStartingTogetherOnANewSchemaAllStart) {
    const char* url = std::getenv("DC_TEST_PG_URL");
    if (!url || !*url)
        GTEST_SKIP() << "no PostgreSQL test database (set DC_TEST_PG_URL)";
    // The race exists only while the schema is missing, so each round uses a new name; ten rounds
    // give it more chances to show.
    for (int round = 0; round < 10; ++round) {
        const std::string schema = "dc_together_" + std::to_string(::getpid()) + "_" + std::to_string(round);
        std::atomic<int> failed{0};
        std::vector<std::thread> servers;
        for (int i = 0; i < 6; ++i) {
            servers.emplace_back([&] {
                // An exception leaving a thread would end the whole process, so a failed start is
                // counted instead.
                try {
                    // Opening is all that is tested; the storage closes again at the end of the
                    // block.
                    PostgresStorage storage(url, schema, 1);
                } catch (const StorageError&) {
                    ++failed;
                }
            });
        }
        for (auto& server : servers)
            server.join();
        // Cleans up before the check, because a failing ASSERT leaves the test at once and the
        // schema would stay in the database.
        PGconn* admin = PQconnectdb(url);
        PQclear(PQexec(admin, "SET client_min_messages TO warning"));
        PQclear(PQexec(admin, ("DROP SCHEMA IF EXISTS " + schema + " CASCADE").c_str()));
        PQfinish(admin);
        ASSERT_EQ(failed, 0) << "round " << round;
    }
}

TEST_P(StorageTest, OnlyTheRegisteredTokensHashMatchesANumber) {
    ASSERT_EQ(update("0912", kToken, rename("Ali")), UpdateResult::Applied);
    EXPECT_TRUE(storage().tokenMatches("0912", kToken));
    EXPECT_FALSE(storage().tokenMatches("0912", kOtherToken));
    // A number without an account matches no token, not even one that is valid for another number.
    EXPECT_FALSE(storage().tokenMatches("0913", kToken));
}

TEST_P(StorageTest, AFinishedFriendMatchIsCountedOnceInBothRecordsAndSurvivesAReopen) {
    // Both players are registered first, so the results belong to existing accounts.
    ASSERT_EQ(update("0912", kToken, rename("Ali")), UpdateResult::Applied);
    ASSERT_EQ(update("0913", kOtherToken, rename("Sara")), UpdateResult::Applied);
    storage().addFriendResult("K7Q2XM:1000", "0912", "0913", 100);
    storage().addFriendResult("K7Q2XM:1000", "0912", "0913", 100);  // the same match again
    // A different match with the players the other way round, so each ends with one win and one
    // loss. Played is 2 and not 3, because the repeated key was not counted.
    storage().addFriendResult("ABCDEF:2000", "0913", "0912", 200);
    under_->reopen();
    FriendRecord ali = storage().friendRecord("0912");
    FriendRecord sara = storage().friendRecord("0913");
    EXPECT_EQ(ali.played, 2);
    EXPECT_EQ(ali.won, 1);
    EXPECT_EQ(ali.lost, 1);
    EXPECT_EQ(sara.played, 2);
    EXPECT_EQ(sara.won, 1);
    EXPECT_EQ(sara.lost, 1);
    // A number that never played gives an empty record, not an error.
    EXPECT_EQ(storage().friendRecord("0914").played, 0);
}

// "postgres" is always listed and skips itself in SetUp when there is no database, so the gap
// shows in the results. The lambda makes the kind the end of each test's name, which GoogleTest
// requires to be unique and free of special characters.
INSTANTIATE_TEST_SUITE_P(Storages, StorageTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace dcserver
