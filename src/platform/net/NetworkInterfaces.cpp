// The device's network interfaces through getifaddrs (Linux and Android).
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/net/Reachability.h"

namespace eng {

// Folds the getifaddrs list, which can name an interface once per address, into one record per
// name; a failed call gives an empty result.
std::vector<NetworkInterface> Reachability::interfaces() {
    std::vector<NetworkInterface> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name)
            continue;
        NetworkInterface* entry = nullptr;
        for (auto& existing : result) {
            if (existing.name == a->ifa_name)
                entry = &existing;
        }
        if (!entry) {
            result.push_back({a->ifa_name});
            entry = &result.back();
        }
        // Flags are only ever gained: eth0 listed first with a link-layer address, then with an
        // IPv4 one, ends as one record with hasAddress true.
        entry->up = entry->up || ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING));
        entry->loopback = entry->loopback || (a->ifa_flags & IFF_LOOPBACK);
        // ifa_addr may be null; such an entry still counts for the flags above.
        int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
        entry->hasAddress = entry->hasAddress || family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return result;
}

}  // namespace eng
