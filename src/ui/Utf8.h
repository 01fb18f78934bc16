// UTF-8 to code points and back for the text code of the game (the shaper, label texts).
#pragma once

#include <string>
#include <string_view>

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // Every malformed sequence (stray continuation byte, truncated or overlong sequence, surrogate, value
    // above U+10FFFF) becomes one U+FFFD per maximal invalid part, so that no input can make a caller fail.
    static std::u32string Decode(std::string_view text);

    // Code points that UTF-8 cannot hold (surrogates, above U+10FFFF) are written as U+FFFD.
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& out, char32_t c);
};
