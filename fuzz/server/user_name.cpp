// The name rules on any bytes: an accepted name is valid UTF-8 of 1 to 24 characters, and its
// skeleton is plain ASCII no longer than the name.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "NameRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    static const dcserver::NameRules rules;
    auto verdict = rules.check(name);
    std::vector<char32_t> codePoints;
    bool utf8 = dcserver::decodeUtf8(name, codePoints);
    if (utf8 != (verdict != dcserver::NameVerdict::NotUtf8))
        std::abort();
    if (!utf8)
        return 0;
    std::string skeleton = dcserver::nameSkeleton(codePoints);
    if (skeleton.size() > codePoints.size())
        std::abort();
    for (char c : skeleton) {
        if (static_cast<unsigned char>(c) >= 0x80)
            std::abort();
    }
    if (verdict == dcserver::NameVerdict::Accepted &&
        (codePoints.empty() || codePoints.size() > dcserver::NameRules::kMaxCodePoints))
        std::abort();
    return 0;
}
