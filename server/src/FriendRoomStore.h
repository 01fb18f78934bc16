// Where the rooms of matches between two players live: in the memory of one server, or in a database
// that several servers share (each change then reaches the waiting players on every server).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FriendRoom.h"

namespace dcserver {

class FriendRoomStore {
public:
    enum class Edit { Keep, Save, Remove };
    using Change = std::function<Edit(FriendRoom&)>;
    // Told each room whose version grew, as saved.
    using Listener = std::function<void(const FriendRoom& room)>;

    virtual ~FriendRoomStore() = default;

    // Adds a new room; false when its code is taken.
    virtual bool insert(const FriendRoom& room) = 0;
    virtual std::optional<FriendRoom> find(const std::string& code) = 0;
    // Runs `change` on the room with no other change to it in between, on any server, and keeps
    // what it says. The room as it stands afterwards (as found when kept, nothing when removed or
    // unknown). A saved room whose version grew is announced to the listeners of every server.
    virtual std::optional<FriendRoom> update(const std::string& code, const Change& change) = 0;
    // The codes of rooms whose deadline has come.
    virtual std::vector<std::string> due(int64_t nowMillis) = 0;
    // These seats have requests in flight now (no change the players wait for).
    virtual void seen(const std::vector<std::pair<std::string, int>>& seats, int64_t nowMillis) = 0;
    // Told every room whose version grew, on this server or another. An empty listener stops the
    // telling: when listen returns, no call is under way or will come.
    virtual void listen(Listener listener) = 0;
};

}  // namespace dcserver
