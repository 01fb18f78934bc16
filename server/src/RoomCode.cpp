// Room codes from OpenSSL's generator, without bias: bytes past the last whole multiple of the
// alphabet are thrown away.
#include "RoomCode.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace dcserver {

namespace {

// Draws room codes and random bits from OpenSSL and brings typed codes to the form in which they
// were made. Both generators go through fill, which throws rather than hand out bytes that were
// not filled.
void fill(unsigned char* bytes, int count) {
    if (RAND_bytes(bytes, count) != 1)
        throw std::runtime_error("the cryptographic generator failed");
}

}  // namespace

std::string newRoomCode() {
    // With 31 characters, 256 % 31 is 8 and the limit 248, so each character has 8 byte values;
    // bytes 248 to 255 would favour the first 8.
    const unsigned limit = 256 - 256 % kRoomCodeAlphabet.size();
    std::string code;
    while (code.size() < kRoomCodeLength) {
        unsigned char bytes[16];
        fill(bytes, sizeof(bytes));
        for (unsigned char b : bytes) {
            if (b < limit && code.size() < kRoomCodeLength)
                code += kRoomCodeAlphabet[b % kRoomCodeAlphabet.size()];
        }
    }
    return code;
}

std::optional<std::string> normaliseRoomCode(std::string_view typed) {
    if (typed.size() > 32)
        return std::nullopt;
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-')
            continue;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        // "ab3-k7m" becomes "AB3K7M", but a typed 0 or O is refused, not corrected.
        if (kRoomCodeAlphabet.find(c) == std::string_view::npos)
            return std::nullopt;
        code += c;
    }
    if (code.size() != kRoomCodeLength)
        return std::nullopt;
    return code;
}

uint32_t secureRandomBits() {
    unsigned char bytes[4];
    fill(bytes, sizeof(bytes));
    // Each byte is widened first, so the shift by 24 cannot overflow a signed int.
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

}  // namespace dcserver
