// The reference account server: the game's three requests under "/Palendra/api/v2/" over HTTP,
// answered from a Storage, with the weekly leaderboard keyed by the week of an injectable clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "Clock.h"
#include "HttpServer.h"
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
    // five wins' at once for matches that end close together.
    ScorePace scorePace{1500, 100};
    int maxLeaderboardStart = 10000;
    int maxLeaderboardLimit = 100;
};

class AccountServer {
public:
    static constexpr const char* kApiRoot = "/Palendra/api/v2/";

    // Storage and clock must outlive the server.
    AccountServer(Storage& storage, const Clock& clock, ServerLimits limits = {});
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

private:
    HttpResponse route(const HttpRequest& request);
    HttpResponse getUserProfile(const HttpRequest& request);
    HttpResponse updateUserProfile(const HttpRequest& request);
    HttpResponse getUserProfiles(const HttpRequest& request);

    Storage& storage_;
    const Clock& clock_;
    ServerLimits limits_;
    NameRules nameRules_;
    HttpServer http_;
    std::thread thread_;
};

}  // namespace dcserver
