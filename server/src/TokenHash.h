// Account tokens are never stored: the server keeps a SHA-256 digest and compares digests in
// constant time.
#pragma once

#include <string>
#include <string_view>

namespace dcserver {

// Lower-case hexadecimal SHA-256 of the token.
std::string hashToken(std::string_view token);

// Equal-length comparison whose running time does not depend on where the texts differ.
bool sameHash(std::string_view a, std::string_view b);

}  // namespace dcserver
