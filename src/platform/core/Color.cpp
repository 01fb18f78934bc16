// Colour parsing and conversions.
#include "platform/core/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace eng {
namespace {

// Converts colours between hexadecimal text, bytes, hue-saturation-value and float channels, with
// no shared state. parse() is tryParse() with an exception for bad text, and both go through
// hexDigit(), where -1 marks a wrong character, and fromBytes(). toHex() goes the other way and
// writes the alpha digits even for an opaque colour.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool Color::tryParse(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    int bytes[4] = {0, 0, 0, 255};
    // Each step reads one pair of digits after the '#'. In "#FF8000" i takes 0, 2 and 4 and fills
    // bytes 0 to 2 with 255, 128 and 0, leaving alpha at its preset 255.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = hexDigit(text[i + 1]);
        int lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        bytes[i / 2] = hi * 16 + lo;
    }
    // out is written only once all digits are known to be good, so a failed parse leaves it as it
    // was.
    out = fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

Color Color::parse(std::string_view text) {
    Color c;
    if (!tryParse(text, c)) {
        throw std::invalid_argument("colour \"" + std::string(text) +
                                    "\" is not of the form #RRGGBB or #RRGGBBAA (hexadecimal digits)");
    }
    return c;
}

Color Color::fromBytes(int r, int g, int b, int a) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

Color Color::fromHSV(float h, float s, float v, float a) {
    // Hue is a circle, so whole turns drop out: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    h = h - std::floor(h);
    float scaled = h * 6.f;
    // A tiny negative hue can round up to exactly 1 above, which makes 6 here; the remainder takes
    // it back to sector 0.
    int sector = static_cast<int>(scaled) % 6;
    float f = scaled - std::floor(scaled);
    float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    // Hue 0.5 at full saturation and value gives sector 3 with f = 0, so p = 0 and q = 1: cyan.
    switch (sector) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

std::string Color::toHex() const {
    // Clamping first keeps each channel to two digits, which the ten-character buffer relies on:
    // '#', eight digits and the closing zero.
    auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

// t is not clamped, so values outside 0..1 run past the end colours.
Color Color::lerp(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

}  // namespace eng
