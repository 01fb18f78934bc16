// The connections of one serving thread: reading, deadlines, answering.
#include "ConnectionLoop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dcserver {

namespace {

// Runs many client connections on one thread around an epoll set, a table of connections keyed by
// descriptor and a set of deadlines ordered by time. Other threads only append to the two
// mutex-guarded queues or set the stop flag, then wake the loop; everything else is touched by the
// serving thread alone. Bytes go from readFrom through parseNext to the handler, and the response
// leaves through answer, startWriting and writeTo, or is parked until it is delivered or expires.
// Almost any of these steps may close and erase the connection, so callers keep the descriptor and
// look it up again before going on.
constexpr size_t kReadChunk = 16 * 1024;
constexpr size_t kDrainBytes = 256 * 1024;  // read and thrown away after a refusal, at most
constexpr const char* kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// Gives an empty string when the peer cannot be read or is neither IPv4 nor IPv6, since text then
// keeps its initial value.
std::string peerAddressOf(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    char text[INET6_ADDRSTRLEN] = "";
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return "";
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&address)->sin_addr, text, sizeof(text));
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr, text, sizeof(text));
    return text;
}

}  // namespace

// The handler, error page, clock, limits and shared counter are kept as references, so they must
// outlive the loop.
ConnectionLoop::ConnectionLoop(const Handler& handler, const ErrorPage& errorPage, const Clock& clock,
                               const HttpServerLimits& limits, std::atomic<size_t>& openConnections)
    : handler_(handler),
      errorPage_(errorPage),
      clock_(clock),
      limits_(limits),
      openConnections_(openConnections) {
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wakeFd_;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &event);
}

// run() must have returned before this. Descriptors still in newcomers_ never reached add(), so
// they are closed directly and openConnections_ is left alone for them.
ConnectionLoop::~ConnectionLoop() {
    while (!connections_.empty())
        close(connections_.begin()->second);
    for (int fd : newcomers_)
        ::close(fd);
    ::close(wakeFd_);
    ::close(epollFd_);
}

// The flag is set before the wake-up, so a loop roused from epoll_wait finds it already true.
void ConnectionLoop::stop() {
    stopping_ = true;
    wake();
}

// The eventfd adds up its writes, so several wakes before the loop runs merge into one event. A
// write that would overflow the counter fails without blocking, and the descriptor is readable
// then anyway.
void ConnectionLoop::wake() {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(wakeFd_, &one, sizeof(one));
}

void ConnectionLoop::run() {
    epoll_event events[64];
    while (!stopping_) {
        int count = epoll_wait(epollFd_, events, 64, waitMillis());
        // An interrupted wait gives -1 and falls through: the event loop below runs zero times and
        // deadlines are still checked.
        if (count < 0 && errno != EINTR)
            break;
        for (int i = 0; i < count && !stopping_; ++i) {
            int fd = events[i].data.fd;
            if (fd == wakeFd_) {
                uint64_t value = 0;
                // The counter is reset before the queues are emptied. An entry queued after the
                // swap then raises a new event; in the opposite order its wake-up could be
                // swallowed.
                [[maybe_unused]] ssize_t got = read(wakeFd_, &value, sizeof(value));
                takeNewcomers();
                takeDeliveries();
            } else if (auto it = connections_.find(fd); it != connections_.end()) {
                onEvent(it->second);
            }
        }
        expire();
    }
    while (!connections_.empty())
        close(connections_.begin()->second);
}

// Sleeps until the nearest deadline, within 0 to 1000 ms: a deadline 200 ms ahead gives 200, one
// 8000 ms ahead gives 1000, and one already past gives 0.
int ConnectionLoop::waitMillis() const {
    if (deadlines_.empty())
        return 1000;
    int64_t left = deadlines_.begin()->first - now();
    return static_cast<int>(std::clamp<int64_t>(left, 0, 1000));
}

// The descriptor must already be non-blocking, because readFrom calls recv until it reports EAGAIN
// and would otherwise stall every connection here. load_ rises at once, so connections still
// queued count when new ones are spread.
void ConnectionLoop::adopt(int fd) {
    ++load_;
    {
        std::lock_guard lock(newcomersMutex_);
        newcomers_.push_back(fd);
    }
    wake();
}

