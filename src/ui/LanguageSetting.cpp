// Reading and atomically writing the language setting file.
#include "ui/LanguageSetting.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Files.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

// Keeps the chosen language as a name in a small JSON file. Save writes the name that Load later
// turns back into a value through ParseLanguage. Both report a failure through their return value,
// so a caller can carry on with the language it has.
std::string LanguageSetting::DefaultPath() {
    return eng::Paths::data(kFileName);
}

std::optional<Languages> LanguageSetting::Load(const std::string& path) {
    const std::optional<std::string> text = eng::Files::read(path, /*logMissing=*/false);
    if (!text)
        return std::nullopt;  // never chosen yet
    // With exceptions off, malformed text gives a discarded value, which is not an object, so it
    // ends at the same warning as a wrong type or an unknown name.
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (root.is_object()) {
        const auto name = root.find("language");
        if (name != root.end() && name->is_string()) {
            if (auto language = ParseLanguage(name->get<std::string>()))
                return language;
        }
    }
    eng::Log::warning("language setting ", path, " names no language; keeping the default");
    return std::nullopt;
}

bool LanguageSetting::Save(const std::string& path, Languages language) {
    const std::string temporary = path + ".tmp";
    const std::string content =
        nlohmann::json{{"language", std::string(LanguageName(language))}}.dump() + '\n';
    if (!eng::Files::write(temporary, content)) {
        eng::Log::error("cannot write the language setting ", temporary);
        // A failed write can leave part of the file behind, so the temporary is removed here as
        // well.
        eng::Files::remove(temporary);
        return false;
    }
    if (const std::error_code ec = eng::Files::rename(temporary, path)) {
        eng::Log::error("cannot store the language setting ", path, ": ", ec.message());
        eng::Files::remove(temporary);
        return false;
    }
    return true;
}
