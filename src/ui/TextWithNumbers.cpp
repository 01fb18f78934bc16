// Localized texts with numbers in them.
#include "ui/TextWithNumbers.h"

#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"

// Builds label text in a fixed order: Fill puts the values into the pattern, then Compose shapes
// the finished sentence. Number makes digit strings that can serve as values.
std::string TextWithNumbers::Fill(std::string_view pattern, const std::vector<std::string>& values) {
    std::string text(pattern);
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string place = "{" + std::to_string(i) + "}";
        // Resumes after the inserted value, so a value "{0}" put into place {0} is not replaced
        // again without end.
        for (size_t at = text.find(place); at != std::string::npos;
             at = text.find(place, at + values[i].size())) {
            text.replace(at, place.size(), values[i]);
        }
    }
    return text;
}

std::string TextWithNumbers::Compose(TextType key, const std::vector<std::string>& values) {
    return PersianShaper::Shape(Fill(LanguageManager::Get().GetLanguageText(key).text, values));
}

std::string TextWithNumbers::Number(int value) {
    const std::string latin = std::to_string(value);
    if (LanguageManager::Get().GetCurrentLanguage() != Languages::Persian) {
        return latin;
    }
    std::string persian;
    for (char c : latin) {
        if (c >= '0' && c <= '9') {
            // U+06F0 + digit, in UTF-8: DB B0..DB B9.
            persian += static_cast<char>(0xDB);
            // For '7' this is 0xB0 + 7 = 0xB7, giving DB B7; a minus sign is copied unchanged
            // below.
            persian += static_cast<char>(0xB0 + (c - '0'));
        } else {
            persian += c;
        }
    }
    return persian;
}
