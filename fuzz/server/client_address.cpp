// A proxy's address header on any bytes: the client's key is the connection's address or a well-formed
// key (an IPv4 address, or an IPv6 /64), never the header's raw text, and reading a key's IPv4 address
// again gives the same key.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ClientAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string value(reinterpret_cast<const char*>(data), size);
    dcserver::HttpRequest request;
    request.peerAddress = "192.0.2.1";
    request.headers = {{"X-Forwarded-For", value}};
    const std::string key = dcserver::clientKey(request, "X-Forwarded-For");
    if (key.empty() || key.size() > 45)
        std::abort();
    for (char c : key) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '.' || c == ':' || c == '/';
        if (!ok)
            std::abort();
    }
    const bool v6 = key.find(':') != std::string::npos;
    if (!v6 && dcserver::addressKey(key) != key)
        std::abort();
    if (v6 && key.size() != 24)  // "xxxx:xxxx:xxxx:xxxx::/64"
        std::abort();
    if (dcserver::clientKey(request, "") != "192.0.2.1")
        std::abort();
    return 0;
}
