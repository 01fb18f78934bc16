// The cuttable forwarder: one thread polls every socket.
#include "CuttableProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace dc::test {

namespace {

// One forwarded connection. The polling thread owns both sockets and closes them together.
struct Pair {
    int client;
    int server;
};

// Returns a connected socket that the caller must close, or -1 when nothing accepts the
// connection.
int ConnectTo(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// Moves what one side sent to the other; false when that side has closed.
bool Forward(int from, int to) {
    char buffer[16384];
    const ssize_t n = ::recv(from, buffer, sizeof(buffer), 0);
    // 0 means the other side closed and a negative value means an error; either ends the pair.
    if (n <= 0)
        return false;
    ssize_t sent = 0;
    while (sent < n) {
        // send may take only part of the data: of 16384 bytes it might take 10000, and the next
        // round sends the other 6384. MSG_NOSIGNAL turns writing to a closed connection into an
        // error return instead of a signal that would end the process.
        const ssize_t m = ::send(to, buffer + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
        if (m <= 0)
            return false;
        sent += m;
    }
    return true;
}

}  // namespace

CuttableProxy::CuttableProxy(int targetPort) : targetPort_(targetPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    // The port stays 0, so the system picks a free one, which is read back after the bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, 64) != 0)
        throw std::runtime_error("the proxy cannot listen on loopback");
    socklen_t length = sizeof(address);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (::pipe(wake_) != 0)
        throw std::runtime_error("the proxy cannot make its pipe");
    // Started last, because Run() uses the listener and the pipe at once.
    thread_ = std::thread([this] { Run(); });
}

CuttableProxy::~CuttableProxy() {
    stop_ = true;
    (void)::write(wake_[1], "x", 1);
    // The byte in the pipe ends the poll early, and the descriptors are closed only after the
    // thread has stopped using them.
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string CuttableProxy::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/Palendra/api/v2/";
}

void CuttableProxy::cut() {
    // Set before closeAll_, so that once the thread has closed the old pairs it cannot forward a
    // new one.
    cut_ = true;
    closeAll_ = true;
    (void)::write(wake_[1], "x", 1);
}

void CuttableProxy::restore() {
    cut_ = false;
    (void)::write(wake_[1], "x", 1);
}

void CuttableProxy::Run() {
    std::vector<Pair> pairs;
    while (!stop_) {
        // Reads and clears the request in one step, so a cut that comes just afterwards is kept
        // for the next round.
        if (closeAll_.exchange(false)) {
            for (const Pair& p : pairs) {
                ::close(p.client);
                ::close(p.server);
            }
            pairs.clear();
        }
        // Entry 0 is the listener, 1 the pipe, and pair i has 2 + 2i and 3 + 2i; pair 1 is at 4
        // and 5.
        std::vector<pollfd> fds{{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        for (const Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 200) <= 0)
            continue;
        if (fds[1].revents != 0) {
            // Unread bytes would make every later poll return at once.
            char drain[16];
            (void)::read(wake_[0], drain, sizeof(drain));
        }
        std::vector<Pair> kept;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const Pair& p = pairs[i];
            bool open = true;
            if (fds[2 + 2 * i].revents != 0)
                open = Forward(p.client, p.server);
            if (open && fds[3 + 2 * i].revents != 0)
                open = Forward(p.server, p.client);
            if (open) {
                kept.push_back(p);
            } else {
                ::close(p.client);
                ::close(p.server);
            }
        }
        pairs = std::move(kept);
        // Comes after the loop over the pairs, since a new pair has no entry in fds until the next
        // round.
        if (fds[0].revents != 0) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0) {
                const int server = cut_ ? -1 : ConnectTo(targetPort_);
                if (server < 0) {
                    ::close(client);
                } else {
                    pairs.push_back({client, server});
                }
            }
        }
    }
    for (const Pair& p : pairs) {
        ::close(p.client);
        ::close(p.server);
    }
}

}  // namespace dc::test
