// The rooms of matches between friends in the PostgreSQL database that several servers share. A change
// is one transaction with the room's row locked; its new state is announced with NOTIFY, and every
// server LISTENs on a connection of its own, so a player's poll parked on one server is answered when
// the friend's move lands on another.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "FriendRoomStore.h"
#include "PostgresStorage.h"

namespace dcserver {

class PostgresFriendRoomStore : public FriendRoomStore {
public:
    // The tables are the storage's (it creates them); it must outlive the store.
    explicit PostgresFriendRoomStore(PostgresStorage& storage);
    ~PostgresFriendRoomStore() override;
    PostgresFriendRoomStore(const PostgresFriendRoomStore&) = delete;
    PostgresFriendRoomStore& operator=(const PostgresFriendRoomStore&) = delete;

    bool insert(const FriendRoom& room) override;
    std::optional<FriendRoom> find(const std::string& code) override;
    std::optional<FriendRoom> update(const std::string& code, const Change& change) override;
    std::vector<std::string> due(int64_t nowMillis) override;
    void seen(const std::vector<std::pair<std::string, int>>& seats, int64_t nowMillis) override;
    void listen(Listener listener) override;

    static constexpr const char* kChannel = "dc_friend_rooms";
    // The database's process id of the listening connection; 0 while there is none.
    int listeningBackend() const { return backend_.load(); }

private:
    void listenUntilStopped();

    PostgresStorage& storage_;
    void tell(const FriendRoom& room);

    std::mutex listenerMutex_;
    Listener listener_;
    std::thread listening_;
    int stopFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> backend_{0};
};

}  // namespace dcserver
