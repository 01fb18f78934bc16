// The reference account server: the game's three requests under "/Palendra/api/v2/" over HTTP,
// answered from a Storage, with the weekly leaderboard keyed by the week of an injectable clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "Clock.h"
#include "NameRules.h"
#include "Storage.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace dcserver {

struct ServerLimits {
    size_t maxBodyBytes = 16 * 1024;  // larger forms are refused before they are read
    size_t maxFormPairs = 32;
    size_t maxTokenBytes = 256;
    int64_t maxScorePerUpdate = 1000000;  // one match never earns more
    int maxLeaderboardStart = 10000;
    int maxLeaderboardLimit = 100;
    int threads = 16;
    int keepAliveSeconds = 2;  // an idle kept-alive connection holds a request thread this long  // request
                               // threads; each keeps one connection while it is alive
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

private:
    void routes();
    void getUserProfile(const httplib::Request& req, httplib::Response& res);
    void updateUserProfile(const httplib::Request& req, httplib::Response& res);
    void getUserProfiles(const httplib::Request& req, httplib::Response& res);

    Storage& storage_;
    const Clock& clock_;
    ServerLimits limits_;
    NameRules nameRules_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::atomic<bool> serving_{false};
    int listenSocket_ = -1;
};

}  // namespace dcserver
