// One serving thread of the account server: waits on all of its connections at once (epoll), reads
// each request whole within a deadline, runs the handler and writes the answer. A slow or idle client
// costs a socket and a small buffer, never a thread, and is dropped when its time is up. A handler may
// answer later (DeferredAnswer): the request is parked and costs no thread while it waits either.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Clock.h"
#include "DeferredAnswer.h"
#include "HttpRequestParser.h"

namespace dcserver {

struct HttpServerLimits {
    HttpParseLimits parse;
    int threads = 16;               // serving threads; a handler waiting for the database holds one
    size_t maxConnections = 4096;   // past it, the connection nearest its deadline makes room
    int64_t idleMillis = 5000;      // for the next request on a connection to begin
    int64_t requestMillis = 10000;  // from a request's first byte to its last
    int64_t writeMillis = 10000;    // for the client to take the answer
    int64_t drainMillis = 1000;     // reading what is left of a refused request before closing
    // Origins of web pages (the browser edition's) allowed to read the answers; none by default.
    std::vector<std::string> allowedOrigins;
};

class ConnectionLoop {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    using ErrorPage = std::function<HttpResponse(int status)>;

    // `openConnections` counts the connections of all loops together.
    ConnectionLoop(const Handler& handler, const ErrorPage& errorPage, const Clock& clock,
                   const HttpServerLimits& limits, std::atomic<size_t>& openConnections);
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    // Serves until stop(); closes its connections on the way out.
    void run();
    // From any thread.
    void stop();
    void wake();
    // Takes over an accepted connection (from any thread).
    void adopt(int fd);
    // This loop's connections, for spreading new ones evenly.
    size_t load() const { return load_.load(); }
    // Requests parked on this loop's connections.
    size_t parked() const { return parkedCount_.load(); }
    // The answer of the parked request of connection `serial` (from any thread; DeferredAnswer calls
    // it). Dropped when that connection has gone.
    void deliver(uint64_t serial, HttpResponse response);

private:
    enum class Phase { Waiting, Reading, Parked, Writing, Draining };

    struct Connection {
        int fd = -1;
        Phase phase = Phase::Waiting;
        std::string in;
        std::string out;
        size_t sent = 0;  // of `out`; while draining, the bytes thrown away
        int64_t deadline = 0;
        bool closeAfterWrite = false;
        bool continueSent = false;
        std::string peer;     // remote address as text
        uint64_t serial = 0;  // unique in this loop; fds are reused, serials are not
        std::shared_ptr<DeferredAnswer> parked;
        HttpRequest parkedRequest;  // its head, for the answer's headers
    };

    void takeNewcomers();
    void takeDeliveries();
    void park(Connection& connection, HttpResponse& response, HttpRequest& request);
    void expireParked(Connection& connection);
    void add(int fd);
    void onEvent(Connection& connection);
    void readFrom(Connection& connection);
    void parseNext(Connection& connection);
    void answer(Connection& connection, HttpResponse response, const HttpRequest& request, bool close);
    void startWriting(Connection& connection, std::string bytes, bool close);
    void writeTo(Connection& connection);
    void finishWrite(Connection& connection);
    void expire();
    void close(Connection& connection);
    void watch(Connection& connection, uint32_t events);
    void setDeadline(Connection& connection, int64_t deadline);
    int waitMillis() const;
    int64_t now() const { return clock_.steadyMillis(); }

    const Handler& handler_;
    const ErrorPage& errorPage_;
    const Clock& clock_;
    const HttpServerLimits& limits_;
    std::atomic<size_t>& openConnections_;
    std::atomic<size_t> load_{0};
    std::atomic<size_t> parkedCount_{0};
    int epollFd_ = -1;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::mutex newcomersMutex_;
    std::vector<int> newcomers_;
    std::mutex deliveriesMutex_;
    std::vector<std::pair<uint64_t, HttpResponse>> deliveries_;
    uint64_t nextSerial_ = 1;
    std::map<uint64_t, int> parkedFds_;  // serial -> fd of every parked connection

    std::map<int, Connection> connections_;
    std::set<std::pair<int64_t, int>> deadlines_;  // (deadline, fd) of every connection
};

}  // namespace dcserver