// DeferredAnswer::complete calls this while holding its own mutex, so the response is only queued
// here and the connection is left to the serving thread.
void ConnectionLoop::deliver(uint64_t serial, HttpResponse response) {
    {
        std::lock_guard lock(deliveriesMutex_);
        deliveries_.emplace_back(serial, std::move(response));
    }
    wake();
}

void ConnectionLoop::takeDeliveries() {
    // The queue is swapped out so that the lock is free while answers are written. Closing a
    // connection may take a DeferredAnswer's mutex, which complete() holds while it waits for this
    // one; holding both in the opposite order could deadlock.
    std::vector<std::pair<uint64_t, HttpResponse>> arrived;
    {
        std::lock_guard lock(deliveriesMutex_);
        arrived.swap(deliveries_);
    }
    for (auto& [serial, response] : arrived) {
        auto parked = parkedFds_.find(serial);
        if (parked == parkedFds_.end())
            continue;  // the client left meanwhile
        const int fd = parked->second;
        parkedFds_.erase(parked);
        parkedCount_ = parkedFds_.size();
        Connection& connection = connections_.at(fd);
        connection.parked.reset();
        HttpRequest request = std::move(connection.parkedRequest);
        answer(connection, std::move(response), request, !request.keepAlive);
        if (auto it = connections_.find(fd); it != connections_.end())
            parseNext(it->second);  // a request sent behind the parked one
    }
}

// The request waits without a thread until its answer is delivered, its hold ends or the client goes.
void ConnectionLoop::park(Connection& connection, HttpResponse& response, HttpRequest& request) {
    // Once park() below returns nothing, another thread may complete the answer at any moment.
    // That cannot outrun the bookkeeping that follows, because deliveries are taken up only on
    // this thread, after this method has returned.
    auto deferred = std::move(response.deferred);
    if (auto early = deferred->park(this, connection.serial))
        return answer(connection, std::move(*early), request, !request.keepAlive);
    // Only the head is needed for the later answer, so a large body does not occupy memory during
    // the hold.
    request.body.clear();
    connection.parkedRequest = std::move(request);
    connection.parked = std::move(deferred);
    connection.phase = Phase::Parked;
    parkedFds_[connection.serial] = connection.fd;
    parkedCount_ = parkedFds_.size();
    setDeadline(connection, now() + connection.parked->holdMillis());
}

void ConnectionLoop::expireParked(Connection& connection) {
    std::optional<HttpResponse> response;
    try {
        response = connection.parked->expire();
    } catch (...) {
        response = errorPage_(500);
    }
    // The connection stays registered in parkedFds_, so the queued delivery still finds it; the
    // new deadline merely keeps expire() from picking it again at once.
    if (!response) {
        // Completed at the same moment: its answer is on the way.
        setDeadline(connection, now() + limits_.writeMillis);
        return;
    }
    parkedFds_.erase(connection.serial);
    parkedCount_ = parkedFds_.size();
    connection.parked.reset();
    const int fd = connection.fd;
    HttpRequest request = std::move(connection.parkedRequest);
    answer(connection, std::move(*response), request, !request.keepAlive);
    if (auto it = connections_.find(fd); it != connections_.end())
        parseNext(it->second);
}

void ConnectionLoop::takeNewcomers() {
    std::vector<int> arrived;
    {
        std::lock_guard lock(newcomersMutex_);
        arrived.swap(newcomers_);
    }
    for (int fd : arrived)
        add(fd);
}

void ConnectionLoop::add(int fd) {
    // The count covers all loops, but only a connection of this loop can be dropped, since the
    // others belong to their own threads. A loop without any refuses the newcomer and takes back
    // the load_ that adopt() added.
    if (openConnections_.load() >= limits_.maxConnections) {
        // Make room with this loop's connection that would be dropped soonest anyway.
        if (deadlines_.empty()) {
            ::close(fd);
            --load_;
            return;
        }
        close(connections_.at(deadlines_.begin()->second));
    }
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    Connection& connection = connections_[fd];
    connection.fd = fd;
    connection.serial = nextSerial_++;
    connection.peer = peerAddressOf(fd);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
    setDeadline(connection, now() + limits_.idleMillis);
    ++openConnections_;  // counted once its deadline is set
}

