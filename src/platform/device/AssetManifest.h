// The check at start that the files the build laid out under the asset folder are all there and
// unchanged, against the list the build wrote beside them (asset-manifest.txt).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AssetManifest {
public:
    static constexpr const char* kFileName = "asset-manifest.txt";

    // One line of the list: "path", or "path<TAB>size<TAB>sha256" for a file whose bytes are checked.
    // The fonts carry no digest: the installed game links Debian's copies, which its updates change.
    struct Entry {
        std::string path;                   // relative to the asset folder, '/' between folders
        std::optional<std::uint64_t> size;  // bytes; set together with digest
        std::string digest;                 // 64 lower-case hex digits, or empty
        bool operator==(const Entry&) const = default;
    };

    // A top-level folder of the assets (art, fonts, sounds, ...) with files missing or damaged.
    struct MissingFolder {
        std::string folder;  // "art", or "" for files at the top of the asset folder
        int missing = 0;     // listed files not found or not as listed
        int damaged = 0;     // of these, files there whose size or digest differs (or whose line is broken)
        int listed = 0;      // files the manifest lists for it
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

    // One line without its line end; nothing for an empty line. A line whose size or digest cannot be
    // read keeps its path with size and digest unset and `broken` true: that file is counted damaged.
    static std::optional<Entry> ParseLine(std::string_view line, bool& broken);
    // The line ParseLine reads back into `entry`.
    static std::string FormatLine(const Entry& entry);

    // Reads the manifest in assetFolder and looks for every file it lists, comparing the size and
    // digest where the line gives them. Never throws; a line that would leave the folder ("..", an
    // absolute path) counts as missing.
    static Result check(const std::string& assetFolder);
    // check() on the text of a manifest already read; `assetFolder` ends with '/' or is empty.
    static Result checkList(std::string_view list, const std::string& assetFolder);
};

}  // namespace eng
