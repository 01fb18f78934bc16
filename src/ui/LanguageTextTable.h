// Reads the text tables (assets/lang/<Language>.json, one file per language) into text packages.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/LanguageTextPackage.h"

// A table that cannot be read, is not valid JSON, or holds an entry of the wrong shape or an unknown key.
class LanguageTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LanguageTextTable {
public:
    // Loads the table of every language from `folder`, one package per key in the order of the key
    // values; a key that a table leaves out simply has no text in that language (see MissingTexts).
    // Throws LanguageTableError naming the file and the entry at fault.
    static std::vector<LanguageTextPackage> Load(const std::string& folder);

    // Parses the JSON text of one language's table (`source` names it in error messages) and adds its
    // texts to `packages`.
    static void Parse(std::string_view json, std::string_view source,
                      std::vector<LanguageTextPackage>& packages);

    // "Key in Language" for every key of the game that has no text in some language; empty when complete.
    static std::vector<std::string> MissingTexts(const std::vector<LanguageTextPackage>& packages);

    // What keeps the tables in `folder` from giving every key a text in every language (a table that
    // cannot be read or parsed, a key without its text), or nothing when they are complete. Never throws.
    static std::optional<std::string> Fault(const std::string& folder);

    static std::string FileOf(const std::string& folder, Languages language);
};
