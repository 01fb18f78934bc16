// User name checks of the account server.
#include "NameRules.h"

#include <vector>

namespace dcserver {

namespace {

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x00A0 || (c >= 0x2000 && c <= 0x200D) || c == 0x202F ||
           c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF || c == 0x180E;
}

// Characters that draw nothing or look like nothing, so a name holding one hides something or looks
// blank: fillers, blank patterns, format and tag characters, variation selectors, private use. The
// zero-width non-joiner (U+200C) is not among them: Persian spells words with it.
bool isHidden(char32_t c) {
    struct Range {
        char32_t first, last;
    };
    static const Range ranges[] = {
        {0x00AD, 0x00AD},     // soft hyphen
        {0x034F, 0x034F},     // combining grapheme joiner
        {0x0600, 0x0605},     // Arabic number signs (format)
        {0x061C, 0x061C},     // Arabic letter mark
        {0x06DD, 0x06DD},     // Arabic end of ayah (format)
        {0x070F, 0x070F},     // Syriac abbreviation mark
        {0x0890, 0x0891},     // Arabic pound and piastre marks above (format)
        {0x08E2, 0x08E2},     // Arabic disputed end of ayah
        {0x115F, 0x1160},     // Hangul choseong and jungseong fillers
        {0x17B4, 0x17B5},     // Khmer inherent vowels (invisible)
        {0x180B, 0x180F},     // Mongolian variation selectors and vowel separator
        {0x200B, 0x200B},     // zero-width space
        {0x200D, 0x200F},     // zero-width joiner, left-to-right and right-to-left marks
        {0x2060, 0x206F},     // word joiner, invisible operators, deprecated format characters
        {0x2800, 0x2800},     // Braille pattern blank
        {0x3164, 0x3164},     // Hangul filler
        {0xE000, 0xF8FF},     // private use
        {0xFDD0, 0xFDEF},     // noncharacters
        {0xFE00, 0xFE0F},     // variation selectors
        {0xFEFF, 0xFEFF},     // zero-width no-break space (byte order mark)
        {0xFFA0, 0xFFA0},     // halfwidth Hangul filler
        {0xFFF0, 0xFFF8},     // unassigned specials
        {0x110BD, 0x110BD},   // Kaithi number sign
        {0x110CD, 0x110CD},   // Kaithi number sign above
        {0x13430, 0x1343F},   // Egyptian hieroglyph format controls
        {0x1BCA0, 0x1BCA3},   // shorthand format controls
        {0x1D173, 0x1D17A},   // musical symbol format controls
        {0xE0000, 0xE0FFF},   // tags and variation selectors supplement
        {0xF0000, 0x10FFFF},  // private use planes
    };
    for (const auto& range : ranges) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    return (c & 0xFFFE) == 0xFFFE;  // the last two code points of every plane are noncharacters
}

bool isForbidden(char32_t c) {
    if (isHidden(c))
        return true;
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

bool isCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || (c >= 0x06E7 && c <= 0x06E8) ||
           (c >= 0x06EA && c <= 0x06ED) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Characters that draw nothing: left out of a name's skeleton, so they cannot split a word.
bool isInvisible(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

// Letters of other scripts that look like Latin ones, capitals first.
char32_t latinLookalike(char32_t c) {
    struct Pair {
        char32_t from;
        char to;
    };
    static const Pair pairs[] = {
        // Cyrillic
        {0x0410, 'A'},
        {0x0412, 'B'},
        {0x0415, 'E'},
        {0x041A, 'K'},
        {0x041C, 'M'},
        {0x041D, 'H'},
        {0x041E, 'O'},
        {0x0420, 'P'},
        {0x0421, 'C'},
        {0x0422, 'T'},
        {0x0425, 'X'},
        {0x0405, 'S'},
        {0x0406, 'I'},
        {0x0408, 'J'},
        {0x0430, 'a'},
        {0x0435, 'e'},
        {0x043E, 'o'},
        {0x0440, 'p'},
        {0x0441, 'c'},
        {0x0443, 'y'},
        {0x0445, 'x'},
        {0x0455, 's'},
        {0x0456, 'i'},
        {0x0458, 'j'},
        {0x04BB, 'h'},
        {0x0501, 'd'},
        {0x051B, 'q'},
        {0x051D, 'w'},
        {0x043A, 'k'},
        {0x043C, 'm'},
        {0x0442, 't'},
        {0x043D, 'h'},
        {0x0432, 'b'},
        // Greek
        {0x0391, 'A'},
        {0x0392, 'B'},
        {0x0395, 'E'},
        {0x0396, 'Z'},
        {0x0397, 'H'},
        {0x0399, 'I'},
        {0x039A, 'K'},
        {0x039C, 'M'},
        {0x039D, 'N'},
        {0x039F, 'O'},
        {0x03A1, 'P'},
        {0x03A4, 'T'},
        {0x03A5, 'Y'},
        {0x03A7, 'X'},
        {0x03B1, 'a'},
        {0x03B9, 'i'},
        {0x03BA, 'k'},
        {0x03BD, 'v'},
        {0x03BF, 'o'},
        {0x03C1, 'p'},
        {0x03C4, 't'},
        {0x03C5, 'u'},
        {0x03C7, 'x'},
        // Latin look-alikes outside ASCII
        {0x0131, 'i'},
        {0x0261, 'g'},
        {0x026A, 'i'},
        {0x1D00, 'a'},
        {0x1D04, 'c'},
        {0x1D05, 'd'},
        {0x1D07, 'e'},
        {0x1D0B, 'k'},
        {0x1D0D, 'm'},
        {0x1D0F, 'o'},
        {0x1D1B, 't'},
        {0x1D1C, 'u'},
        {0x0274, 'n'},
        {0x0280, 'r'},
    };
    for (const auto& pair : pairs) {
        if (pair.from == c)
            return static_cast<char32_t>(pair.to);
    }
    return 0;
}

// The plain letter behind a styled or accented one ("ａ", "𝐚", "ⓐ", "á", "а" all give "a"), or 0.
char32_t plainLetter(char32_t c) {
    if (c < 0x80)
        return c;
    if (c >= 0xFF01 && c <= 0xFF5E)
        return c - 0xFF01 + 0x21;  // fullwidth forms
    if (c >= 0x1D400 && c <= 0x1D6A3) {
        char32_t at = (c - 0x1D400) % 52;  // mathematical letters: 13 styles of A-Z then a-z
        return at < 26 ? U'A' + at : U'a' + (at - 26);
    }
    if (c >= 0x1D7CE && c <= 0x1D7FF)
        return U'0' + (c - 0x1D7CE) % 10;
    if (c >= 0x24B6 && c <= 0x24CF)
        return U'A' + (c - 0x24B6);  // circled
    if (c >= 0x24D0 && c <= 0x24E9)
        return U'a' + (c - 0x24D0);
    if (c >= 0x249C && c <= 0x24B5)
        return U'a' + (c - 0x249C);  // parenthesised
    if (c >= 0x1F130 && c <= 0x1F149)
        return U'A' + (c - 0x1F130);  // squared
    if (c >= 0x1F150 && c <= 0x1F169)
        return U'A' + (c - 0x1F150);  // negative circled
    if (c >= 0x1F170 && c <= 0x1F189)
        return U'A' + (c - 0x1F170);  // negative squared
    if (c >= 0x1F1E6 && c <= 0x1F1FF)
        return U'A' + (c - 0x1F1E6);  // regional indicators
    if (c >= 0x00C0 && c <= 0x00FF) {
        static const char latin1[] = "AAAAAA*CEEEEIIIIDNOOOOO*OUUUUY**aaaaaa*ceeeeiiiidnooooo*ouuuuy*y";
        char plain = latin1[c - 0x00C0];
        return plain == '*' ? 0 : static_cast<char32_t>(plain);
    }
    return latinLookalike(c);
}

}  // namespace

// What the name looks like to a reader: styled, accented and foreign look-alike letters become plain
// ASCII, marks and invisible characters go; anything else becomes a space, which separates words.
std::string nameSkeleton(const std::vector<char32_t>& codePoints) {
    std::string skeleton;
    for (char32_t c : codePoints) {
        if (isCombiningMark(c) || isInvisible(c))
            continue;
        char32_t plain = plainLetter(c);
        skeleton.push_back(plain > 0 && plain < 0x80 ? static_cast<char>(plain) : ' ');
    }
    return skeleton;
}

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
    size_t marks = 0;
    for (char32_t c : codePoints) {
        if (isForbidden(c))
            return NameVerdict::Refused;
        allBlank = allBlank && (isBlank(c) || isInvisible(c) || isCombiningMark(c));
        marks = isCombiningMark(c) ? marks + 1 : 0;
        if (marks > kMaxMarksPerLetter)
            return NameVerdict::Refused;  // a letter buried under marks spills over its neighbours
    }
    if (allBlank || containsBlockedWord(nameSkeleton(codePoints)))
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