// While an answer is being written only writability is watched, so an event in that phase means
// more can be sent, or that the socket failed, which send then reports.
void ConnectionLoop::onEvent(Connection& connection) {
    if (connection.phase != Phase::Writing)
        return readFrom(connection);
    int fd = connection.fd;
    writeTo(connection);
    if (auto it = connections_.find(fd); it != connections_.end())
        parseNext(it->second);  // a request sent behind the last one
}

void ConnectionLoop::readFrom(Connection& connection) {
    // Enough for the largest head and body allowed plus one chunk. The check comes after the
    // append, so the buffer can pass this by less than one chunk.
    const size_t cap = limits_.parse.maxHeadBytes + limits_.parse.maxBodyBytes + kReadChunk;
    char chunk[kReadChunk];
    bool ended = false;  // the client has finished sending (it may still wait for an answer)
    while (true) {
        ssize_t got = recv(connection.fd, chunk, sizeof(chunk), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got < 0)
            return close(connection);
        if (got == 0) {
            ended = true;
            break;
        }
        if (connection.phase == Phase::Draining) {
            connection.sent += static_cast<size_t>(got);
            // Sixteen full chunks make exactly 262144 bytes and are still accepted; the next byte
            // beyond them closes the connection.
            if (connection.sent > kDrainBytes)
                return close(connection);
            continue;
        }
        connection.in.append(chunk, static_cast<size_t>(got));
        if (connection.in.size() >= cap)
            break;  // the parser refuses a request this long; no need to hold more of it
    }
    if (connection.phase == Phase::Draining) {
        if (ended)
            close(connection);
        return;
    }
    // The request's time starts with its first bytes and is not renewed by later ones, so a client
    // sending a byte now and then cannot stretch it.
    if (connection.phase == Phase::Waiting && !connection.in.empty()) {
        connection.phase = Phase::Reading;
        setDeadline(connection, now() + limits_.requestMillis);
    }
    const int fd = connection.fd;
    parseNext(connection);
    // Whatever complete requests came before the end are answered; then nothing more can come.
    auto it = connections_.find(fd);
    // A connection in the middle of writing is spared, because a client that has shut down its
    // sending side can still read. A parked request is closed here, which abandons its deferred
    // answer.
    if (ended && it != connections_.end() && it->second.phase != Phase::Writing)
        close(it->second);
}

// Every answer, errors included, carries the origin headers: a page that may not read an error
// cannot tell it from a lost connection.
void ConnectionLoop::answer(Connection& connection, HttpResponse response, const HttpRequest& request,
                            bool close) {
    allowOrigin(response, request, limits_.allowedOrigins);
    startWriting(connection, serializeResponse(response, !close), close);
}

