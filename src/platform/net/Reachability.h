// Whether the device has a network at all: a non-loopback interface that is up and has an address.
// Contacts nothing. Tests replace the answer with setOverride().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct NetworkInterface {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 or IPv6 address
};

class Reachability {
public:
    // The override when one is set, else the device's interfaces.
    static bool networkAvailable();
    // The rule itself: any interface that is up, not loopback, with an address.
    static bool anyUsable(const std::vector<NetworkInterface>& interfaces);
    // The device's interfaces, one entry per interface name.
    static std::vector<NetworkInterface> interfaces();

    // Replaces the device's answer (tests); an empty function restores it.
    static void setOverride(std::function<bool()> probe);
};

}  // namespace eng
