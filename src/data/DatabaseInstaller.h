// Puts the working database in place on first run: a copy of the shipped file, written under a
// temporary name and renamed, so that an interrupted first run never leaves a half-written database.
#pragma once

#include <string>

class DatabaseInstaller {
public:
    // Returns the path of the working database `fileName` in `dataFolder` (created if missing). An
    // existing working file is never replaced. A temporary file left by an interrupted first run is
    // discarded and the copy made again. Throws DatabaseUnavailable (with SQLite's or the file
    // system's message) when the copy cannot be made; no working file is left behind then.
    static std::string install(const std::string& shippedPath, const std::string& dataFolder,
                               const std::string& fileName);

    // The temporary name used while copying.
    static std::string temporaryPath(const std::string& workingPath) { return workingPath + ".part"; }
};
