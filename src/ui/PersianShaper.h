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
    // keeps its own order. Never fails: malformed UTF-8 in a Persian line is shown as U+FFFD.
    // Shaping happens once, on the way into a label. A line that already holds presentation forms is shaped
    // text (the text tables, the database and typed names hold plain letters in logical order): it comes
    // back unchanged, so a second pass can never turn it around again, and the slip is logged and counted.
    static std::string Shape(std::string_view text);

    // True when `text` (logical order) holds a Persian letter: shaped, it reads right to left, what is typed
    // next appears at its left end, and a wrapped line starts with the words at its right end.
    static bool ReadsRightToLeft(std::string_view text);

    // True when some line of `text` holds presentation forms, i.e. it is shaped for display already.
    static bool IsShaped(std::string_view text);
    // How many lines were handed to Shape already shaped, since the start of the run (or the last reset).
    // Each one is a caller that shapes twice; the game's tests expect none.
    static size_t ShapedAgainCount();
    static void ResetShapedAgainCount();

    // A letter or mark of the Arabic script as Persian writes it: U+0600..U+06FF and both presentation form
    // blocks (U+FB50..U+FDFF, U+FE70..U+FEFF), without the digits and number signs, which read left to right.
    static bool IsPersian(char32_t c);

private:
    static std::u32string ShapeLine(const std::u32string& line);
    static bool HoldsPresentationForms(const std::u32string& line);
    static inline size_t shapedAgain_ = 0;
};