// Answers every complete request in the buffer, one after the other.
void ConnectionLoop::parseNext(Connection& connection) {
    const int fd = connection.fd;
    Connection* current = &connection;
    // Leaving Waiting or Reading ends the loop, so a parked or half-written answer holds back the
    // requests behind it and answers keep the order of their requests.
    while (!current->in.empty() && (current->phase == Phase::Waiting || current->phase == Phase::Reading)) {
        HttpRequest request;
        request.peerAddress = current->peer;
        auto outcome = HttpRequestParser::parse(current->in, limits_.parse, request);
        if (outcome.state == HttpRequestParser::State::Failed) {
            // After a parse failure it is unknown where the next request would begin, so the rest
            // is discarded and the connection closes after the error.
            current->in.clear();
            return answer(*current, errorPage_(outcome.status), request, true);
        }
        if (outcome.state == HttpRequestParser::State::Incomplete) {
            if (outcome.expectsContinue && !current->continueSent) {
                // Sent once per request, however many partial reads follow; finishWrite clears the
                // flag for the next one.
                current->continueSent = true;
                send(fd, kContinue, std::strlen(kContinue), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            return;
        }
        // The request must leave the buffer before it is answered: finishWrite decides between
        // Waiting and Reading by whether anything is left in it.
        current->in.erase(0, outcome.consumed);
        if (current->in.empty())
            current->in = std::string();  // a kept-alive connection keeps no buffer while it waits
        HttpResponse response;
        try {
            response = handler_(request);
        } catch (...) {
            response = errorPage_(500);
        }
        if (response.deferred)
            park(*current, response, request);
        else
            answer(*current, std::move(response), request, !request.keepAlive);
        auto it = connections_.find(fd);
        if (it == connections_.end())
            return;  // closed while writing
        current = &it->second;
    }
}

// Sends at once rather than waiting for an event. On return the answer may be fully sent, waiting
// for EPOLLOUT, or the connection erased.
void ConnectionLoop::startWriting(Connection& connection, std::string bytes, bool close) {
    connection.out = std::move(bytes);
    connection.sent = 0;
    connection.closeAfterWrite = close;
    connection.phase = Phase::Writing;
    setDeadline(connection, now() + limits_.writeMillis);
    writeTo(connection);
}

void ConnectionLoop::writeTo(Connection& connection) {
    // sent marks the resume point: if the socket takes 20000 of 50000 bytes and then reports
    // EAGAIN, the next event continues at byte 20000. The deadline is not extended by progress, so
    // the whole answer must fit within writeMillis.
    while (connection.sent < connection.out.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE,
        // which by default ends the process.
        ssize_t put = send(connection.fd, connection.out.data() + connection.sent,
                           connection.out.size() - connection.sent, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            watch(connection, EPOLLOUT);
            return;
        }
        if (put <= 0)
            return close(connection);
        connection.sent += static_cast<size_t>(put);
    }
    finishWrite(connection);
}

// Sets up the next phase but parses nothing itself; callers go on with parseNext, so a long run of
// queued requests is handled by a loop and not by recursion.
void ConnectionLoop::finishWrite(Connection& connection) {
    connection.out = std::string();
    // Draining reuses this as its count of discarded bytes, so it has to start from zero.
    connection.sent = 0;
    connection.continueSent = false;
    if (connection.closeAfterWrite) {
        // The client may still be sending the rest of a refused request; reading it for a moment
        // before closing keeps the kernel from resetting the connection before the answer arrives.
        shutdown(connection.fd, SHUT_WR);
        connection.phase = Phase::Draining;
        watch(connection, EPOLLIN);
        setDeadline(connection, now() + limits_.drainMillis);
        return;
    }
    watch(connection, EPOLLIN);
    if (connection.in.empty()) {
        connection.phase = Phase::Waiting;
        setDeadline(connection, now() + limits_.idleMillis);
        return;
    }
    connection.phase = Phase::Reading;  // the next request was sent behind the last one
    setDeadline(connection, now() + limits_.requestMillis);
}

void ConnectionLoop::expire() {
    // The time is read once, so a deadline moved past it during this pass ends the loop instead of
    // being chased.
    int64_t time = now();
    while (!deadlines_.empty() && deadlines_.begin()->first <= time) {
        Connection& connection = connections_.at(deadlines_.begin()->second);
        if (connection.phase == Phase::Parked)
            expireParked(connection);
        else
            close(connection);
    }
}

// The single way out for a registered connection: it undoes the parking entry, deadline, epoll
// registration, table entry and both counters. The reference passed in is dangling afterwards.
void ConnectionLoop::close(Connection& connection) {
    if (connection.parked) {
        parkedFds_.erase(connection.serial);
        parkedCount_ = parkedFds_.size();
        // The local pointer keeps the deferred answer alive while abandon() runs its callback. A
        // delivery already queued finds no parkedFds_ entry and is dropped.
        auto parked = std::move(connection.parked);
        parked->abandon();
    }
    deadlines_.erase({connection.deadline, connection.fd});
    epoll_ctl(epollFd_, EPOLL_CTL_DEL, connection.fd, nullptr);
    // Copied because erase destroys the connection that holds it.
    int fd = connection.fd;
    ::close(fd);
    connections_.erase(fd);
    --load_;
    --openConnections_;
}

void ConnectionLoop::watch(Connection& connection, uint32_t events) {
    epoll_event event{};
    event.events = events;
    event.data.fd = connection.fd;
    epoll_ctl(epollFd_, EPOLL_CTL_MOD, connection.fd, &event);
}

// Entries are found by their old deadline, so the erase must come before the field changes. A
// stale pair left behind would make expire() look up a connection that may be gone, and at() would
// throw. For a new connection the erase finds nothing, which is harmless.
void ConnectionLoop::setDeadline(Connection& connection, int64_t deadline) {
    deadlines_.erase({connection.deadline, connection.fd});
    connection.deadline = deadline;
    deadlines_.insert({deadline, connection.fd});
}

}  // namespace dcserver
