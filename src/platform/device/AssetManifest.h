// The check at start that the files the build laid out under the asset folder are all there, against
// the list the build wrote beside them (asset-manifest.txt).
#pragma once

#include <string>
#include <vector>

namespace eng {

class AssetManifest {
public:
    static constexpr const char* kFileName = "asset-manifest.txt";

    // A top-level folder of the assets (art, fonts, sounds, ...) with files missing.
    struct MissingFolder {
        std::string folder;        // "art", or "" for files at the top of the asset folder
        int missing = 0;           // listed files not found
        int listed = 0;            // files the manifest lists for it
        std::string firstMissing;  // one of them, for the log
        bool whole() const { return missing == listed; }
    };

    struct Result {
        bool manifestFound = false;                 // false: the asset folder itself is missing or incomplete
        std::vector<MissingFolder> missingFolders;  // in the manifest's order
        bool complete() const { return manifestFound && missingFolders.empty(); }
        // Whether this top-level folder lost any file (a missing manifest counts as all missing).
        bool lacks(const std::string& folder) const;
    };

    // Reads the manifest in assetFolder and looks for every file it lists. Never throws; a manifest line
    // that would leave the folder ("..", an absolute path) counts as missing.
    static Result check(const std::string& assetFolder);
};

}  // namespace eng
