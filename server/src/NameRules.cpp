// User name checks of the account server.
#include "NameRules.h"

#include <vector>
namespace dcserver {

namespace {

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x00A0 || (c >= 0x2000 && c <= 0x200D) || c == 0x202F ||
           c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF || c == 0x180E;
}

bool isForbidden(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;  // control characters
    if (c >= 0x202A && c <= 0x202E)
        return true;  // direction embeddings and overrides
    if (c >= 0x2066 && c <= 0x2069)
        return true;  // direction isolates
    if (c == 0x2028 || c == 0x2029)
        return true;  // line and paragraph separators
    if ((c >= 0xFFF9 && c <= 0xFFFB) || c == 0xFFFE || c == 0xFFFF)
        return true;
    return false;
}

}  // namespace

bool decodeUtf8(std::string_view text, std::vector<char32_t>& codePoints) {
    codePoints.clear();
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        char32_t min;
        if (byte < 0x80) {
            codePoints.push_back(byte);
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            extra = 1, cp = byte & 0x1F, min = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2, cp = byte & 0x0F, min = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3, cp = byte & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        codePoints.push_back(cp);
        i += extra + 1;
    }
    return true;
}

NameRules::NameRules()
    : NameRules({"admin", "moderator", "palendra", "fuck", "shit", "bitch", "bastard", "asshole", "dick",
                 "pussy", "whore", "slut"}) {}

NameRules::NameRules(std::vector<std::string> blockedWords) : blockedWords_(std::move(blockedWords)) {}

NameVerdict NameRules::check(std::string_view name) const {
    std::vector<char32_t> codePoints;
    if (!decodeUtf8(name, codePoints))
        return NameVerdict::NotUtf8;
    if (codePoints.empty() || codePoints.size() > kMaxCodePoints)
        return NameVerdict::Refused;
    bool allBlank = true;
    for (char32_t c : codePoints) {
        if (isForbidden(c))
            return NameVerdict::Refused;
        allBlank = allBlank && isBlank(c);
    }
    if (allBlank || containsBlockedWord(name))
        return NameVerdict::Refused;
    return NameVerdict::Accepted;
}

// A name is refused when one of its words is a blocked word: words are runs of ASCII letters, split
// also where a capital follows a small letter ("TheAdmin"), compared without regard to case; letters
// spelt out one by one ("s.h.i.t", "A d-m_i.n") are searched for one. A blocked word inside a longer word
// ("Padmini", "Dickens") is no reason to refuse a name.
bool NameRules::containsBlockedWord(std::string_view name) const {
    std::vector<std::string> words(1);
    char previous = 0;
    for (char c : name) {
        const bool upper = c >= 'A' && c <= 'Z';
        const bool lower = c >= 'a' && c <= 'z';
        if (!upper && !lower) {
            if (!words.back().empty())
                words.emplace_back();
        } else {
            if (upper && previous >= 'a' && previous <= 'z' && !words.back().empty())
                words.emplace_back();
            words.back().push_back(static_cast<char>(upper ? c - 'A' + 'a' : c));
        }
        previous = c;
    }
    // Letters spelt out one by one are looked through for a blocked word; real words must be one.
    std::vector<std::string> spelt(1);
    bool found = false;
    auto blocked = [this](const std::string& text, bool inside) {
        for (const auto& word : blockedWords_) {
            if (!word.empty() && (inside ? text.find(word) != std::string::npos : text == word))
                return true;
        }
        return false;
    };
    for (const auto& word : words) {
        if (word.size() == 1) {
            spelt.back() += word;
            continue;
        }
        spelt.emplace_back();
        found = found || blocked(word, false);
    }
    for (const auto& run : spelt) {
        found = found || blocked(run, true);
    }
    return found;
}

}  // namespace dcserver
