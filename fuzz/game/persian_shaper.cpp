// The Persian shaper on any bytes: it never fails, its output is valid UTF-8, and a line without a
// Persian letter comes back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/PersianShaper.h"
#include "ui/Utf8.h"

namespace {

// Shapes the input and picks the check by whether it holds a Persian letter: without one the
// output must equal the input, and with one valid input must give valid output. An abort is how a
// broken rule reaches the fuzzer.
bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xD8 >> 5 is 6, so two bytes. A stray continuation byte
        // such as 0x80 matches no pattern and gets 0.
        const std::size_t length = c < 0x80           ? 1
                                   : (c >> 5) == 0x6  ? 2
                                   : (c >> 4) == 0xE  ? 3
                                   : (c >> 3) == 0x1E ? 4
                                                      : 0;
        // Length 0 has to end here, or i would never advance; the second test keeps text[i + k]
        // inside the view.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

bool hasPersian(std::string_view text) {
    for (char32_t c : Utf8::Decode(text)) {
        if (PersianShaper::IsPersian(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string shaped = PersianShaper::Shape(text);
    if (!hasPersian(text)) {
        if (shaped != text) {
            std::abort();
        }
    } else if (validUtf8(text) && !validUtf8(shaped)) {
        std::abort();
    }
    return 0;
}
