// The player's choice of language, kept between runs in a small file of the data folder (the game
// database has no column for it).
#pragma once

#include <optional>
#include <string>

#include "ui/Languages.h"

class LanguageSetting {
public:
    static constexpr const char* kFileName = "language.json";

    // The data folder's language file.
    static std::string DefaultPath();

    // The stored language, or none when the file is missing, unreadable or does not name a language
    // (the caller keeps its own value then; the fault is logged).
    static std::optional<Languages> Load(const std::string& path);

    // Writes {"language": "<name>"} to a temporary file beside `path` and renames it into place, so that an
    // interrupted write leaves the previous setting, never a damaged file. False (and logged) on failure.
    static bool Save(const std::string& path, Languages language);
};
