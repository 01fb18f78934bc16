// Client addresses from connections and from a trusted proxy's header.
#include "ClientAddress.h"

#include <arpa/inet.h>

#include <cstdio>

namespace dcserver {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> addressKey(std::string_view text) {
    text = trimmed(text);
    // INET6_ADDRSTRLEN counts the closing zero, so a text of that length or more cannot be an
    // address.
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN)
        return std::nullopt;
    const std::string address(text);
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        // Written back from its binary form, so that one address has one spelling as a key.
        char out[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &v4, out, sizeof(out));
        return std::string(out);
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return std::nullopt;
    // An IPv4 address written as IPv6 (::ffff:a.b.c.d) is that IPv4 address.
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(mapped, mapped + 12, v6.s6_addr)) {
        char out[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, v6.s6_addr + 12, out, sizeof(out));
        return std::string(out);
    }
    // The first 8 bytes give 16 hex digits, 3 colons and "::/64", 24 characters and the closing
    // zero, which fits in 32.
    char out[32];
    std::snprintf(out, sizeof(out), "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", v6.s6_addr[0], v6.s6_addr[1],
                  v6.s6_addr[2], v6.s6_addr[3], v6.s6_addr[4], v6.s6_addr[5], v6.s6_addr[6], v6.s6_addr[7]);
    return std::string(out);
}

std::string clientKey(const HttpRequest& request, const std::string& trustedHeader) {
    if (!trustedHeader.empty()) {
        if (auto value = request.header(trustedHeader)) {
            std::string_view text = *value;
            // For "a, b" this leaves " b"; addressKey() trims the space. Without a comma the whole
            // value is taken.
            size_t comma = text.rfind(',');
            if (comma != std::string_view::npos)
                text.remove_prefix(comma + 1);
            if (auto key = addressKey(text))
                return *key;
        }
    }
    // A peer address that does not parse serves as the key unchanged, so there is a result in
    // every case.
    return addressKey(request.peerAddress).value_or(request.peerAddress);
}

}  // namespace dcserver
