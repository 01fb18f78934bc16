// The reference account server: the game's three requests under "/Palendra/api/v2/" over HTTP,
// answered from a Storage, with the weekly leaderboard keyed by the week of an injectable clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "Clock.h"
#include "CreationLimit.h"
#include "FailureLog.h"
#include "FriendMatches.h"
#include "FriendRoomStore.h"
#include "HttpServer.h"
#include "LeaderboardSnapshot.h"
#include "NameRules.h"
#include "Storage.h"

namespace dcserver {

struct ServerLimits {
    HttpServerLimits http;  // request size, connections, time-outs and worker threads
    size_t maxFormPairs = 32;
    size_t maxTokenBytes = 256;
    // What one match can post: the larger of the game's leaderboard scores for a win (20) and for a
    // loss (5); a resignation posts nothing.
    int64_t maxScorePerUpdate = 20;
    // No one finishes a match in under 30 s: on average at most one win's score per 30 s, and up to
    // five wins' at once for matches that end close together. A new account starts with one win's
    // score of that and earns the rest at the pace (a burst of free accounts fills no board).
    ScorePace scorePace{1500, 100, 20};
    // New numbers registered per client address: ten at once (a family, a school's network), then one
    // every six minutes.
    CreationPace newAccounts{6 * 60 * 1000, 10};
    // The header a proxy in front of the server puts the client's address in ("X-Forwarded-For");
    // empty: the connection's address counts (the header would be the client's own word).
    std::string trustedProxyHeader;
    int maxLeaderboardStart = 10000;
    int maxLeaderboardLimit = 100;
    // Pages come from a snapshot of the boards, read again at most this often after scores changed.
    int64_t boardRefreshMillis = 1000;
    size_t maxRequestIdBytes = 64;
    // Matches between friends: the bounds on rooms, joins and requests.
    FriendLimits friends;
    // How often the rooms' timers are looked at (turns that ran out, seats away).
    int64_t friendTickMillis = 100;
};

class AccountServer {
public:
    static constexpr const char* kApiRoot = "/Palendra/api/v2/";

    // Storage and clock must outlive the server. Failures are told to `failureSink` (standard error
    // when none is given). The rooms of matches between friends are kept in `rooms` when given (a store
    // that other servers share), else in this server's memory.
    AccountServer(Storage& storage, const Clock& clock, ServerLimits limits = {},
                  FailureLog::Sink failureSink = {}, FriendRoomStore* rooms = nullptr);
    ~AccountServer();
    AccountServer(const AccountServer&) = delete;
    AccountServer& operator=(const AccountServer&) = delete;

    // Binds `host`; port 0 picks a free port. Returns the bound port, or -1 when binding failed.
    int bind(const std::string& host, int port);
    // Serves on the bound socket until stop(); blocks the calling thread.
    bool serve();
    // Serves on a thread of its own (tests and benchmarks).
    void start();
    // Ends serve() and joins the thread of start(); safe to call more than once.
    void stop();
    // The connection front, for tests that watch connections come and go.
    HttpServer& http() { return http_; }
    FailureLog& failures() { return failures_; }
    // Matches between friends; tests on a hand-set clock call its tick() after moving the clock.
    FriendMatches& friends() { return friends_; }

    // Scores were changed in the storage past this server (a tool, a restore): the board's next page after
    // the refresh interval reads them.
    void scoresChangedOutside() { board_.scoresChanged(); }

private:
    HttpResponse route(const HttpRequest& request);
    HttpResponse getUserProfile(const HttpRequest& request);
    HttpResponse updateUserProfile(const HttpRequest& request);
    HttpResponse getUserProfiles(const HttpRequest& request);
    void summariseFailuresUntilStopped();
    void tickFriendsUntilStopped();

    Storage& storage_;
    const Clock& clock_;
    ServerLimits limits_;
    NameRules nameRules_;
    LeaderboardSnapshot board_;
    CreationLimit creations_;
    FailureLog failures_;
    std::unique_ptr<FriendRoomStore> ownRooms_;
    FriendMatches friends_;  // before the front: parked polls call back into it while the front closes
    HttpServer http_;
    std::thread thread_;
    std::thread summariser_;
    std::thread ticker_;
    std::mutex summariserMutex_;
    std::condition_variable summariserWake_;
    bool stopping_ = false;
};

}  // namespace dcserver
