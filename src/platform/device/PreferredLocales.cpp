// The system's preferred languages through SDL.
#include "platform/device/PreferredLocales.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

// Answers with the override if one is set, otherwise asks SDL anew on each call; both public
// methods share one static optional, in which an empty list still counts as an override.
std::optional<std::vector<std::string>>& override_() {
    static std::optional<std::vector<std::string>> value;
    return value;
}

std::string lower(const char* text) {
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

std::vector<std::string> PreferredLocales::languages() {
    if (override_()) {
        return *override_();
    }
    std::vector<std::string> result;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return result;
    }
    // The array ends at an entry with a null language. Countries are dropped, so en_US and en_GB
    // give "en" twice.
    for (const SDL_Locale* l = locales; l->language != nullptr; ++l) {
        result.push_back(lower(l->language));
    }
    SDL_free(locales);
    return result;
}

void PreferredLocales::setOverride(std::optional<std::vector<std::string>> languages) {
    override_() = std::move(languages);
}

}  // namespace eng
