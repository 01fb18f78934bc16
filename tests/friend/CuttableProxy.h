// A TCP forwarder on 127.0.0.1 in front of a loopback server, whose line can be cut: while cut, every
// open connection is closed and new ones are closed as soon as they come, as when a player's network
// drops; restored, it forwards again.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace dc::test {

class CuttableProxy {
public:
    explicit CuttableProxy(int targetPort);
    ~CuttableProxy();
    CuttableProxy(const CuttableProxy&) = delete;
    CuttableProxy& operator=(const CuttableProxy&) = delete;

    int port() const { return port_; }
    // The API root through this proxy, as the game's server address.
    std::string baseUrl() const;
    void cut();
    void restore();
    // Forwards new connections to another port from now on (a server that came back elsewhere).
    void retarget(int targetPort) { targetPort_ = targetPort; }

private:
    void Run();

    std::atomic<int> targetPort_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::atomic<bool> cut_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> closeAll_{false};
    std::thread thread_;
};

}  // namespace dc::test
