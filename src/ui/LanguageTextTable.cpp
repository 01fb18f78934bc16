// Text tables as JSON: {"language": "Persian", "texts": {"<key>": {"text": ..., "font": ..., "size": ...}}}.
#include "ui/LanguageTextTable.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Files.h"

namespace {

using nlohmann::json;

// Through the engine's file access: the tables are assets, inside the package on Android.
std::string readFile(const std::string& path) {
    std::optional<std::string> content = eng::Files::read(path);
    if (!content)
        throw LanguageTableError("cannot read the text table " + path);
    // Dereferencing the optional gives an lvalue, so without the move the whole table would be
    // copied into the return value.
    return std::move(*content);
}

// Finds the key's package by a linear search, or appends an empty one. The reference points into
// the vector and holds only until the next append, so Parse finishes with one key's package before
// asking for the next.
LanguageTextPackage& packageOf(std::vector<LanguageTextPackage>& packages, TextType key) {
    auto it = std::find_if(packages.begin(), packages.end(),
                           [key](const LanguageTextPackage& p) { return p.textType == key; });
    if (it != packages.end())
        return *it;
    packages.push_back({key, {}});
    return packages.back();
}

// Turns one entry into a LanguageText or throws; `where` carries the file and key into the
// message. Each field's type is tested before get<>(), which would otherwise throw the JSON
// library's own exception instead of LanguageTableError.
LanguageText parseEntry(const json& entry, Languages language, const std::string& where) {
    if (!entry.is_object())
        throw LanguageTableError(where + ": an entry must be an object with text, font and size");
    const auto text = entry.find("text");
    const auto font = entry.find("font");
    const auto size = entry.find("size");
    // An empty text is refused, so a key cannot count as present with nothing to show. A text not
    // yet written has to be left out of the table, and MissingTexts then lists it.
    if (text == entry.end() || !text->is_string() || text->get<std::string>().empty())
        throw LanguageTableError(where + ": \"text\" must be a non-empty string");
    if (font == entry.end() || !font->is_string() || font->get<std::string>().empty())
        throw LanguageTableError(where + ": \"font\" must name a font");
    // JSON integers and fractions are distinct types here: 24 passes, while 24.0, "24" and 0 are
    // refused.
    if (size == entry.end() || !size->is_number_integer() || size->get<int>() <= 0)
        throw LanguageTableError(where + ": \"size\" must be a positive whole number");
    return {language, text->get<std::string>(), size->get<int>(), font->get<std::string>()};
}

}  // namespace

std::string LanguageTextTable::FileOf(const std::string& folder, Languages language) {
    // Both "lang" and "lang/" give "lang/Persian.json"; an empty folder gives the relative
    // "Persian.json", not a path at the root.
    const std::string separator = !folder.empty() && folder.back() != '/' ? "/" : "";
    return folder + separator + std::string(LanguageName(language)) + ".json";
}

void LanguageTextTable::Parse(std::string_view text, std::string_view source,
                              std::vector<LanguageTextPackage>& packages) {
    const std::string file(source);
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw LanguageTableError(file + ": not valid JSON (" + e.what() + ")");
    }
    const auto languageName = root.find("language");
    // find() on a value that is not an object returns end(), so a root such as [] also ends in
    // this error.
    if (!root.is_object() || languageName == root.end() || !languageName->is_string())
        throw LanguageTableError(file + ": \"language\" must name the table's language");
    // The language comes from the table's content, not from its file name.
    const auto language = ParseLanguage(languageName->get<std::string>());
    if (!language)
        throw LanguageTableError(file + ": unknown language \"" + languageName->get<std::string>() + "\"");
    const auto texts = root.find("texts");
    if (texts == root.end() || !texts->is_object())
        throw LanguageTableError(file + ": \"texts\" must map keys to entries");

    for (const auto& [name, entry] : texts->items()) {
        const auto key = ParseTextType(name);
        const std::string where = file + ", " + name;
        if (!key)
            throw LanguageTableError(where + ": not a text key of the game");
        LanguageTextPackage& package = packageOf(packages, *key);
        // A parsed JSON object holds one entry per name, so a repeat means that an earlier table
        // had the same language. If English.json declared "Persian", the first key it shares with
        // Persian.json would stop the load here.
        const bool twice = std::any_of(package.languageTexts.begin(), package.languageTexts.end(),
                                       [&](const LanguageText& t) { return t.language == *language; });
        if (twice)
            throw LanguageTableError(where + ": the key has a text in this language already");
        package.languageTexts.push_back(parseEntry(entry, *language, where));
    }
}

std::vector<LanguageTextPackage> LanguageTextTable::Load(const std::string& folder) {
    std::vector<LanguageTextPackage> packages;
    for (Languages language : kAllLanguages) {
        // Every table adds to the same packages, which is how one key collects its texts in both
        // languages. A throw from any table discards the whole list, so the caller never gets half
        // of it.
        const std::string path = FileOf(folder, language);
        Parse(readFile(path), path, packages);
    }
    // Packages were appended in the order the tables' keys were walked. Each key has a single
    // package, so no two compare equal and the result is fully determined.
    std::sort(packages.begin(), packages.end(),
              [](const LanguageTextPackage& a, const LanguageTextPackage& b) {
                  return static_cast<int>(a.textType) < static_cast<int>(b.textType);
              });
    return packages;
}

std::vector<std::string> LanguageTextTable::MissingTexts(const std::vector<LanguageTextPackage>& packages) {
    std::vector<std::string> missing;
    for (TextType key : AllTextTypes()) {
        auto package = std::find_if(packages.begin(), packages.end(),
                                    [key](const LanguageTextPackage& p) { return p.textType == key; });
        for (Languages language : kAllLanguages) {
            // The test against end() has to come first: a key that no table mentions has no
            // package to look into, and is listed once per language.
            const bool found =
                package != packages.end() &&
                std::any_of(package->languageTexts.begin(), package->languageTexts.end(),
                            [language](const LanguageText& t) { return t.language == language; });
            if (!found)
                missing.push_back(std::string(TextTypeName(key)) + " in " +
                                  std::string(LanguageName(language)));
        }
    }
    return missing;
}

std::optional<std::string> LanguageTextTable::Fault(const std::string& folder) {
    try {
        const std::vector<std::string> missing = MissingTexts(Load(folder));
        if (missing.empty())
            return std::nullopt;
        // Names the first gap and counts the others: three missing texts end in "(and 2 more)", a
        // single one has no suffix.
        return "no text for " + missing.front() +
               (missing.size() > 1 ? " (and " + std::to_string(missing.size() - 1) + " more)" : "");
    } catch (const LanguageTableError& error) {
        return std::string(error.what());
    }
}
