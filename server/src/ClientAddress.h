// Who is asking, as far as the server can tell: the connection's remote address, or, behind a proxy
// the operator names, the address that proxy reports in its header. The header is trusted only when
// the setting names it: any client can send any header.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "HttpRequest.h"

namespace dcserver {

// The address in `text` as the key of its owner: an IPv4 address whole, an IPv6 address by its
// /64 prefix (one line or household gets a /64, and can pick any address inside it); nothing when
// `text` is no address.
std::optional<std::string> addressKey(std::string_view text);

// The client's key for `request`. With `trustedHeader` named, the last address of that header
// (the one the proxy added; any before it came from the client); without it, or when the header holds
// no address, the connection's own.
std::string clientKey(const HttpRequest& request, const std::string& trustedHeader);

}  // namespace dcserver
