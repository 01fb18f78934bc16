// Checking the asset folder against the build's list of its files, their sizes and digests.
#include "platform/device/AssetManifest.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "platform/core/Files.h"
#include "platform/core/Sha256.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Judges the text of the path without touching the disk. Whole components are compared, so "..a"
// passes, while "a/../b" is refused although it would end up inside.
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

// Upper-case digits are refused because lookUp compares the text exactly with the lower-case
// output of Sha256::hex.
bool isDigest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<std::uint64_t> readSize(std::string_view text) {
    std::uint64_t size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    // from_chars stops at the first character it can't use, so "12x" would read as 12; the end
    // test refuses it. A number too large for 64 bits comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return size;
}

enum class Found { Yes, Missing, Damaged };

// Reads the file only when the line lists its digest; the size is compared first, so a file cut
// short is not hashed.
Found lookUp(const std::string& base, const AssetManifest::Entry& entry, bool broken) {
    // The path is tested first, so one that leads outside is never looked up. An absent file is
    // Missing even when its line is broken.
    if (!staysInside(fs::path(entry.path)) || !Files::isFile(base + entry.path)) {
        return Found::Missing;
    }
    if (broken) {
        return Found::Damaged;
    }
    // A line with only a path asks for no more than the file's existence.
    if (entry.digest.empty()) {
        return Found::Yes;
    }
    const std::optional<std::string> bytes = Files::read(base + entry.path, /*logMissing=*/false);
    if (!bytes) {
        return Found::Missing;
    }
    // The size has a value here: ParseLine sets size and digest together, and an entry without a
    // digest has already returned.
    return bytes->size() == *entry.size && Sha256::hex(*bytes) == entry.digest ? Found::Yes : Found::Damaged;
}

}  // namespace

// Accepts a path alone, or path, size and digest separated by tabs. Any other non-empty line is
// broken but still yields its path, so that checkList can count it under its folder. An empty line
// gives no entry and isn't broken.
std::optional<AssetManifest::Entry> AssetManifest::ParseLine(std::string_view line, bool& broken) {
    broken = false;
    if (line.empty()) {
        return std::nullopt;
    }
    const std::string_view::size_type tab = line.find('\t');
    Entry entry{std::string(line.substr(0, tab)), std::nullopt, {}};
    if (tab == std::string_view::npos) {
        return entry;
    }
    const std::string_view rest = line.substr(tab + 1);
    const std::string_view::size_type second = rest.find('\t');
    // Without a second tab the digest stays empty, so a size alone makes the line broken. A third
    // tab would become part of the digest and fail there too.
    const std::optional<std::uint64_t> size = readSize(rest.substr(0, second));
    const std::string_view digest =
        second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);
    if (!size || !isDigest(digest)) {
        broken = true;
        return entry;
    }
    entry.size = size;
    entry.digest = std::string(digest);
    return entry;
}

// Writes the forms ParseLine reads, without a line end. A size without a digest is dropped, since
// that line would read back as broken.
std::string AssetManifest::FormatLine(const Entry& entry) {
    if (entry.digest.empty()) {
        return entry.path;
    }
    return entry.path + "\t" + std::to_string(entry.size.value_or(0)) + "\t" + entry.digest;
}

// Without a manifest every folder counts as lacking; with one, a folder it doesn't list doesn't.
// Files directly in the asset folder go under the empty name.
bool AssetManifest::Result::lacks(const std::string& folder) const {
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
    // Through SDL's file access, like every asset: on Android the list is inside the package (and the
    // asset folder the empty prefix).
    const std::string base =
        assetFolder.empty() || assetFolder.back() == '/' ? assetFolder : assetFolder + "/";
    const std::optional<std::string> list = Files::read(base + kFileName, /*logMissing=*/false);
    if (!list) {
        return Result{};
    }
    return checkList(*list, base);
}

AssetManifest::Result AssetManifest::checkList(std::string_view list, const std::string& base) {
    Result result;
    result.manifestFound = true;
    std::vector<MissingFolder> folders;
    while (!list.empty()) {
        const std::string_view::size_type end = list.find('\n');
        std::string_view line = list.substr(0, end);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        // A list with CRLF line ends would otherwise carry the carriage return into the path or
        // digest.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        bool broken = false;
        const std::optional<Entry> entry = ParseLine(line, broken);
        if (!entry) {
            continue;
        }
        const std::string::size_type slash = entry->path.find('/');
        // Only the first component counts: "ui/icons/a.png" belongs to "ui", and "a.png" to the
        // empty name.
        const std::string folder = slash == std::string::npos ? "" : entry->path.substr(0, slash);
        auto known = std::find_if(folders.begin(), folders.end(),
                                  [&](const MissingFolder& f) { return f.folder == folder; });
        // This reference lasts for one line only, as a later emplace_back may move the vector's
        // elements.
        MissingFolder& counts = known != folders.end() ? *known : folders.emplace_back(MissingFolder{folder});
        ++counts.listed;
        const Found found = lookUp(base, *entry, broken);
        if (found == Found::Yes) {
            continue;
        }
        // Damaged files count as missing too: one absent and one damaged file give missing 2 and
        // damaged 1. The old value is tested, so only the first failure records its path.
        if (counts.missing++ == 0) {
            counts.firstMissing = entry->path;
        }
        counts.damaged += found == Found::Damaged ? 1 : 0;
    }
    // Complete folders are left out; the rest keep the order in which the list first named them.
    for (MissingFolder& counts : folders) {
        if (counts.missing > 0) {
            result.missingFolders.push_back(std::move(counts));
        }
    }
    return result;
}

}  // namespace eng
