// The asset list as the start-up check reads it, on any bytes, against a small asset folder: every line
// reads back the same from its own text, a broken line keeps no size or digest, and the counts agree
// (damaged within missing within listed, one example for every folder with a file missing).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/device/AssetManifest.h"

namespace {

using eng::AssetManifest;

// The folder the lines are looked up in: "art/a.svg" holds "x", "fonts/b.ttf" an empty file. Kept on the
// heap for the whole run: the clean-up at exit runs after static strings are gone.
const std::string& assetFolder() {
    static const std::string* const folder = [] {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("dc-fuzz-assets-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "art");
        std::filesystem::create_directories(root / "fonts");
        std::ofstream(root / "art/a.svg") << "x";
        std::ofstream(root / "fonts/b.ttf");
        auto* path = new std::string(root.string() + "/");
        std::atexit([] { std::filesystem::remove_all(std::filesystem::path(assetFolder())); });
        return path;
    }();
    return *folder;
}

void checkLine(std::string_view line) {
    bool broken = false;
    const std::optional<AssetManifest::Entry> entry = AssetManifest::ParseLine(line, broken);
    if (!entry) {
        if (!line.empty() || broken) {
            std::abort();
        }
        return;
    }
    if (entry->path.find('\t') != std::string::npos || entry->size.has_value() == entry->digest.empty()) {
        std::abort();
    }
    if (broken) {
        if (entry->size || !entry->digest.empty()) {
            std::abort();
        }
        return;
    }
    bool again = false;
    if (AssetManifest::ParseLine(AssetManifest::FormatLine(*entry), again) != entry || again) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    for (std::string_view rest = list; !rest.empty();) {
        const std::string_view::size_type end = rest.find('\n');
        checkLine(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const AssetManifest::Result result = AssetManifest::checkList(list, assetFolder());
    if (!result.manifestFound) {
        std::abort();
    }
    for (const AssetManifest::MissingFolder& folder : result.missingFolders) {
        if (folder.missing <= 0 || folder.damaged < 0 || folder.damaged > folder.missing ||
            folder.missing > folder.listed) {
            std::abort();
        }
    }
    return 0;
}
