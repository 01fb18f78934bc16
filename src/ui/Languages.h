// The languages the game's texts are written in.
#pragma once

#include <array>
#include <optional>
#include <string_view>

enum class Languages { Persian = 0, English = 1 };

inline constexpr std::array<Languages, 2> kAllLanguages{Languages::Persian, Languages::English};

// The name as written in the text tables and the settings file ("Persian", "English").
constexpr std::string_view LanguageName(Languages language) {
    return language == Languages::Persian ? "Persian" : "English";
}

constexpr std::optional<Languages> ParseLanguage(std::string_view name) {
    for (Languages language : kAllLanguages) {
        if (LanguageName(language) == name)
            return language;
    }
    return std::nullopt;
}
