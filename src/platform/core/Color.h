// RGBA colours with float channels in 0..1, and the "#RRGGBB" / "#RRGGBBAA" text form.
#pragma once

#include <string>
#include <string_view>

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}

    // Parses "#RRGGBBAA" or "#RRGGBB" (alpha 1). Throws std::invalid_argument naming the text otherwise.
    static Color parse(std::string_view text);
    // Like parse, but returns false instead of throwing.
    static bool tryParse(std::string_view text, Color& out);
    static Color fromBytes(int r, int g, int b, int a = 255);
    // Hue, saturation and value in 0..1.
    static Color fromHSV(float h, float s, float v, float a = 1);

    std::string toHex() const;  // "#RRGGBBAA"
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color lerp(const Color& from, const Color& to, float t);

    bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace eng
