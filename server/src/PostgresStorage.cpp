// PostgreSQL storage of accounts and weekly scores; fixed statements with $n parameters.
#include "PostgresStorage.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <string_view>

#include "PgQuery.h"
#include "TokenHash.h"

namespace dcserver {

namespace {

using pg::Result;
using pg::run;
using pg::Transaction;

// Stores accounts, weekly scores, applied request ids and friend-match results in PostgreSQL
// tables that the constructor creates. It opens a fixed set of connections, and a call borrows one
// through Lease, waiting when none is idle. Methods that write open their transaction after taking
// the lease, so the transaction ends before the connection goes back. Profile updates and friend
// results insert a unique key with ON CONFLICT and look at what was inserted, so a repeat adds
// nothing twice. Between servers the order comes from database locks, since the pool's mutex
// guards only the idle list.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    phone TEXT PRIMARY KEY,
    token_hash TEXT NOT NULL,
    user_name TEXT NOT NULL DEFAULT '',
    avatar_url TEXT NOT NULL DEFAULT '',
    flag_pattern TEXT NOT NULL DEFAULT '',
    flag_color TEXT NOT NULL DEFAULT '',
    total_score BIGINT NOT NULL DEFAULT 0,
    created_at BIGINT NOT NULL,
    score_due_ms BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS weekly_scores (
    week BIGINT NOT NULL,
    phone TEXT NOT NULL REFERENCES accounts(phone),
    score BIGINT NOT NULL,
    PRIMARY KEY (week, phone)
);
CREATE INDEX IF NOT EXISTS weekly_scores_rank ON weekly_scores (week, score DESC);
CREATE INDEX IF NOT EXISTS accounts_rank ON accounts (total_score DESC);
ALTER TABLE accounts ADD COLUMN IF NOT EXISTS score_due_ms BIGINT NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS applied_requests (
    phone TEXT NOT NULL,
    request_id TEXT NOT NULL,
    seq BIGINT NOT NULL,
    applied_at BIGINT NOT NULL,
    PRIMARY KEY (phone, request_id)
);
CREATE INDEX IF NOT EXISTS applied_requests_order ON applied_requests (phone, seq);
CREATE TABLE IF NOT EXISTS friend_rooms (
    code TEXT PRIMARY KEY,
    version BIGINT NOT NULL,
    deadline_ms BIGINT NOT NULL,
    seen1_ms BIGINT NOT NULL DEFAULT 0,
    seen2_ms BIGINT NOT NULL DEFAULT 0,
    room TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS friend_rooms_deadline ON friend_rooms (deadline_ms);
CREATE TABLE IF NOT EXISTS friend_records (
    phone TEXT PRIMARY KEY REFERENCES accounts(phone),
    played BIGINT NOT NULL DEFAULT 0,
    won BIGINT NOT NULL DEFAULT 0,
    lost BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS friend_results (
    match_key TEXT PRIMARY KEY,
    winner TEXT NOT NULL,
    loser TEXT NOT NULL,
    finished_at BIGINT NOT NULL
);
)sql";

// Serialises creation of the tables when several servers start against one database.
const char* kSchemaLockKey = "734211";

// The "options" the connection string itself gives, kept in front of ours.
std::string userOptions(const std::string& conninfo) {
    // A string that does not parse gives a null list, so the loop is skipped and the result is
    // empty; the error text is allocated by libpq and dropped here.
    char* error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(conninfo.c_str(), &error);
    PQfreemem(error);
    std::string options;
    // The array ends with an entry whose keyword is null, and val is null for a setting the string
    // does not give.
    for (PQconninfoOption* o = parsed; o && o->keyword; ++o) {
        if (std::string_view(o->keyword) == "options" && o->val)
            options = o->val;
    }
    PQconninfoFree(parsed);
    return options;
}

// The name later stands unquoted in search_path, where PostgreSQL folds capitals to lower case,
// but quoted in CREATE SCHEMA, where it does not; lower case alone makes both mean the same
// schema. 63 bytes is PostgreSQL's usual limit for a name. "game_2" passes; "Game" and "2game" do
// not.
bool validSchemaName(const std::string& schema) {
    if (schema.empty() || schema.size() > 63)
        return false;
    for (char c : schema) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return !(schema[0] >= '0' && schema[0] <= '9');
}

}  // namespace

// Borrows one idle connection for the length of a call; a broken connection is reset on return.
class PostgresStorage::Lease {
public:
    // Waits without a time limit, so a thread that holds a lease must not ask for another: with a
    // pool of one it would wait for itself.
    explicit Lease(PostgresStorage& owner) : owner_(owner) {
        std::unique_lock lock(owner_.mutex_);
        owner_.available_.wait(lock, [this] { return !owner_.idle_.empty(); });
        conn_ = owner_.idle_.back();
        owner_.idle_.pop_back();
    }
    ~Lease() {
        // The reset may take as long as a new connection, so it runs before the mutex is taken. If
        // it fails, the connection still goes back, which keeps the pool's size, and the next
        // lease to return it tries again.
        if (PQstatus(conn_) != CONNECTION_OK)
            PQreset(conn_);
        {
            std::lock_guard lock(owner_.mutex_);
            owner_.idle_.push_back(conn_);
        }
        owner_.available_.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PGconn* get() const { return conn_; }

private:
    PostgresStorage& owner_;
    PGconn* conn_ = nullptr;
};

PostgresStorage::PostgresStorage(const std::string& conninfo, const std::string& schema, int connections)
    : conninfo_(conninfo), schema_(schema) {
    if (!schema.empty() && !validSchemaName(schema)) {
        throw StorageError("PostgreSQL schema names may hold only a-z, 0-9 and _");
    }
    if (connections < 1)
        connections = 1;
    // A constructor that throws gets no destructor call, so the handler closes what was opened.
    // The transaction lives inside the try block and has ended before its connection is closed.
    try {
        for (int i = 0; i < connections; ++i)
            all_.push_back(connect(conninfo, schema));
        // Under the lock, so that servers starting together do not race to create the schema either.
        Transaction transaction(all_.front());
        // The lock lasts until the transaction ends. A second server waits here, then finds the
        // tables present and its IF NOT EXISTS statements do nothing.
        run(all_.front(), (std::string("SELECT pg_advisory_xact_lock(") + kSchemaLockKey + ")").c_str());
        if (!schema.empty()) {
            // The name is checked above, so quoting it as an identifier is enough.
            run(all_.front(), ("CREATE SCHEMA IF NOT EXISTS \"" + schema + "\"").c_str());
        }
        // The tables are named without a schema. search_path was set before the schema existed,
        // but PostgreSQL looks it up on use, so the tables land in the one just created.
        run(all_.front(), kSchema);
        transaction.commit();
    } catch (...) {
        for (PGconn* conn : all_)
            PQfinish(conn);
        all_.clear();
        throw;
    }
    // all_ owns the connections for closing; idle_ holds those not lent out at the moment.
    idle_ = all_;
}

// Closes lent connections too, so no call may still be running.
PostgresStorage::~PostgresStorage() {
    for (PGconn* conn : all_)
        PQfinish(conn);
}

// The connection is lent for the call only and returns to the pool even when the work throws. The
// work must not close or keep it, nor call another method here that takes a lease.
void PostgresStorage::withConnection(const std::function<void(PGconn*)>& work) {
    Lease lease(*this);
    work(lease.get());
}

// The new connection is not added to all_, so the destructor will not close it; the caller has to
// call PQfinish.
PGconn* PostgresStorage::connectAgain() {
    return connect(conninfo_, schema_);
}

PGconn* PostgresStorage::connect(const std::string& conninfo, const std::string& schema) {
    // The session's settings are connection parameters rather than SET commands, so that PQreset,
    // which opens a lost connection again with the same parameters, brings them back as well.
    // An update is acknowledged after its commit, so the commit must be on the disk (or the standby)
    // before COMMIT returns, whatever the database's default: without it a database crash loses
    // updates the players were told are stored.
    std::string options = userOptions(conninfo) + " -c client_min_messages=warning -c synchronous_commit=on";
    if (!schema.empty())
        options += " -c search_path=" + schema;  // checked above: a-z, 0-9 and _ only
    // With the last argument of 1, libpq expands dbname as a whole connection string, and later
    // keywords override what it held. That would drop the string's own options, hence their copy
    // above. For "options='-c statement_timeout=5000'" and schema "game", the session gets the
    // timeout first, then the two fixed settings, then search_path=game.
    const char* keywords[] = {"dbname", "client_encoding", "options", nullptr};
    const char* values[] = {conninfo.c_str(), "UTF8", options.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, 1);
    // PQstatus reports a null connection as bad, and PQfinish accepts null. The message belongs to
    // the connection, so it is copied before the connection is freed.
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string message = conn ? PQerrorMessage(conn) : "out of memory";
        PQfinish(conn);
        throw StorageError("cannot connect to PostgreSQL: " + message);
    }
    return conn;
}

// The LEFT JOIN keeps an account with no row for the week: one that scored 40 in week 10 only is
// found for week 11 with a weekScore of 0.
std::optional<AccountRecord> PostgresStorage::findAccount(const std::string& phoneNumber, int64_t week) {
    Lease lease(*this);
    auto result = run(lease.get(),
                      "SELECT a.user_name, a.avatar_url, a.flag_pattern, a.flag_color, a.total_score, "
                      "COALESCE(w.score, 0) FROM accounts a LEFT JOIN weekly_scores w "
                      "ON w.phone = a.phone AND w.week = $1 WHERE a.phone = $2",
                      {std::to_string(week), phoneNumber});
    if (result->rows() == 0)
        return std::nullopt;
    AccountRecord record;
    record.phoneNumber = phoneNumber;
    record.userName = result->text(0, 0);
    record.avatarUrl = result->text(0, 1);
    record.flagPattern = result->text(0, 2);
    record.flagColor = result->text(0, 3);
    record.totalScore = result->integer(0, 4);
    record.weekScore = result->integer(0, 5);
    return record;
}

// An unknown phone number is claimed with the caller's token hash; for a known one the insert does
// nothing and the stored hash decides. Every return before a commit leaves the database as it was.
UpdateResult PostgresStorage::updateProfile(const std::string& phoneNumber, const std::string& tokenHash,
                                            const ProfileChange& change, int64_t week,
                                            int64_t nowUnixSeconds) {
    Lease lease(*this);
    PGconn* conn = lease.get();
    Transaction transaction(conn);
    auto claim =
        run(conn,
            "INSERT INTO accounts (phone, token_hash, created_at, score_due_ms) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (phone) DO NOTHING",
            {phoneNumber, tokenHash, std::to_string(nowUnixSeconds),
             std::to_string(newAccountScoreDue(nowUnixSeconds, change.pace))});
    // Asked only when the insert made a row, so updates of existing accounts never reach the
    // callback. A refusal returns without commit, and the new row goes with it.
    if (claim->affected() == 1 && change.allowNewAccount && !change.allowNewAccount())
        return UpdateResult::NewAccountRefused;
    // The row lock makes updates of one account take turns across all servers, so the due time and
    // the ids read below cannot change before this transaction ends.
    auto stored =
        run(conn, "SELECT token_hash, score_due_ms FROM accounts WHERE phone = $1 FOR UPDATE", {phoneNumber});
    if (stored->rows() != 1 || !sameHash(stored->text(0, 0), tokenHash))
        return UpdateResult::WrongToken;
    // A change without a score is checked as 0, and when allowed it leaves score_due_ms untouched.
    auto due = nextScoreDue(stored->integer(0, 1), nowUnixSeconds, change.addScore.value_or(0), change.pace);
    const bool hasId = !change.requestId.empty();
    // A request refused for its pace has its id looked up but not stored, so it can be sent again
    // later under the same id.
    if (!due.allowed && hasId &&
        run(conn, "SELECT 1 FROM applied_requests WHERE phone = $1 AND request_id = $2",
            {phoneNumber, change.requestId})
                ->rows() > 0) {
        return UpdateResult::AlreadyApplied;  // a repeat is never too fast: it changes nothing
    }
    int64_t seq = 0;
    if (due.allowed && hasId) {
        // The account's row is locked above, so its ids are numbered one at a time. Kept first: an id
        // applied before stores nothing, and then the update changes nothing either.
        auto kept = run(conn,
                        "INSERT INTO applied_requests (phone, request_id, seq, applied_at) "
                        "SELECT $1, $2, COALESCE(MAX(seq), 0) + 1, $3 FROM applied_requests WHERE phone = $1 "
                        "ON CONFLICT (phone, request_id) DO NOTHING RETURNING seq",
                        {phoneNumber, change.requestId, std::to_string(nowUnixSeconds)});
        // No returned row means the id was already there. MAX over no rows is NULL, so an
        // account's first id gets 0 + 1 = 1, and after 41 comes 42.
        if (kept->rows() == 0)
            return UpdateResult::AlreadyApplied;
        seq = kept->integer(0, 0);
    }
    if (!due.allowed) {
        // Only the pace's own time moves (back, after the clock was set back); the profile stays.
        run(conn, "UPDATE accounts SET score_due_ms = $1 WHERE phone = $2",
            {std::to_string(due.dueMillis), phoneNumber});
        // Unlike the other refusals this one commits, so an account claimed above stays, with this
        // token.
        transaction.commit();
        return UpdateResult::TooFast;
    }

    if (change.userName) {
        run(conn, "UPDATE accounts SET user_name = $1 WHERE phone = $2", {*change.userName, phoneNumber});
    }
    if (change.addScore) {
        std::string amount = std::to_string(*change.addScore);
        // The database does the addition, and the same amount goes to the week's row in this
        // transaction, so the two move together. A week at 30 given 20 becomes 50; a week without
        // a row starts at 20.
        run(conn, "UPDATE accounts SET total_score = total_score + $1, score_due_ms = $2 WHERE phone = $3",
            {amount, std::to_string(due.dueMillis), phoneNumber});
        run(conn,
            "INSERT INTO weekly_scores (week, phone, score) VALUES ($1, $2, $3) "
            "ON CONFLICT (week, phone) DO UPDATE SET score = weekly_scores.score + EXCLUDED.score",
            {std::to_string(week), phoneNumber, amount});
    }
    // Without an id seq is still 0, which would pass the remainder test, so hasId is checked
    // first.
    if (hasId && seq % kRequestIdClearEvery == 0) {
        // OFFSET skips the newest ids to be kept. If 3 were kept out of seq 1 to 10, it would skip
        // 10, 9 and 8 and delete up to 7. With too few ids the subquery is NULL, and only age
        // removes any.
        run(conn,
            "DELETE FROM applied_requests WHERE phone = $1 AND (applied_at < $2 OR seq <= "
            "(SELECT seq FROM applied_requests WHERE phone = $1 ORDER BY seq DESC LIMIT 1 OFFSET $3))",
            {phoneNumber, std::to_string(nowUnixSeconds - kRequestIdSeconds),
             std::to_string(kKeptRequestIds)});
    }
    // The id and the score become durable together, so a retry after a lost answer finds both or
    // neither.
    transaction.commit();
    return UpdateResult::Applied;
}

// An unknown phone number gives false, the same as a wrong token, and no account is made.
bool PostgresStorage::tokenMatches(const std::string& phoneNumber, const std::string& tokenHash) {
    Lease lease(*this);
    auto result = run(lease.get(), "SELECT token_hash FROM accounts WHERE phone = $1", {phoneNumber});
    return result->rows() == 1 && sameHash(result->text(0, 0), tokenHash);
}

void PostgresStorage::addFriendResult(const std::string& matchKey, const std::string& winnerPhone,
                                      const std::string& loserPhone, int64_t nowUnixSeconds) {
    Lease lease(*this);
    PGconn* conn = lease.get();
    Transaction transaction(conn);
    auto once =
        run(conn,
            "INSERT INTO friend_results (match_key, winner, loser, finished_at) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (match_key) DO NOTHING",
            {matchKey, winnerPhone, loserPhone, std::to_string(nowUnixSeconds)});
    // The match key is already stored, so this result has been counted before, perhaps by another
    // server.
    if (once->affected() != 1)
        return;
    // One statement serves both players: a winner at 5 played, 3 won, 2 lost becomes 6, 4, 2. The
    // phone must belong to an account, or the foreign key fails the insert and the match key is
    // not kept either.
    const char* count =
        "INSERT INTO friend_records (phone, played, won, lost) VALUES ($1, 1, $2, $3) "
        "ON CONFLICT (phone) DO UPDATE SET played = friend_records.played + 1, "
        "won = friend_records.won + EXCLUDED.won, lost = friend_records.lost + EXCLUDED.lost";
    run(conn, count, {winnerPhone, "1", "0"});
    run(conn, count, {loserPhone, "0", "1"});
    transaction.commit();
}

FriendRecord PostgresStorage::friendRecord(const std::string& phoneNumber) {
    Lease lease(*this);
    auto result =
        run(lease.get(), "SELECT played, won, lost FROM friend_records WHERE phone = $1", {phoneNumber});
    // No row means no counted match yet.
    if (result->rows() == 0)
        return {};
    return {result->integer(0, 0), result->integer(0, 1), result->integer(0, 2)};
}

// Without a week the ranking is by total score. Ties go to the older account, then to the lower
// phone number, which is unique, so pages do not overlap while scores stand still. A start of 20
// and a limit of 10 give places 21 to 30.
std::vector<LeaderboardRow> PostgresStorage::leaderboard(std::optional<int64_t> week, int start, int limit) {
    Lease lease(*this);
    std::unique_ptr<Result> result;
    if (week) {
        result = run(lease.get(),
                     "SELECT a.user_name, w.score, a.avatar_url, a.flag_pattern, a.flag_color "
                     "FROM weekly_scores w JOIN accounts a ON a.phone = w.phone "
                     "WHERE w.week = $1 AND w.score > 0 "
                     "ORDER BY w.score DESC, a.created_at ASC, a.phone ASC LIMIT $2 OFFSET $3",
                     {std::to_string(*week), std::to_string(limit), std::to_string(start)});
    } else {
        result = run(lease.get(),
                     "SELECT user_name, total_score, avatar_url, flag_pattern, flag_color FROM accounts "
                     "WHERE total_score > 0 ORDER BY total_score DESC, created_at ASC, phone ASC "
                     "LIMIT $1 OFFSET $2",
                     {std::to_string(limit), std::to_string(start)});
    }
    std::vector<LeaderboardRow> rows;
    // Both queries select name, score, avatar, pattern and colour in this order, which the row's
    // fields rely on.
    for (int i = 0; i < result->rows(); ++i) {
        rows.push_back({result->text(i, 0), result->integer(i, 1), result->text(i, 2), result->text(i, 3),
                        result->text(i, 4)});
    }
    return rows;
}

}  // namespace dcserver
