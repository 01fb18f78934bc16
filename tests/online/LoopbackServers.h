// Servers on 127.0.0.1 for the client tests: one that answers as scripted and records what it got,
// one that accepts connections and never answers, and a port where nothing listens.
#pragma once

#include <httplib.h>

#include "AccountServer.h"
#include "Clock.h"
#include "SqliteStorage.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dc::test {

struct RecordedRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::string body;
    std::string contentType;
    std::vector<std::string> userAgents;  // every User-Agent header
};

class ScriptedServer {
public:
    ScriptedServer();
    ~ScriptedServer();

    // The next answers (until changed).
    void answer(int status, std::string body, std::string contentType = "application/json");
    // The next answers without a length: the body in chunks of 64 KiB.
    void answerChunked(int status, std::string body);
    // The next answers send the client to `location` (302, or 307, which keeps the method and body).
    void redirectTo(std::string location, int status = 302);

    std::string baseUrl() const;  // "http://127.0.0.1:PORT/Palendra/api/v2/"
    int port() const { return port_; }
    std::vector<RecordedRequest> requests() const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string body_ = "{}";
    std::string contentType_ = "application/json";
    std::string location_;
    int redirectStatus_ = 302;
    bool chunked_ = false;
    std::vector<RecordedRequest> requests_;
};

// Listens but never accepts, so a request is sent and no answer ever comes.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    std::string baseUrl() const;

private:
    int socket_ = -1;
    int port_ = 0;
};

// The reference account server on a free loopback port, with its own SQLite file and a manual clock.
class AccountServerOnLoopback {
public:
    AccountServerOnLoopback();
    ~AccountServerOnLoopback();
    std::string baseUrl() const;
    // Gives an account a name and this week's score straight in the server's storage.
    void addAccount(const std::string& phoneNumber, const std::string& userName, int64_t score);
    void stop() { server_.stop(); }
    // Moves the server's clock on, as the time of a match does.
    void advance(int64_t seconds) { clock_.advance(seconds); }
    // Moves the server's clock on by a part of a second (as the frames of a headless game pass).
    void advanceMillis(int64_t millis) { clock_.advanceMillis(millis); }

private:
    // The server's storage folder, removed after the storage has closed (members end in reverse order).
    struct Folder {
        std::string path;
        ~Folder();
    };
    static std::string makeDir();
    Folder dir_;
    dcserver::ManualClock clock_{1797811200 + 3600};
    dcserver::SqliteStorage storage_;
    dcserver::AccountServer server_;
    int port_;
};

// A loopback port on which nothing listens (connections are refused).
std::string refusedBaseUrl();

}  // namespace dc::test
