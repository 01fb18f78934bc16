// The game's file access: reading goes through SDL's file access (SDL_RWFromFile), so that the same
// call reads a loose file on the desktop and an asset inside the Android package; the other operations
// are for the player's data folder, which is an ordinary folder on every system.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace eng {

class Files {
public:
    // The whole file; nothing when it cannot be opened or read (SDL's reason in the debug log when
    // `logMissing`).
    static std::optional<std::string> read(const std::string& path, bool logMissing = true);
    // Whether the file is there: it can be opened for reading (an asset in the package counts), or
    // the data folder holds it even if it may not be read.
    static bool exists(const std::string& path);
    // Whether `path` is a file that can be read (not a folder).
    static bool isFile(const std::string& path);
    // Writes `bytes` to `path`, created or emptied first. False (logged) on failure; a file left half
    // written is the caller's to remove. For files that must survive a power cut see DurableFile.
    static bool write(const std::string& path, std::string_view bytes);
    // Removes a file of the data folder; true when it is gone or was never there.
    static bool remove(const std::string& path);
    // Renames `from` over `to` (replacing it) in the data folder; the system's error when it fails.
    static std::error_code rename(const std::string& from, const std::string& to);
    // Makes the folder and its parents; true when it exists afterwards.
    static bool makeFolders(const std::string& path);
};

}  // namespace eng
