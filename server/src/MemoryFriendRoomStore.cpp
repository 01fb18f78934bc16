// Rooms in memory, ordered by their deadlines so the timer looks only at the ones due.
#include "MemoryFriendRoomStore.h"

namespace dcserver {

// Each room sits in a map under its code, with a (deadline, code) pair in an ordered set beside
// it; both change under one hold of mutex_, so they stay in step. Callers get copies, and later
// edits go through update() or seen(), which replace the pair by way of keep().
bool MemoryFriendRoomStore::insert(const FriendRoom& room) {
    std::lock_guard lock(mutex_);
    auto [it, added] = rooms_.emplace(room.code, room);
    if (added)
        deadlines_.insert({room.deadline(), room.code});
    return added;
}

std::optional<FriendRoom> MemoryFriendRoomStore::find(const std::string& code) {
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(code);
    if (it == rooms_.end())
        return std::nullopt;
    return it->second;
}

// Call with mutex_ held. The old pair goes first: once the room is overwritten, its former
// deadline is lost and a stale pair would stay in the set.
void MemoryFriendRoomStore::keep(FriendRoom& stored, const FriendRoom& changed) {
    deadlines_.erase({stored.deadline(), stored.code});
    stored = changed;
    deadlines_.insert({stored.deadline(), stored.code});
}

// The listener hears of the change after the lock is let go: it reads the room again.
std::optional<FriendRoom> MemoryFriendRoomStore::update(const std::string& code, const Change& change) {
    std::optional<FriendRoom> after;
    bool announce = false;
    {
        std::lock_guard lock(mutex_);
        auto it = rooms_.find(code);
        if (it == rooms_.end())
            return std::nullopt;
        // The change edits a copy, so the stored room stays as it was unless Save is returned. It
        // runs under mutex_ and must not call back into this store.
        FriendRoom room = it->second;
        const Edit edit = change(room);
        if (edit == Edit::Remove) {
            deadlines_.erase({it->second.deadline(), code});
            rooms_.erase(it);
            return std::nullopt;
        }
        if (edit == Edit::Save) {
            // Compared before keep() overwrites the old version: 4 to 5 is announced, 5 to 5 is
            // saved silently.
            announce = room.version > it->second.version;
            keep(it->second, room);
        }
        after = it->second;
    }
    if (announce) {
        std::lock_guard lock(listenerMutex_);
        if (listener_)
            listener_(*after);
    }
    return after;
}

void MemoryFriendRoomStore::listen(Listener listener) {
    std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
}

std::vector<std::string> MemoryFriendRoomStore::due(int64_t nowMillis) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> codes;
    // Pairs sort by deadline, so the first later one ends the loop; a deadline equal to now counts
    // as due. Nothing is removed here.
    for (auto it = deadlines_.begin(); it != deadlines_.end() && it->first <= nowMillis; ++it)
        codes.push_back(it->second);
    return codes;
}

void MemoryFriendRoomStore::seen(const std::vector<std::pair<std::string, int>>& seats, int64_t nowMillis) {
    std::lock_guard lock(mutex_);
    for (const auto& [code, seat] : seats) {
        auto it = rooms_.find(code);
        if (it == rooms_.end())
            continue;
        FriendRoom room = it->second;
        // A late call cannot turn the mark back: 900 stays 900 when 800 arrives.
        room.seat(seat).seenMillis = std::max(room.seat(seat).seenMillis, nowMillis);
        keep(it->second, room);
    }
}

}  // namespace dcserver
