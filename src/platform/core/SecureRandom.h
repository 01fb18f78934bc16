// Unpredictable bytes from the operating system's random source, for secrets such as the account
// token (never eng::Random, which is seeded and repeatable on purpose).
#pragma once

#include <string>

namespace eng {

class SecureRandom {
public:
    // `count` random bytes as lower-case hexadecimal (2 * count characters). Throws std::runtime_error
    // when the operating system gives none.
    static std::string hex(size_t count);
    // `count` random decimal digits, each uniform.
    static std::string digits(size_t count);
};

}  // namespace eng
