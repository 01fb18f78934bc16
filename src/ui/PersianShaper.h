// The Persian text shaper: turns text in logical order into the display form that a label drawing glyphs
// left to right, without joining letters, needs (contextual letter forms, right-to-left order).
#pragma once

#include <string>
#include <string_view>

class PersianShaper {
public:
    // Shapes `text` (UTF-8, logical order) line by line; the shaped lines are joined with "\n" (a "\r"
    // before a line break stays at the end of its line). A line without a Persian letter comes back byte
    // for byte. In a Persian line the letters take their isolated, initial, medial or final forms (lam and
    // alef become one ligature), the line reads right to left, and every run of Latin letters and digits
    // keeps its own order. Shaping is for display only: the result is not meant to be shaped again.
    // Never fails: malformed UTF-8 in a Persian line is shown as U+FFFD.
    static std::string Shape(std::string_view text);

    // A letter or mark of the Arabic script as Persian writes it: U+0600..U+06FF and both presentation form
    // blocks (U+FB50..U+FDFF, U+FE70..U+FEFF), without the digits and number signs, which read left to right.
    static bool IsPersian(char32_t c);

private:
    static std::u32string ShapeLine(const std::u32string& line);
};
