// A localized text with values put into its places "{0}", "{1}", ... before it is shaped, so that a Persian
// sentence with numbers in it is shaped exactly once, as a whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/TextType.h"

class TextWithNumbers {
public:
    // The key's text in the current language, values put in, ready for a label. Throws std::out_of_range
    // when the language has no text for the key.
    static std::string Compose(TextType key, const std::vector<std::string>& values);
    // Puts values[i] into every "{i}" of the pattern (logical order); a place without a value stays.
    static std::string Fill(std::string_view pattern, const std::vector<std::string>& values);
    // A whole number written in the current language's digits (Persian: U+06F0..U+06F9).
    static std::string Number(int value);
};
