// Binding the account server's socket and running its serving threads.
#include "HttpServer.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace dcserver {

namespace {

// Below the process's limit of open files, keeping some for the database and the listening socket.
size_t connectionCap(size_t wanted) {
    rlimit limit{};
    // The soft limit is the one that applies to this process; when it can't be read or is
    // infinite, the wanted number stands.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return wanted;
    // With a limit of 1024, 960 are available: a wanted 5000 becomes 960 and a wanted 500 stays.
    // At 64 or below the cap is 1, which also keeps the subtraction from wrapping.
    size_t available = limit.rlim_cur > 64 ? static_cast<size_t>(limit.rlim_cur) - 64 : 1;
    return std::min(wanted, available);
}

}  // namespace

HttpServer::HttpServer(Handler handler, ErrorPage errorPage, const Clock& clock, HttpServerLimits limits)
    : handler_(std::move(handler)), errorPage_(std::move(errorPage)), clock_(clock), limits_(limits) {
    limits_.maxConnections = connectionCap(std::max<size_t>(limits_.maxConnections, 1));
    // At least one thread means at least one loop, which acceptAll() relies on when it takes the
    // front of `loops_`.
    limits_.threads = std::max(limits_.threads, 1);
    // Made here rather than in serve(), so that stop() has something to write to before serving
    // starts.
    stopFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

HttpServer::~HttpServer() {
    // This only asks serve() to end and does not wait for it: the thread that runs serve() must
    // have returned from it before the server is destroyed.
    stop();
    if (listenFd_ >= 0)
        ::close(listenFd_);
    ::close(stopFd_);
}

int HttpServer::bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    // Tries each address the host resolves to until one both binds and listens; a failure resets
    // `fd` to -1, which keeps the loop going.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        // Address reuse for quick restarts, but no SO_REUSEPORT: a second server on the port must fail.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0)
        return -1;
    // For port 0 the system chose the port, so the number is read back from the socket.
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    int bound = address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                              : ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    // An earlier socket is closed only now, so a failed bind leaves it listening.
    if (listenFd_ >= 0)
        ::close(listenFd_);
    listenFd_ = fd;
    return bound;
}

bool HttpServer::serve() {
    {
        std::lock_guard lock(loopsMutex_);
        // A stop() that came first makes this return true at once. `stopped_` is never reset, so a
        // stopped server does not serve again.
        if (listenFd_ < 0 || stopped_)
            return listenFd_ >= 0;
        for (int i = 0; i < limits_.threads; ++i) {
            loops_.push_back(
                std::make_unique<ConnectionLoop>(handler_, errorPage_, clock_, limits_, openConnections_));
        }
    }
    std::vector<std::thread> threads;
    // `loops_` stays unchanged from here until the threads are joined, so this thread reads it
    // without the lock and the raw pointers remain valid.
    for (auto& loop : loops_)
        threads.emplace_back([loop = loop.get()] { loop->run(); });
    // Nothing reads `stopFd_`, so once written it stays readable, and a stop() arriving just
    // before the poll is still noticed.
    pollfd watched[] = {{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    while (poll(watched, 2, -1) >= 0 || errno == EINTR) {
        if (watched[1].revents)
            break;
        if (watched[0].revents)
            acceptAll();
    }
    {
        // Every loop is told to stop before the first join, so they wind down side by side. The
        // lock is released before joining, so wake() and parkedRequests() are not held up
        // meanwhile.
        std::lock_guard lock(loopsMutex_);
        for (auto& loop : loops_)
            loop->stop();
    }
    for (auto& thread : threads)
        thread.join();
    // The loops go only after their threads have ended, and under the lock because another thread
    // may be walking the list.
    std::lock_guard lock(loopsMutex_);
    loops_.clear();
    return true;
}

void HttpServer::acceptAll() {
    while (true) {
        // The listening socket is non-blocking, so this takes every waiting connection and then
        // fails instead of blocking.
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;  // no one else waiting, or out of descriptors until a connection closes
        ConnectionLoop* least = loops_.front().get();
        for (auto& loop : loops_) {
            // On equal loads the earlier loop keeps its place: loads of 3, 1 and 1 pick the
            // second.
            if (loop->load() < least->load())
                least = loop.get();
        }
        least->adopt(fd);
    }
}

void HttpServer::stop() {
    std::lock_guard lock(loopsMutex_);
    // The flag serves a serve() that has not started yet, the write below one that is already
    // polling.
    stopped_ = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(stopFd_, &one, sizeof(one));
}

// The loops keep running while they are added up, so the sum is a snapshot; it is 0 when not
// serving.
size_t HttpServer::parkedRequests() {
    std::lock_guard lock(loopsMutex_);
    size_t count = 0;
    for (auto& loop : loops_)
        count += loop->parked();
    return count;
}

void HttpServer::wake() {
    std::lock_guard lock(loopsMutex_);
    for (auto& loop : loops_)
        loop->wake();
}

}  // namespace dcserver
