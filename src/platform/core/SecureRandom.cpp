// The operating system's random source through getrandom(2) (Linux, Android).
#include "platform/core/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace eng {

namespace {
// Turns bytes from getrandom into text. Both public functions draw through this helper, which
// returns only once the buffer is full and throws otherwise, so no caller sees partly filled
// bytes.
void fill(unsigned char* data, size_t count) {
    size_t done = 0;
    while (done < count) {
        // One call may deliver fewer bytes than asked, so the loop continues behind those already
        // written.
        ssize_t n = getrandom(data + done, count - done, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("the operating system's random source failed");
        }
        done += static_cast<size_t>(n);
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
