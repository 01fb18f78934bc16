// The game's side of a match between two friends on the account server (docs/online.md, "Playing a
// friend"): creates or joins a room, keeps one long poll (`wait`) running while in it, sends the
// player's lines, leaves, and reads the player's friend-match record. Every answer's moves reach
// onMove exactly once each, in the order of their numbers, however often and in whatever order the
// answers carry them; after a lost request it asks again with `after` = the moves it has handed on.
// Driven by Update() once a frame; the time-outs count the seconds given there. The account's token
// goes into the request bodies and nowhere else (never into the log).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/FriendRoomState.h"

namespace eng {
class HttpClient;
}

class FriendRoomClient {
public:
    struct Account {
        std::string phoneNumber;
        std::string token;
    };
    // The requests, as their names on the server.
    enum class Request { Create, Join, Wait, Move, Leave, Ready, Record };

    // Settings.
    double requestTimeOut = 5;  // seconds for every request but the long poll
    double waitTimeOut = 28;    // the server holds a `wait` up to 20 s
    double retryDelay = 1;      // seconds before a lost request is asked again

    // Each fresh state (a newer version than the last one, or the first).
    std::function<void(const FriendRoomState&)> onState;
    // Each move once, in the order of n.
    std::function<void(const FriendMove&)> onMove;
    // A request the server refused, with its error code ("" for an answer that could not be read).
    std::function<void(Request, const std::string& code)> onRefused;
    // The long poll lost its answers (false) or has them again (true).
    std::function<void(bool connected)> onConnection;
    std::function<void(const FriendRecord&)> onRecord;

    // `baseUrl` is the account server's API root (as RegistrationManager::baseUrl).
    FriendRoomClient(eng::HttpClient& http, std::string baseUrl, Account account);
    ~FriendRoomClient();
    FriendRoomClient(const FriendRoomClient&) = delete;
    FriendRoomClient& operator=(const FriendRoomClient&) = delete;

    // The player's flag, sent with the next Create or Join (none: empty).
    void SetFlag(std::string pattern, std::string color);
    void Create();
    // The code as typed; false (and nothing sent) when it is no code.
    bool Join(const std::string& typedCode);
    // The player's board is shown: the first turn may begin. Sent once per room (again after a lost
    // answer); nothing before play.
    void Ready();
    // The player's next line; false (nothing sent) outside play, off the player's turn, or while the
    // last line has no answer yet.
    bool Move(int line);
    // Leaves the room (a resignation once play has begun); the long poll ends with the answer.
    void Leave();
    void FetchRecord();
    // Forgets the room without telling the server (the match has ended).
    void Close();

    // Advances the requests by `seconds` of real time in frame number `frame`.
    void Update(double seconds, uint64_t frame);

    const FriendRoomState& State() const { return state_; }
    bool InRoom() const { return !state_.room.empty() && !state_.Ended(); }
    bool Connected() const { return connected_; }
    int MovesApplied() const { return applied_; }
    bool MoveInFlight() const;
    size_t RequestsInFlight() const;
    static const char* NameOf(Request request);

private:
    struct Pending;

    void Send(Request request, std::vector<std::pair<std::string, std::string>> fields);
    void StartWait();
    void Finish(Pending& pending);
    void Answered(Pending& pending, const std::string& body);
    void Failed(Pending& pending, const std::string& code, bool transport);
    void TakeState(const FriendRoomState& state);
    void SetConnected(bool connected);

    eng::HttpClient& http_;
    std::string baseUrl_;
    Account account_;
    std::vector<std::unique_ptr<Pending>> pending_;
    FriendRoomState state_;
    int applied_ = 0;
    bool connected_ = true;
    bool polling_ = false;
    double waitRetryIn_ = -1;      // seconds until the long poll is asked again; < 0: not scheduled
    std::optional<int> lastLine_;  // the line of the move in flight, sent again after a lost answer
    int lastMoveN_ = 0;
    double moveRetryIn_ = -1;
    std::string flagPattern_, flagColor_;
    bool readySent_ = false;  // `ready` is on its way or answered for this room
    double readyRetryIn_ = -1;
};
