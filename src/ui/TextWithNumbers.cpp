// Localized texts with numbers in them.
#include "ui/TextWithNumbers.h"

#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"

std::string TextWithNumbers::Fill(std::string_view pattern, const std::vector<std::string>& values) {
    std::string text(pattern);
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string place = "{" + std::to_string(i) + "}";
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
