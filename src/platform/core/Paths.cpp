// Asset and data folder look-up through SDL, so the same code finds them on Android.
#include "platform/core/Paths.h"

#include <SDL.h>

#include <filesystem>

#include "platform/core/Log.h"

namespace eng {
namespace {

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string& dataOverride() {
    static std::string folder;
    return folder;
}

std::string& assetOverride() {
    static std::string folder;
    return folder;
}

std::string& folderError() {
    static std::string error;
    return error;
}

}  // namespace

const std::string& Paths::dataFolderError() {
    return folderError();
}

const std::string& Paths::dataFolder() {
    std::string& folder = dataOverride();
    if (folder.empty()) {
        char* pref = SDL_GetPrefPath("", "dots-and-castles");
        if (pref) {
            folder = pref;
            SDL_free(pref);
        } else {
            folderError() = SDL_GetError();
            Log::error("no data folder: ", folderError(), "; using the working folder");
            folder = "./";
        }
    }
    return folder;
}

void Paths::setDataFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    dataOverride() = withSlash(folder);
}

const std::string& Paths::assetFolder() {
    std::string& folder = assetOverride();
    // On Android the assets are inside the package, where SDL_RWFromFile finds them by their relative
    // paths: the folder stays the empty prefix.
#ifndef __ANDROID__
    if (folder.empty()) {
        char* base = SDL_GetBasePath();
        std::string beside = base ? std::string(base) + "assets/" : std::string();
        if (base) {
            SDL_free(base);
        }
        std::error_code ec;
        folder =
            (!beside.empty() && std::filesystem::is_directory(beside, ec)) ? beside : withSlash(DC_ASSET_DIR);
    }
#endif
    return folder;
}

void Paths::setAssetFolder(const std::string& folder) {
    assetOverride() = withSlash(folder);
}

std::string Paths::asset(const std::string& relative) {
    return assetFolder() + relative;
}

std::string Paths::data(const std::string& relative) {
    return dataFolder() + relative;
}

}  // namespace eng
