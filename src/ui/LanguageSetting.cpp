// Reading and atomically writing the language setting file.
#include "ui/LanguageSetting.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

std::string LanguageSetting::DefaultPath() {
    return eng::Paths::data(kFileName);
}

std::optional<Languages> LanguageSetting::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;  // never chosen yet
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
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
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"language", std::string(LanguageName(language))}}.dump() << '\n';
        out.flush();
        if (!out) {
            eng::Log::error("cannot write the language setting ", temporary);
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        eng::Log::error("cannot store the language setting ", path, ": ", ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}
