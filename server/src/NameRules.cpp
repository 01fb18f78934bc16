// User name checks of the account server.
#include "NameRules.h"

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

// Letters only, lower-cased, so that "A d-m_i.n" is caught as well as "admin".
bool NameRules::containsBlockedWord(std::string_view name) const {
    std::string letters;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z')
            letters.push_back(static_cast<char>(c - 'A' + 'a'));
        if (c >= 'a' && c <= 'z')
            letters.push_back(c);
    }
    for (const auto& word : blockedWords_) {
        if (!word.empty() && letters.find(word) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace dcserver
