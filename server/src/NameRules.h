// Which user names the account server accepts: valid UTF-8, not blank, not too long, no control or
// direction-override characters, no letter under a pile of marks, and nothing from a small list of
// blocked words, however its letters are spelt (look-alikes of other scripts, fullwidth, styled).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dcserver {

enum class NameVerdict { Accepted, NotUtf8, Refused };

class NameRules {
public:
    static constexpr size_t kMaxCodePoints = 24;
    // Persian needs two on one letter (a shadda and a vowel); three leave room for other scripts.
    static constexpr size_t kMaxMarksPerLetter = 3;

    NameRules();
    explicit NameRules(std::vector<std::string> blockedWords);

    NameVerdict check(std::string_view name) const;

private:
    bool containsBlockedWord(std::string_view name) const;

    std::vector<std::string> blockedWords_;  // lower-case ASCII letters
};

// The name as plain ASCII letters and spaces, for matching blocked words whatever letters spell them.
std::string nameSkeleton(const std::vector<char32_t>& codePoints);

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF); false otherwise.
bool decodeUtf8(std::string_view text, std::vector<char32_t>& codePoints);

}  // namespace dcserver
