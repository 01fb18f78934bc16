// SHA-256 (FIPS 180-4) of a block of bytes, as the 64 lower-case hex digits that CMake's file(SHA256)
// writes: the asset check at start compares files against the digests the build listed.
#pragma once

#include <string>
#include <string_view>

namespace eng {

class Sha256 {
public:
    static std::string hex(std::string_view bytes);
};

}  // namespace eng
