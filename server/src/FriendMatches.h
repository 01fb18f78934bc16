// Matches between two players through the account server: the requests under "friend/", the rooms'
// rules over time and the long polls that wait for a room to change. A poll is a parked request
// (DeferredAnswer): thousands of players waiting hold no thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Clock.h"
#include "CreationLimit.h"
#include "DeferredAnswer.h"
#include "FailureLog.h"
#include "FriendRoomStore.h"
#include "HttpRequest.h"
#include "Storage.h"

namespace dcserver {

struct FriendLimits {
    // Requests per account: twenty at once, twenty a second (a move and a poll per second is play).
    CreationPace requests{50, 20};
    // Rooms made: ten at once, then one every 30 s per account; thirty, then one every 10 s per address.
    CreationPace roomsPerAccount{30 * 1000, 10};
    CreationPace roomsPerAddress{10 * 1000, 30};
    // Joins naming no room: as many as rooms can be made, so codes are guessed no faster.
    CreationPace unknownJoinsPerAccount{30 * 1000, 10};
    CreationPace unknownJoinsPerAddress{10 * 1000, 30};
    size_t maxBodyBytes = 2048;
    size_t maxTokenBytes = 256;
    int64_t holdMillis = 20000;  // a poll with nothing new is answered after this long
    // Seats with a parked poll are marked present this often (other servers see them so).
    int64_t presenceMillis = 1000;
    int64_t tokenCacheMillis = 60 * 1000;

    // No bound on rooms, joins or requests: for load tests only.
    static FriendLimits unbounded();
};

class FriendMatches {
public:
    // All of them must outlive this object, and so must every serving thread (parked polls call back).
    FriendMatches(Storage& storage, FriendRoomStore& rooms, const Clock& clock, FailureLog& failures,
                  FriendLimits limits, std::string trustedProxyHeader);
    ~FriendMatches();
    FriendMatches(const FriendMatches&) = delete;
    FriendMatches& operator=(const FriendMatches&) = delete;

    // `name` is the part of the path after "friend/". Storage failures are thrown.
    HttpResponse handle(std::string_view name, const HttpRequest& request);
    // Turns whose time ran out, seats away too long, rooms unused: all that the time brought.
    void tick();
    // Polls parked right now.
    size_t parkedPolls() const;

private:
    struct Caller {
        std::string phone;
        int64_t now = 0;
    };
    struct Waiter {
        uint64_t id = 0;
        int seat = 0;
        int64_t after = 0;
        int64_t version = 0;
        std::shared_ptr<DeferredAnswer> answer;
    };

    HttpResponse create(const Caller& caller, const HttpRequest& request, const std::string& flagPattern,
                        const std::string& flagColor);
    HttpResponse join(const Caller& caller, const std::string& typed, const HttpRequest& request,
                      const std::string& flagPattern, const std::string& flagColor);
    HttpResponse wait(const Caller& caller, const std::string& code, int64_t after, int64_t version);
    HttpResponse move(const Caller& caller, const std::string& code, int64_t n, int64_t line);
    HttpResponse leave(const Caller& caller, const std::string& code);
    HttpResponse ready(const Caller& caller, const std::string& code);
    HttpResponse record(const Caller& caller);

    bool tokenIsRight(const std::string& phone, const std::string& tokenHash);
    // Runs `edit` on the room after what the time brought, and counts the match when it finished in
    // between.
    std::optional<FriendRoom> change(const std::string& code, int64_t now,
                                     const std::function<FriendRoomStore::Edit(FriendRoom&)>& edit);
    void countIfFinished(const FriendRoom& before, const FriendRoom& after);
    void roomChanged(const FriendRoom& room);
    void forgetWaiter(const std::string& code, uint64_t id);
    std::string stateOf(const FriendRoom& room, int seat, int64_t after, int64_t now) const;
    bool hasParkedPoll(const std::string& code, int seat) const;

    Storage& storage_;
    FriendRoomStore& rooms_;
    const Clock& clock_;
    FailureLog& failures_;
    const FriendLimits limits_;
    const std::string trustedProxyHeader_;
    CreationLimit requests_;
    CreationLimit roomsPerAccount_;
    CreationLimit roomsPerAddress_;
    CreationLimit unknownJoinsPerAccount_;
    CreationLimit unknownJoinsPerAddress_;

    std::mutex tokensMutex_;
    struct KnownToken {
        std::string hash;
        int64_t until = 0;
    };
    std::unordered_map<std::string, KnownToken> tokens_;

    mutable std::mutex waitersMutex_;
    std::unordered_map<std::string, std::vector<Waiter>> waiters_;
    uint64_t nextWaiter_ = 1;
    std::mutex tickMutex_;  // one tick at a time
    int64_t lastPresence_ = 0;
};

}  // namespace dcserver
