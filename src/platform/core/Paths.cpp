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
        folder = withSlash(DC_ASSET_DIR);
        char* base = SDL_GetBasePath();
        if (base) {
            // An installed program finds its assets by their place relative to it, so the installed
            // tree can move as a whole (a package, a --prefix of the player's choice).
            for (const char* relative : {"assets/", DC_INSTALLED_ASSET_DIR}) {
                std::string candidate = std::string(base) + relative;
                std::error_code ec;
                if (std::filesystem::is_directory(candidate, ec)) {
                    folder = withSlash(candidate);
                    break;
                }
            }
            SDL_free(base);
        }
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
