// Whether the device has a network at all: a non-loopback interface that is up and has an address.
// Contacts nothing. Tests replace the answer with setOverride(). A tester forces it off with the
// command-line flag --offline (setForcedOff), the environment variable DC_NETWORK=off, or, to switch
// it while the game runs, DC_NETWORK_SWITCH=<file>: off while that file exists (docs/online.md).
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

    // The tester's switches: true when the flag, DC_NETWORK=off or an existing DC_NETWORK_SWITCH file
    // turns the network off.
    static bool forcedOff();
    static void setForcedOff(bool off);
    static constexpr const char* kOfflineFlag = "--offline";
};

}  // namespace eng
