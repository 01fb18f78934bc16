// The operating system's random source through getentropy(3) (Linux, Android, and the browser's
// crypto.getRandomValues under emscripten).
#include "platform/core/SecureRandom.h"

#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace eng {

namespace {
// getentropy gives at most 256 bytes a call.
constexpr size_t kMaxChunk = 256;

void fill(unsigned char* data, size_t count) {
    for (size_t done = 0; done < count; done += kMaxChunk) {
        const size_t chunk = count - done < kMaxChunk ? count - done : kMaxChunk;
        if (getentropy(data + done, chunk) != 0) {
            throw std::runtime_error("the operating system's random source failed");
        }
    }
}
}  // namespace

std::string SecureRandom::hex(size_t count) {
    std::vector<unsigned char> bytes(count);
    fill(bytes.data(), count);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High half first: the byte 0xAF becomes "af".
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xF]);
    }
    return out;
}

std::string SecureRandom::digits(size_t count) {
    std::string out;
    while (out.size() < count) {
        unsigned char b = 0;
        fill(&b, 1);
        // Bytes 250 to 255 are dropped and drawn again; kept, they would favour 0 to 5.
        if (b < 250)
            out.push_back(static_cast<char>('0' + b % 10));  // 250 = 25 * 10 keeps digits uniform
    }
    return out;
}

}  // namespace eng
