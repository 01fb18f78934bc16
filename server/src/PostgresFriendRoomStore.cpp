// Rooms in PostgreSQL: the room as JSON in its row, beside the columns the timer and the presence
// marks use, so that marking a seat present rewrites no room.
#include "PostgresFriendRoomStore.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

#include "PgQuery.h"

namespace dcserver {

namespace {

using pg::run;

// The row's presence marks are newer than the room's own when a poll on some server marked them.
FriendRoom roomOfRow(const pg::Result& row) {
    FriendRoom room = FriendRoom::fromJson(row.text(0, 0));
    room.seats[0].seenMillis = std::max(room.seats[0].seenMillis, row.integer(0, 1));
    room.seats[1].seenMillis = std::max(room.seats[1].seenMillis, row.integer(0, 2));
    return room;
}

std::string number(int64_t value) {
    return std::to_string(value);
}

}  // namespace

PostgresFriendRoomStore::PostgresFriendRoomStore(PostgresStorage& storage)
    : storage_(storage), stopFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

PostgresFriendRoomStore::~PostgresFriendRoomStore() {
    stopping_ = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(stopFd_, &one, sizeof(one));
    if (listening_.joinable())
        listening_.join();
    ::close(stopFd_);
}

bool PostgresFriendRoomStore::insert(const FriendRoom& room) {
    bool added = false;
    storage_.withConnection([&](PGconn* conn) {
        auto result =
            run(conn,
                "INSERT INTO friend_rooms (code, version, deadline_ms, seen1_ms, seen2_ms, room) "
                "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (code) DO NOTHING",
                {room.code, number(room.version), number(room.deadline()), number(room.seats[0].seenMillis),
                 number(room.seats[1].seenMillis), room.toJson()});
        added = result->affected() == 1;
    });
    return added;
}

std::optional<FriendRoom> PostgresFriendRoomStore::find(const std::string& code) {
    std::optional<FriendRoom> room;
    storage_.withConnection([&](PGconn* conn) {
        auto row = run(conn, "SELECT room, seen1_ms, seen2_ms FROM friend_rooms WHERE code = $1", {code});
        if (row->rows() == 1)
            room = roomOfRow(*row);
    });
    return room;
}

// The row stays locked from its reading to the commit: no other server changes the room in between,
// so two servers never both draw a timed-out turn's line. The new state goes out with the commit.
std::optional<FriendRoom> PostgresFriendRoomStore::update(const std::string& code, const Change& change) {
    std::optional<FriendRoom> after;
    bool announced = false;
    storage_.withConnection([&](PGconn* conn) {
        pg::Transaction transaction(conn);
        auto row =
            run(conn, "SELECT room, seen1_ms, seen2_ms FROM friend_rooms WHERE code = $1 FOR UPDATE", {code});
        if (row->rows() != 1)
            return;
        const FriendRoom before = roomOfRow(*row);
        FriendRoom room = before;
        const Edit edit = change(room);
        if (edit == Edit::Remove) {
            run(conn, "DELETE FROM friend_rooms WHERE code = $1", {code});
            transaction.commit();
            return;
        }
        if (edit == Edit::Keep) {
            after = before;
            return;
        }
        const std::string text = room.toJson();
        auto saved =
            run(conn,
                "UPDATE friend_rooms SET version = $2, deadline_ms = $3, seen1_ms = GREATEST(seen1_ms, $4), "
                "seen2_ms = GREATEST(seen2_ms, $5), room = $6 WHERE code = $1 AND version = $7",
                {code, number(room.version), number(room.deadline()), number(room.seats[0].seenMillis),
                 number(room.seats[1].seenMillis), text, number(before.version)});
        if (saved->affected() != 1)
            throw StorageError("a room changed under its lock");
        announced = room.version > before.version;
        if (announced)
            run(conn, "SELECT pg_notify($1, $2)", {kChannel, storage_.schema() + "\n" + text});
        transaction.commit();
        after = std::move(room);
    });
    // This server's polls need not wait for the notification's way round (the second telling finds
    // them answered).
    if (announced)
        tell(*after);
    return after;
}

std::vector<std::string> PostgresFriendRoomStore::due(int64_t nowMillis) {
    std::vector<std::string> codes;
    storage_.withConnection([&](PGconn* conn) {
        auto rows =
            run(conn, "SELECT code FROM friend_rooms WHERE deadline_ms <= $1 ORDER BY deadline_ms LIMIT 1000",
                {number(nowMillis)});
        for (int i = 0; i < rows->rows(); ++i)
            codes.push_back(rows->text(i, 0));
    });
    return codes;
}

// One statement for all of this server's polls: the codes of each seat as one array parameter.
void PostgresFriendRoomStore::seen(const std::vector<std::pair<std::string, int>>& seats, int64_t nowMillis) {
    std::string first = "{", second = "{";
    for (const auto& [code, seat] : seats) {
        std::string& list = seat == 1 ? first : second;
        if (list.size() > 1)
            list += ',';
        list += code;  // codes are letters and digits only
    }
    first += '}';
    second += '}';
    storage_.withConnection([&](PGconn* conn) {
        run(conn,
            "UPDATE friend_rooms SET "
            "seen1_ms = CASE WHEN code = ANY($1::text[]) THEN GREATEST(seen1_ms, $3) ELSE seen1_ms END, "
            "seen2_ms = CASE WHEN code = ANY($2::text[]) THEN GREATEST(seen2_ms, $3) ELSE seen2_ms END "
            "WHERE code = ANY($1::text[]) OR code = ANY($2::text[])",
            {first, second, number(nowMillis)});
    });
}

void PostgresFriendRoomStore::listen(Listener listener) {
    std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
    if (listener_ && !listening_.joinable())
        listening_ = std::thread([this] { listenUntilStopped(); });
}

void PostgresFriendRoomStore::tell(const FriendRoom& room) {
    std::lock_guard lock(listenerMutex_);
    if (listener_)
        listener_(room);
}

// A lost connection is opened again; polls waiting meanwhile are answered when their hold ends.
void PostgresFriendRoomStore::listenUntilStopped() {
    while (!stopping_) {
        PGconn* conn = nullptr;
        try {
            conn = storage_.connectAgain();
            run(conn, (std::string("LISTEN ") + kChannel).c_str());
            backend_ = PQbackendPID(conn);
        } catch (const StorageError&) {
            PQfinish(conn);
            conn = nullptr;
        }
        while (conn && !stopping_ && PQstatus(conn) == CONNECTION_OK) {
            pollfd watched[] = {{PQsocket(conn), POLLIN, 0}, {stopFd_, POLLIN, 0}};
            if (poll(watched, 2, 1000) < 0)
                continue;
            if (watched[1].revents || !PQconsumeInput(conn))
                break;
            while (PGnotify* note = PQnotifies(conn)) {
                // "schema\nroom": the rooms of other schemas in the database (other deployments,
                // other test runs) are theirs.
                const std::string payload = note->extra;
                PQfreemem(note);
                const size_t cut = payload.find('\n');
                if (cut == std::string::npos || payload.compare(0, cut, storage_.schema()) != 0)
                    continue;
                try {
                    tell(FriendRoom::fromJson(payload.substr(cut + 1)));
                } catch (const std::exception&) {
                    // A notification that is no room (another program on the channel) is ignored.
                }
            }
        }
        backend_ = 0;
        PQfinish(conn);
        if (!stopping_) {
            pollfd stop{stopFd_, POLLIN, 0};
            poll(&stop, 1, 1000);
        }
    }
}

}  // namespace dcserver
