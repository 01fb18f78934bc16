// The rooms of one server, in its memory (the server with an SQLite file is the only one). A restart
// forgets them: a game asking about its room afterwards hears that there is no such room.
#pragma once

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "FriendRoomStore.h"

namespace dcserver {

class MemoryFriendRoomStore : public FriendRoomStore {
public:
    bool insert(const FriendRoom& room) override;
    std::optional<FriendRoom> find(const std::string& code) override;
    std::optional<FriendRoom> update(const std::string& code, const Change& change) override;
    std::vector<std::string> due(int64_t nowMillis) override;
    void seen(const std::vector<std::pair<std::string, int>>& seats, int64_t nowMillis) override;
    void listen(Listener listener) override;

private:
    void keep(FriendRoom& stored, const FriendRoom& changed);

    std::mutex mutex_;
    std::map<std::string, FriendRoom> rooms_;
    std::set<std::pair<int64_t, std::string>> deadlines_;
    std::mutex listenerMutex_;
    Listener listener_;
};

}  // namespace dcserver
