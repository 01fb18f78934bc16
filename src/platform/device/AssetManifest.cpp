// Checking the asset folder against the build's list of its files.
#include "platform/device/AssetManifest.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "platform/core/Files.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Reads the list of files, one relative path per line, and reports which top-level folders have
// files missing. check() tallies listed and missing files per folder and returns just the
// incomplete folders; lacks() then answers for one folder from that result. This helper keeps
// listed paths within the asset folder.
bool staysInside(const fs::path& relative) {
    if (relative.empty() || relative.is_absolute()) {
        return false;
    }
    for (const fs::path& part : relative) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

bool AssetManifest::Result::lacks(const std::string& folder) const {
    // Without a list nothing can be confirmed, so every folder counts as lacking.
    if (!manifestFound) {
        return true;
    }
    for (const MissingFolder& missing : missingFolders) {
        if (missing.folder == folder) {
            return true;
        }
    }
    return false;
}

AssetManifest::Result AssetManifest::check(const std::string& assetFolder) {
    Result result;
    // Through SDL's file access, like every asset: on Android the list is inside the package (and the
    // asset folder the empty prefix).
    const std::string base =
        assetFolder.empty() || assetFolder.back() == '/' ? assetFolder : assetFolder + "/";
    const std::optional<std::string> list = Files::read(base + kFileName, /*logMissing=*/false);
    if (!list) {
        return result;
    }
    std::istringstream in(*list);
    result.manifestFound = true;
    std::vector<MissingFolder> folders;
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of a Windows line ending, which would otherwise
        // become part of the file name.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        const fs::path relative(line);
        const std::string::size_type slash = line.find('/');
        // "ui/icons/a.png" counts under "ui"; a file with no slash counts under the empty name.
        const std::string folder = slash == std::string::npos ? "" : line.substr(0, slash);
        auto found = std::find_if(folders.begin(), folders.end(),
                                  [&](const MissingFolder& f) { return f.folder == folder; });
        // The reference may point into the vector's storage, so it must not be kept past this
        // iteration: a later emplace_back can move the elements.
        MissingFolder& entry = found != folders.end() ? *found : folders.emplace_back(MissingFolder{folder});
        ++entry.listed;
        // A path that leaves the folder counts as missing and is never looked up.
        if (!staysInside(relative) || !Files::isFile(base + line)) {
            // The old count is tested, so only the first missing file is remembered.
            if (entry.missing++ == 0) {
                entry.firstMissing = line;
            }
        }
    }
    // Complete folders are left out; the rest keep the order in which the list first names them.
    for (MissingFolder& entry : folders) {
        if (entry.missing > 0) {
            result.missingFolders.push_back(std::move(entry));
        }
    }
    return result;
}

}  // namespace eng
