// Network reachability from the interface list (getifaddrs, available on Linux and Android).
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace eng {

namespace {
// Decides whether the device counts as having a network. networkAvailable asks in a fixed order: a
// probe set with setOverride answers alone, then the forced-off switches can say no, and only then
// are the interfaces listed and judged by anyUsable. The probe and the flag are function-local
// statics, so both hold for the whole process and need no instance.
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
    // Only the file's existence counts, not its content. It is looked up anew on each call that
    // gets this far, so creating it takes effect at the next question.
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

std::vector<NetworkInterface> Reachability::interfaces() {
    std::vector<NetworkInterface> result;
    ifaddrs* list = nullptr;
    // A failed listing gives an empty result, which anyUsable reads as no network.
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name)
            continue;
        NetworkInterface* entry = nullptr;
        // getifaddrs gives one record per address, so records of one interface are merged by name.
        for (auto& existing : result) {
            if (existing.name == a->ifa_name)
                entry = &existing;
        }
        if (!entry) {
            result.push_back({a->ifa_name});
            entry = &result.back();
        }
        entry->up = entry->up || ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING));
        entry->loopback = entry->loopback || (a->ifa_flags & IFF_LOOPBACK);
        // ifa_addr is null for an interface without an address.
        int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
        entry->hasAddress = entry->hasAddress || family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return result;
}

void Reachability::setOverride(std::function<bool()> probe) {
    overrideProbe() = std::move(probe);
}

}  // namespace eng
