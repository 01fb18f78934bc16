// One room of a match between two players, as the rooms' store keeps it: the seats, the moves so far
// and the times its rules are measured from. The referee is rebuilt from the moves, so any server
// holding the same room applies the same rules to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/FriendMatchReferee.h"

namespace dcserver {

enum class RoomStatus { Waiting, Playing, Finished, Abandoned, Closed, Expired };

const char* statusName(RoomStatus status);
// Nothing is played in it any more: its last state is kept for a while for the players to read.
bool hasEnded(RoomStatus status);

struct FriendSeat {
    std::string phone;  // empty while nobody holds the seat
    std::string userName;
    std::string flagPattern;
    std::string flagColor;
    int64_t seenMillis = 0;  // the last time the seat had a request in flight
    bool ready = false;      // its game shows the board: its first turn may begin
};

struct FriendRoom {
    // A room nobody has used for this long goes; so does a room nobody joined.
    static constexpr int64_t kUnusedMillis = 10 * 60 * 1000;
    // A seat without a request in flight for this long loses the match.
    static constexpr int64_t kAwayMillis = 10000;
    // The first turn begins when both games are ready, or this long after the join at the latest.
    static constexpr int64_t kReadyMillis = 15000;

    std::string code;
    RoomStatus status = RoomStatus::Waiting;
    int64_t version = 1;  // grows with every change the players see
    int64_t createdMillis = 0;
    int64_t usedMillis = 0;  // the last request about it
    // When the turn began; before the first turn has begun, the latest time it begins.
    int64_t turnStartedMillis = 0;
    bool begun = true;  // the first turn's time runs (false from the join until both are ready)
    uint32_t seed = 0;
    int first = 1;
    FriendSeat seats[2];
    std::vector<RefereeMove> moves;
    int winner = 0;      // when finished: 1 or 2
    std::string reason;  // when finished or abandoned: "boxes", "resign", "away", "abandoned"

    FriendSeat& seat(int number) { return seats[number == 2 ? 1 : 0]; }
    const FriendSeat& seat(int number) const { return seats[number == 2 ? 1 : 0]; }
    // 1 or 2 for a player of the room, 0 for anyone else.
    int seatOf(const std::string& phone) const;
    // The match as the moves made it.
    FriendMatchReferee referee() const;

    // Applies `line` for `seat` (see FriendMatchReferee::Play); ends the match when the board is full.
    FriendMatchReferee::Verdict play(int seat, int line, bool timedOut, int64_t nowMillis);
    // `seat`'s game shows the board; the first turn begins once both have said so.
    void markReady(int seat, int64_t nowMillis);
    // `seat` gives up: the other one wins.
    void resign(int seat, const char* why);
    // Whatever the time has brought: turns that ran out draw their line, a seat away too long loses
    // (both away: nobody could play, the match is abandoned), a room unused too long expires.
    // True when the players see a change.
    bool catchUp(int64_t nowMillis);
    // When catchUp has something to do next.
    int64_t deadline() const;
    // An ended room unused for as long as a room is kept: it can go from the store.
    bool forgotten(int64_t nowMillis) const;
    int64_t awayMillis(int seat, int64_t nowMillis) const;
    int64_t turnMillisLeft(int64_t nowMillis) const;

    // The whole room as compact JSON (a database row, a notification to other servers) and back;
    // reading throws StorageError on text that is no room.
    std::string toJson() const;
    static FriendRoom fromJson(const std::string& text);

private:
    void finish(int winnerSeat, const char* why);
};

}  // namespace dcserver
