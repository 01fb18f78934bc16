// UTF-8 decoding with replacement of malformed input, and encoding.
#include "ui/Utf8.h"

namespace {

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong two-byte forms of values
    // below 0x80. Like the continuation bytes 0x80 to 0xBF, they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The allowed range of the second byte depends on the lead byte; this excludes overlong forms,
// surrogates and values above U+10FFFF in one place.
bool secondByteFits(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0:
            return second >= 0xA0 && second <= 0xBF;
        case 0xED:
            return second >= 0x80 && second <= 0x9F;
        case 0xF0:
            return second >= 0x90 && second <= 0xBF;
        case 0xF4:
            return second >= 0x80 && second <= 0x8F;
        default:
            return second >= 0x80 && second <= 0xBF;
    }
}

bool isContinuation(unsigned char b) {
    return b >= 0x80 && b <= 0xBF;
}

}  // namespace

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // Each pass consumes at least one byte and adds one code point, so the result never outgrows
    // this reservation.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = sequenceLength(lead);
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (length == 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps only the payload bits of the lead byte: the mask is 0x1F for length 2, 0x0F for 3
        // and 0x07 for 4.
        char32_t value = lead & (0xFF >> (length + 1));
        size_t used = 1;
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            if (i + used >= text.size()) {
                valid = false;
                break;
            }
            const auto b = static_cast<unsigned char>(text[i + used]);
            if (k == 1 ? !secondByteFits(lead, b) : !isContinuation(b)) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits. For E2 82 AC the value goes from 0x2 to 0x82
            // and then to 0x20AC.
            value = (value << 6) | (b & 0x3F);
            ++used;
        }
        out.push_back(valid ? value : kReplacement);
        // After a failure `used` counts only the accepted bytes, so the offending byte is read
        // again as a possible lead. E2 82 41 gives one U+FFFD and then 'A'; skipping the full
        // length would swallow the 'A'.
        i += used;
    }
    return out;
}

void Utf8::Append(std::string& out, char32_t c) {
    // Replaced before the length is chosen, so the substitute takes the three-byte branch below.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // The high bits go into the lead byte and the low six into the continuation: U+00E9
        // becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::Encode(std::u32string_view text) {
    std::string out;
    // Two bytes per code point is only a starting size; the string grows when longer sequences
    // need more.
    out.reserve(text.size() * 2);
    for (char32_t c : text)
        Append(out, c);
    return out;
}
