// The account server's storage: one small interface with an SQLite and a PostgreSQL implementation,
// so that the same request handling runs on one machine or against a shared database.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dcserver {

// Raised by a storage when the database fails (not for a wrong token or an unknown account).
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when the connection was lost while a commit was under way: the update may or may not be
// stored, and only a retry with the same request id can tell.
class CommitOutcomeUnknown : public StorageError {
public:
    using StorageError::StorageError;
};

struct AccountRecord {
    std::string phoneNumber;
    std::string userName;
    std::string avatarUrl;
    std::string flagPattern;
    std::string flagColor;
    int64_t totalScore = 0;  // every score ever posted
    int64_t weekScore = 0;   // the score of the week asked for
};

struct LeaderboardRow {
    std::string userName;
    int64_t score = 0;
    std::string avatarUrl;
    std::string flagPattern;
    std::string flagColor;
};

// How fast an account's scores may arrive: on average `millisPerPoint` per point, with up to
// `burstPoints` at once. A new account may post `newAccountPoints` at once and earns the rest of its
// burst at the pace. A zero `millisPerPoint` puts no limit.
struct ScorePace {
    int64_t millisPerPoint = 0;
    int64_t burstPoints = 0;
    int64_t newAccountPoints = 0;
};

// The changes of one update request, applied together or not at all.
struct ProfileChange {
    std::optional<std::string> userName;
    std::optional<int64_t> addScore;  // added to the total and to the week's score
    ScorePace pace;                   // a score beyond it refuses the whole update
    // The client's id of this update, kept until it has been acknowledged; empty for none. An update
    // whose id the account has applied already is answered as applied and changes nothing.
    std::string requestId;
    // Asked only when the update would register a new number; false refuses the update.
    std::function<bool()> allowNewAccount;
};

// An account's matches against friends.
struct FriendRecord {
    int64_t played = 0;
    int64_t won = 0;
    int64_t lost = 0;
};

enum class UpdateResult { Applied, AlreadyApplied, WrongToken, TooFast, NewAccountRefused };

// Request ids kept per account: the most recent ones, and none older than a week. The old ones are
// cleared with every 16th id an account stores, so an account keeps 64 to 80 of them.
inline constexpr int kKeptRequestIds = 64;
inline constexpr int64_t kRequestIdSeconds = 7 * 24 * 3600;
inline constexpr int64_t kRequestIdClearEvery = 16;

// The pace check, the same for every storage. `dueMillis` is the account's stored time (Unix
// milliseconds) at which all its scores so far would have been earned at the pace. `allowed` when
// `points` now stay within the burst; `dueMillis` is then the account's new time, or on a refusal the
// time to keep (moved back when the clock was set back: the burst is the most an account is ever
// ahead, whatever the clock did).
struct ScoreDue {
    bool allowed = true;
    int64_t dueMillis = 0;
};
ScoreDue nextScoreDue(int64_t dueMillis, int64_t nowUnixSeconds, int64_t points, const ScorePace& pace);
// The stored time of a new account: as if it had just posted all of its burst but `newAccountPoints`.
int64_t newAccountScoreDue(int64_t nowUnixSeconds, const ScorePace& pace);

class Storage {
public:
    virtual ~Storage() = default;

    // The account of a phone number with its score of `week`, or nothing for an unknown number.
    virtual std::optional<AccountRecord> findAccount(const std::string& phoneNumber, int64_t week) = 0;

    // In one transaction: registers the number with `tokenHash` when it is new (if
    // `change.allowNewAccount` allows it), checks that the stored hash equals `tokenHash`, that the
    // request id was not applied before and that the score keeps to `change.pace`, and applies `change`
    // to the account and to `week`'s score, keeping its request id. Anything but Applied changes
    // nothing. Throws CommitOutcomeUnknown when the commit's result could not be learnt.
    virtual UpdateResult updateProfile(const std::string& phoneNumber, const std::string& tokenHash,
                                       const ProfileChange& change, int64_t week, int64_t nowUnixSeconds) = 0;

    // Accounts with a positive score, best first: the score of `week`, or the total when no week is
    // given. Ties go to the account registered first.
    virtual std::vector<LeaderboardRow> leaderboard(std::optional<int64_t> week, int start, int limit) = 0;

    // True when the number is registered with a token of this hash.
    virtual bool tokenMatches(const std::string& phoneNumber, const std::string& tokenHash) = 0;

    // Counts a finished match between friends in both records, in one transaction, once: a second
    // call with the same `matchKey` changes nothing.
    virtual void addFriendResult(const std::string& matchKey, const std::string& winnerPhone,
                                 const std::string& loserPhone, int64_t nowUnixSeconds) = 0;
    // The record of a number (all zero for one that never finished a match against a friend).
    virtual FriendRecord friendRecord(const std::string& phoneNumber) = 0;

    // True when other servers may change the same accounts (a shared database), so that what this
    // server has not changed itself may still have changed.
    virtual bool sharedWithOtherServers() const { return false; }
};

}  // namespace dcserver
