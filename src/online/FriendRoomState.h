// What the account server says about a room of a match between two friends: its players, whose turn
// it is, the moves, and at its end the result (docs/online.md, "Playing a friend"). Read from the
// server's JSON answer; nothing here talks to the network.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FriendMove {
    int n = 0;     // 1 for the match's first line
    int seat = 0;  // 1 the room's creator, 2 the friend who joined
    int line = 0;  // numbered as LineBoard numbers them
    bool timedOut = false;
    bool operator==(const FriendMove&) const = default;
};

struct FriendPlayer {
    int seat = 0;
    std::string userName;
    std::string flagPattern;
    std::string flagColor;
};

struct FriendResult {
    int winner = 0;      // the winning seat
    std::string reason;  // "boxes", "resign", "away" or "abandoned"
    std::array<int, 2> boxes{};
};

struct FriendRoomState {
    std::string room;
    int seat = 0;  // the asking player's seat
    std::string status;
    int64_t version = 0;
    int width = 6;
    int height = 4;
    std::vector<FriendPlayer> players;
    int first = 0;
    int turn = 0;
    int turnMillisLeft = 0;
    int moveCount = 0;
    std::vector<FriendMove> moves;  // those after the request's `after`, by n
    std::array<int, 2> boxes{};
    std::optional<uint64_t> seed;
    std::optional<FriendResult> result;
    std::array<int, 2> awayMillis{};
    // The first turn's time runs: both games said they are ready, or the server stopped waiting.
    bool begun = true;

    // Nullopt for an answer that is no state (not an object, or a field of the wrong kind).
    static std::optional<FriendRoomState> Parse(const std::string& body);

    bool Waiting() const { return status == "waiting"; }
    bool Playing() const { return status == "playing"; }
    // The room is over: finished, abandoned, closed or expired.
    bool Ended() const { return !status.empty() && !Waiting() && !Playing(); }
    // The player of a seat; nullptr before that seat is taken.
    const FriendPlayer* PlayerOf(int seatNumber) const;
    int OtherSeat() const { return seat == 1 ? 2 : 1; }
};

struct FriendRecord {
    int played = 0;
    int won = 0;
    int lost = 0;
    static std::optional<FriendRecord> Parse(const std::string& body);
};

// A room code as the player may type it: upper case, without spaces and dashes; "" when what remains is
// not six characters of the codes' alphabet.
std::string NormalizeRoomCode(const std::string& typed);
