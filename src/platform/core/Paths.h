// Where the game's files live: the read-only assets beside the program and the player's data folder.
#pragma once

#include <string>

namespace eng {

class Paths {
public:
    // The player's data folder, ending in '/': SDL_GetPrefPath("", "dots-and-castles") unless overridden.
    static const std::string& dataFolder();
    // Why the player's data folder could not be made (SDL's words, naming the folder); empty when it
    // was. dataFolder() then falls back to the working folder, which the game must not save into.
    static const std::string& dataFolderError();
    // Tests point the data folder at a temporary directory (created if missing).
    static void setDataFolder(const std::string& folder);
    // The assets folder, ending in '/': "assets" beside the program when present, else the installed
    // tree's share folder relative to the program (DC_INSTALLED_ASSET_DIR), else the build's.
    static const std::string& assetFolder();
    static void setAssetFolder(const std::string& folder);
    // assetFolder() + relative.
    static std::string asset(const std::string& relative);
    // dataFolder() + relative.
    static std::string data(const std::string& relative);
};

}  // namespace eng
