// Network reachability from the device's interface list (NetworkInterfaces.cpp gets it).
#include "platform/net/Reachability.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace eng {

namespace {
// Decides whether a network is usable in a fixed order: a probe from setOverride(), then the
// forced-off switches, then the interface rule. Probe and flag are function-local statics, handed
// out by reference so that setters and readers share one object.
std::function<bool()>& overrideProbe() {
    static std::function<bool()> probe;
    return probe;
}

bool& forcedOffFlag() {
    static bool off = false;
    return off;
}
}  // namespace

bool Reachability::networkAvailable() {
    if (overrideProbe())
        return overrideProbe()();
    if (forcedOff())
        return false;
    return anyUsable(interfaces());
}

bool Reachability::forcedOff() {
    if (forcedOffFlag())
        return true;
    const char* network = std::getenv("DC_NETWORK");
    if (network != nullptr && std::strcmp(network, "off") == 0)
        return true;
    const char* switchFile = std::getenv("DC_NETWORK_SWITCH");
    struct stat info {};
    // Only the file's existence counts, not its content. It is checked anew on each call that gets
    // this far, so creating or deleting it takes effect at the next one.
    return switchFile != nullptr && *switchFile != '\0' && ::stat(switchFile, &info) == 0;
}

void Reachability::setForcedOff(bool off) {
    forcedOffFlag() = off;
}

bool Reachability::anyUsable(const std::vector<NetworkInterface>& interfaces) {
    for (const auto& i : interfaces) {
        if (i.up && !i.loopback && i.hasAddress)
            return true;
    }
    return false;
}

void Reachability::setOverride(std::function<bool()> probe) {
    overrideProbe() = std::move(probe);
}

}  // namespace eng
