// The account server's storage: one small interface with an SQLite and a PostgreSQL implementation,
// so that the same request handling runs on one machine or against a shared database.
#pragma once

#include <cstdint>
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
// `burstPoints` at once. A zero `millisPerPoint` puts no limit.
struct ScorePace {
    int64_t millisPerPoint = 0;
    int64_t burstPoints = 0;
};

// The changes of one update request, applied together or not at all.
struct ProfileChange {
    std::optional<std::string> userName;
    std::optional<int64_t> addScore;  // added to the total and to the week's score
    ScorePace pace;                   // a score beyond it refuses the whole update
};

enum class UpdateResult { Applied, WrongToken, TooFast };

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

class Storage {
public:
    virtual ~Storage() = default;

    // The account of a phone number with its score of `week`, or nothing for an unknown number.
    virtual std::optional<AccountRecord> findAccount(const std::string& phoneNumber, int64_t week) = 0;

    // In one transaction: registers the number with `tokenHash` when it is new, checks that the stored
    // hash equals `tokenHash` and that the score keeps to `change.pace`, and applies `change` to the
    // account and to `week`'s score. A wrong token or a score too fast changes nothing.
    virtual UpdateResult updateProfile(const std::string& phoneNumber, const std::string& tokenHash,
                                       const ProfileChange& change, int64_t week, int64_t nowUnixSeconds) = 0;

    // Accounts with a positive score, best first: the score of `week`, or the total when no week is
    // given. Ties go to the account registered first.
    virtual std::vector<LeaderboardRow> leaderboard(std::optional<int64_t> week, int start, int limit) = 0;
};

}  // namespace dcserver
