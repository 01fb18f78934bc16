// The colour parser on any text: parse and tryParse agree, parse throws only invalid_argument, and a
// colour that parses comes back the same from its own "#RRGGBBAA" text.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/core/Color.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::Color parsed;
    const bool ok = eng::Color::tryParse(text, parsed);
    try {
        const eng::Color thrown = eng::Color::parse(text);
        if (!ok || !(thrown == parsed)) {
            std::abort();
        }
    } catch (const std::invalid_argument&) {
        if (ok) {
            std::abort();
        }
    }
    if (ok) {
        for (float channel : {parsed.r, parsed.g, parsed.b, parsed.a}) {
            if (!(channel >= 0 && channel <= 1)) {
                std::abort();
            }
        }
        if (!(eng::Color::parse(parsed.toHex()) == parsed)) {
            std::abort();
        }
    }
    return 0;
}
