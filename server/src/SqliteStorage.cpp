// SQLite storage of accounts and weekly scores; fixed statements with positional parameters.
#include "SqliteStorage.h"

#include <sqlite3.h>

#include <algorithm>

#include "TokenHash.h"

namespace dcserver {

namespace {

const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    phone TEXT PRIMARY KEY,
    token_hash TEXT NOT NULL,
    user_name TEXT NOT NULL DEFAULT '',
    avatar_url TEXT NOT NULL DEFAULT '',
    flag_pattern TEXT NOT NULL DEFAULT '',
    flag_color TEXT NOT NULL DEFAULT '',
    total_score INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    score_due_ms INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS weekly_scores (
    week INTEGER NOT NULL,
    phone TEXT NOT NULL REFERENCES accounts(phone),
    score INTEGER NOT NULL,
    PRIMARY KEY (week, phone)
);
CREATE INDEX IF NOT EXISTS weekly_scores_rank ON weekly_scores (week, score DESC);
CREATE INDEX IF NOT EXISTS accounts_rank ON accounts (total_score DESC);
CREATE TABLE IF NOT EXISTS applied_requests (
    phone TEXT NOT NULL,
    request_id TEXT NOT NULL,
    seq INTEGER NOT NULL,
    applied_at INTEGER NOT NULL,
    PRIMARY KEY (phone, request_id)
);
CREATE INDEX IF NOT EXISTS applied_requests_order ON applied_requests (phone, seq);
CREATE TABLE IF NOT EXISTS friend_records (
    phone TEXT PRIMARY KEY REFERENCES accounts(phone),
    played INTEGER NOT NULL DEFAULT 0,
    won INTEGER NOT NULL DEFAULT 0,
    lost INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS friend_results (
    match_key TEXT PRIMARY KEY,
    winner TEXT NOT NULL,
    loser TEXT NOT NULL,
    finished_at INTEGER NOT NULL
);
)sql";

// One prepared statement, finalized on every path out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw StorageError(std::string("SQLite prepare failed: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& text) {
        check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, int64_t value) {
        check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // True while a row is available.
    bool step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw StorageError(std::string("SQLite step failed: ") + sqlite3_errmsg(db_));
    }
    std::string text(int column) const {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    // Rows changed by the last step of this statement.
    int changes() const { return sqlite3_changes(db_); }

private:
    void check(int rc) {
        if (rc != SQLITE_OK)
            throw StorageError(std::string("SQLite bind failed: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Rolls back unless committed, so that an exception leaves no half-applied update.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { run("BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        run("COMMIT");
        done_ = true;
    }

private:
    void run(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw StorageError(std::string("SQLite ") + sql + " failed: " + sqlite3_errmsg(db_));
        }
    }
    sqlite3* db_;
    bool done_ = false;
};

}  // namespace

namespace {

sqlite3* openFile(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StorageError("cannot open the account database: " + message);
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

}  // namespace

// Borrows one idle reading connection for the length of a call.
class SqliteStorage::ReadLease {
public:
    explicit ReadLease(SqliteStorage& owner) : owner_(owner) {
        std::unique_lock lock(owner_.readersMutex_);
        owner_.readerFree_.wait(lock, [this] { return !owner_.idleReaders_.empty(); });
        db_ = owner_.idleReaders_.back();
        owner_.idleReaders_.pop_back();
    }
    ~ReadLease() {
        {
            std::lock_guard lock(owner_.readersMutex_);
            owner_.idleReaders_.push_back(db_);
        }
        owner_.readerFree_.notify_one();
    }
    ReadLease(const ReadLease&) = delete;
    ReadLease& operator=(const ReadLease&) = delete;
    sqlite3* get() const { return db_; }

private:
    SqliteStorage& owner_;
    sqlite3* db_ = nullptr;
};

SqliteStorage::SqliteStorage(const std::string& path, int readers) {
    db_ = openFile(path);
    try {
        // Small pages for a new file: an update changes four of them (two rows, two rank indexes), and
        // every changed page goes to the log whole, so smaller pages mean fewer bytes to write and to
        // checkpoint (at 4 KiB the checkpoints' disk flushes showed in the slowest answers).
        exec("PRAGMA page_size=512");
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        // A log reset after a full checkpoint is cut back to this size rather than kept at its largest.
        exec("PRAGMA journal_size_limit=2097152");
        exec("PRAGMA foreign_keys=ON");
        exec(kSchema);
        addColumnIfMissing("accounts", "score_due_ms", "INTEGER NOT NULL DEFAULT 0");
        pageBytes_ = pageSize();
        checkpointDb_ = openFile(path);
        // A connection takes the file's log mode only once it has read the file.
        sqlite3_exec(checkpointDb_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        for (int i = 0; i < std::max(readers, 1); ++i) {
            readers_.push_back(openFile(path));
            sqlite3_exec(readers_.back(), "PRAGMA query_only=1", nullptr, nullptr, nullptr);
        }
    } catch (...) {
        for (sqlite3* reader : readers_)
            sqlite3_close(reader);
        sqlite3_close(checkpointDb_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
    idleReaders_ = readers_;
    sqlite3_wal_hook(db_, &SqliteStorage::afterCommit, this);
    checkpointer_ = std::thread([this] { checkpointWhenAsked(); });
}

SqliteStorage::~SqliteStorage() {
    {
        std::lock_guard lock(checkpointMutex_);
        stopCheckpointer_ = true;
    }
    checkpointWanted_.notify_one();
    checkpointer_.join();
    for (sqlite3* reader : readers_)
        sqlite3_close(reader);
    sqlite3_close(checkpointDb_);
    sqlite3_close(db_);  // the last connection checkpoints what is left and removes the log
}

// Called inside every commit with the log's length in pages. Copying the log back into the database,
// with its fsyncs, runs on a thread of its own so that requests do not wait for it. But the log only
// starts again from its beginning once it has been copied whole, which a copy beside a steady stream
// of updates never achieves; so past the hard limit the commit itself copies the little that is left.
int SqliteStorage::afterCommit(void* self, sqlite3* db, const char*, int pages) {
    auto& storage = *static_cast<SqliteStorage*>(self);
    int64_t bytes = int64_t{pages} * storage.pageBytes_;
    if (bytes >= kHardLogBytes) {
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (bytes >= kCheckpointLogBytes) {
        {
            std::lock_guard lock(storage.checkpointMutex_);
            storage.checkpointAsked_ = true;
        }
        storage.checkpointWanted_.notify_one();
    }
    return SQLITE_OK;
}

void SqliteStorage::checkpointWhenAsked() {
    std::unique_lock lock(checkpointMutex_);
    while (true) {
        checkpointWanted_.wait(lock, [this] { return checkpointAsked_ || stopCheckpointer_; });
        if (stopCheckpointer_)
            return;
        checkpointAsked_ = false;
        lock.unlock();
        // Passive: never makes a writer wait.
        sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
}

// Files written before a column existed get it with its default.
void SqliteStorage::addColumnIfMissing(const char* table, const char* column, const char* type) {
    Statement columns(db_, (std::string("PRAGMA table_info(") + table + ")").c_str());
    while (columns.step()) {
        if (columns.text(1) == column)
            return;
    }
    exec((std::string("ALTER TABLE ") + table + " ADD COLUMN " + column + " " + type).c_str());
}

int SqliteStorage::pageSize() {
    Statement size(db_, "PRAGMA page_size");
    return size.step() ? static_cast<int>(size.integer(0)) : 4096;
}

void SqliteStorage::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StorageError("SQLite: " + message);
    }
}

std::optional<AccountRecord> SqliteStorage::findAccount(const std::string& phoneNumber, int64_t week) {
    ReadLease reader(*this);
    Statement select(reader.get(),
                     "SELECT a.user_name, a.avatar_url, a.flag_pattern, a.flag_color, a.total_score, "
                     "COALESCE(w.score, 0) FROM accounts a LEFT JOIN weekly_scores w "
                     "ON w.phone = a.phone AND w.week = ? WHERE a.phone = ?");
    select.bind(1, week).bind(2, phoneNumber);
    if (!select.step())
        return std::nullopt;
    AccountRecord record;
    record.phoneNumber = phoneNumber;
    record.userName = select.text(0);
    record.avatarUrl = select.text(1);
    record.flagPattern = select.text(2);
    record.flagColor = select.text(3);
    record.totalScore = select.integer(4);
    record.weekScore = select.integer(5);
    return record;
}

UpdateResult SqliteStorage::updateProfile(const std::string& phoneNumber, const std::string& tokenHash,
                                          const ProfileChange& change, int64_t week, int64_t nowUnixSeconds) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement claim(db_,
                    "INSERT INTO accounts (phone, token_hash, created_at, score_due_ms) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT (phone) DO NOTHING");
    claim.bind(1, phoneNumber).bind(2, tokenHash).bind(3, nowUnixSeconds);
    claim.bind(4, newAccountScoreDue(nowUnixSeconds, change.pace)).step();
    if (claim.changes() == 1 && change.allowNewAccount && !change.allowNewAccount())
        return UpdateResult::NewAccountRefused;

    auto stored = storedAccount(phoneNumber);
    if (!sameHash(stored.tokenHash, tokenHash))
        return UpdateResult::WrongToken;
    if (!change.requestId.empty() && wasApplied(phoneNumber, change.requestId))
        return UpdateResult::AlreadyApplied;
    auto due = nextScoreDue(stored.scoreDueMillis, nowUnixSeconds, change.addScore.value_or(0), change.pace);
    if (!due.allowed) {
        // Only the pace's own time moves (back, after the clock was set back); the profile stays.
        Statement keep(db_, "UPDATE accounts SET score_due_ms = ? WHERE phone = ?");
        keep.bind(1, due.dueMillis).bind(2, phoneNumber).step();
        transaction.commit();
        return UpdateResult::TooFast;
    }

    if (change.userName) {
        Statement rename(db_, "UPDATE accounts SET user_name = ? WHERE phone = ?");
        rename.bind(1, *change.userName).bind(2, phoneNumber).step();
    }
    if (change.addScore) {
        Statement total(
            db_, "UPDATE accounts SET total_score = total_score + ?, score_due_ms = ? WHERE phone = ?");
        total.bind(1, *change.addScore).bind(2, due.dueMillis).bind(3, phoneNumber).step();
        Statement weekly(db_,
                         "INSERT INTO weekly_scores (week, phone, score) VALUES (?, ?, ?) "
                         "ON CONFLICT (week, phone) DO UPDATE SET score = score + excluded.score");
        weekly.bind(1, week).bind(2, phoneNumber).bind(3, *change.addScore).step();
    }
    if (!change.requestId.empty())
        keepRequestId(phoneNumber, change.requestId, nowUnixSeconds);
    transaction.commit();
    return UpdateResult::Applied;
}

bool SqliteStorage::wasApplied(const std::string& phoneNumber, const std::string& requestId) {
    Statement applied(db_, "SELECT 1 FROM applied_requests WHERE phone = ? AND request_id = ?");
    applied.bind(1, phoneNumber).bind(2, requestId);
    return applied.step();
}

// The id joins the account's newest ones; now and then the ids past the most recent ones or older
// than a week go.
void SqliteStorage::keepRequestId(const std::string& phoneNumber, const std::string& requestId,
                                  int64_t nowUnixSeconds) {
    Statement keep(db_,
                   "INSERT INTO applied_requests (phone, request_id, seq, applied_at) "
                   "SELECT ?1, ?2, COALESCE(MAX(seq), 0) + 1, ?3 FROM applied_requests WHERE phone = ?1 "
                   "RETURNING seq");
    keep.bind(1, phoneNumber).bind(2, requestId).bind(3, nowUnixSeconds);
    const int64_t seq = keep.step() ? keep.integer(0) : 0;
    keep.step();  // to its end: one row
    if (seq % kRequestIdClearEvery != 0)
        return;
    Statement expire(
        db_,
        "DELETE FROM applied_requests WHERE phone = ?1 AND (applied_at < ?2 OR seq <= "
        "(SELECT seq FROM applied_requests WHERE phone = ?1 ORDER BY seq DESC LIMIT 1 OFFSET ?3))");
    expire.bind(1, phoneNumber).bind(2, nowUnixSeconds - kRequestIdSeconds).bind(3, int64_t{kKeptRequestIds});
    expire.step();
}

// The read is finished before the caller goes on: a statement still open at COMMIT keeps the
// connection's read snapshot, and while it lasts no checkpoint can empty the write-ahead log.
SqliteStorage::StoredAccount SqliteStorage::storedAccount(const std::string& phoneNumber) {
    Statement stored(db_, "SELECT token_hash, score_due_ms FROM accounts WHERE phone = ?");
    stored.bind(1, phoneNumber);
    if (!stored.step())
        return {};
    return {stored.text(0), stored.integer(1)};
}

bool SqliteStorage::tokenMatches(const std::string& phoneNumber, const std::string& tokenHash) {
    ReadLease reader(*this);
    Statement select(reader.get(), "SELECT token_hash FROM accounts WHERE phone = ?");
    select.bind(1, phoneNumber);
    return select.step() && sameHash(select.text(0), tokenHash);
}

void SqliteStorage::addFriendResult(const std::string& matchKey, const std::string& winnerPhone,
                                    const std::string& loserPhone, int64_t nowUnixSeconds) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement once(db_,
                   "INSERT INTO friend_results (match_key, winner, loser, finished_at) VALUES (?, ?, ?, ?) "
                   "ON CONFLICT (match_key) DO NOTHING");
    once.bind(1, matchKey).bind(2, winnerPhone).bind(3, loserPhone).bind(4, nowUnixSeconds).step();
    if (once.changes() != 1)
        return;
    auto count = [this](const std::string& phone, int64_t won) {
        Statement add(db_,
                      "INSERT INTO friend_records (phone, played, won, lost) VALUES (?, 1, ?, ?) "
                      "ON CONFLICT (phone) DO UPDATE SET played = played + 1, won = won + excluded.won, "
                      "lost = lost + excluded.lost");
        add.bind(1, phone).bind(2, won).bind(3, 1 - won).step();
    };
    count(winnerPhone, 1);
    count(loserPhone, 0);
    transaction.commit();
}

FriendRecord SqliteStorage::friendRecord(const std::string& phoneNumber) {
    ReadLease reader(*this);
    Statement select(reader.get(), "SELECT played, won, lost FROM friend_records WHERE phone = ?");
    select.bind(1, phoneNumber);
    if (!select.step())
        return {};
    return {select.integer(0), select.integer(1), select.integer(2)};
}

std::vector<LeaderboardRow> SqliteStorage::leaderboard(std::optional<int64_t> week, int start, int limit) {
    ReadLease reader(*this);
    std::vector<LeaderboardRow> rows;
    auto read = [&rows](Statement& select) {
        while (select.step()) {
            rows.push_back(
                {select.text(0), select.integer(1), select.text(2), select.text(3), select.text(4)});
        }
    };
    if (week) {
        Statement select(reader.get(),
                         "SELECT a.user_name, w.score, a.avatar_url, a.flag_pattern, a.flag_color "
                         "FROM weekly_scores w JOIN accounts a ON a.phone = w.phone "
                         "WHERE w.week = ? AND w.score > 0 "
                         "ORDER BY w.score DESC, a.created_at ASC, a.phone ASC LIMIT ? OFFSET ?");
        select.bind(1, *week).bind(2, int64_t{limit}).bind(3, int64_t{start});
        read(select);
    } else {
        Statement select(reader.get(),
                         "SELECT user_name, total_score, avatar_url, flag_pattern, flag_color FROM accounts "
                         "WHERE total_score > 0 ORDER BY total_score DESC, created_at ASC, phone ASC "
                         "LIMIT ? OFFSET ?");
        select.bind(1, int64_t{limit}).bind(2, int64_t{start});
        read(select);
    }
    return rows;
}

}  // namespace dcserver
