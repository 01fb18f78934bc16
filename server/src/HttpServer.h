// The account server's HTTP/1.1 front: one thread accepts connections and hands each to the least busy
// of a few serving threads (ConnectionLoop). No thread ever waits on one client.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Clock.h"
#include "ConnectionLoop.h"

namespace dcserver {

class HttpServer {
public:
    using Handler = ConnectionLoop::Handler;
    // The answer for a request refused before a handler saw it (400, 413, 431, 501, ...), or for a
    // handler that threw (500).
    using ErrorPage = ConnectionLoop::ErrorPage;

    // The clock's steady time measures the deadlines; it must outlive the server.
    HttpServer(Handler handler, ErrorPage errorPage, const Clock& clock, HttpServerLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on `host`; port 0 picks a free port. The bound port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); blocks the calling thread. False when nothing is bound.
    bool serve();
    // Ends serve() from any thread, also before it started.
    void stop();
    // Looks at the deadlines again at once (a test that moved its clock calls it).
    void wake();
    // Connections open right now.
    size_t connectionCount() const { return openConnections_.load(); }
    // Requests parked for a later answer right now.
    size_t parkedRequests();

private:
    Handler handler_;
    ErrorPage errorPage_;
    const Clock& clock_;
    HttpServerLimits limits_;
    void acceptAll();

    int listenFd_ = -1;
    int stopFd_ = -1;
    std::atomic<size_t> openConnections_{0};

    std::mutex loopsMutex_;
    bool stopped_ = false;
    std::vector<std::unique_ptr<ConnectionLoop>> loops_;
};

}  // namespace dcserver
