// Puts the working database in place on first run by copying the shipped file through a temporary name.
#include "data/DatabaseInstaller.h"

#include <sqlite3.h>

#include <system_error>

#include "data/DatabaseUnavailable.h"
#include "data/SqlConnection.h"
#include "data/SqlError.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace {

void removeTemporary(const std::string& temporary) {
    eng::Files::remove(temporary);
    eng::Files::remove(temporary + "-journal");
}

// The shipped file is read through the engine's file access (it is inside the package on Android);
// SQLite's backup copies it page by page and commits with a full sync, so the temporary file is a
// complete, durable database before it is renamed.
void copyDatabase(const std::string& from, const std::string& to) {
    SqlConnection source = SqlConnection::fromImage(eng::Files::read(from), from);
    source.validate();
    SqlConnection target(to, SqlConnection::Mode::ReadWriteCreate);
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup) {
        throw SqlError(sqlite3_extended_errcode(target.handle()), sqlite3_errmsg(target.handle()));
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        throw SqlError(finished, sqlite3_errmsg(target.handle()), {}, sqlite3_system_errno(target.handle()));
    }
}

}  // namespace

std::string DatabaseInstaller::install(const std::string& shippedPath, const std::string& dataFolder,
                                       const std::string& fileName) {
    eng::Files::makeFolders(dataFolder);
    const std::string separator = !dataFolder.empty() && dataFolder.back() != '/' ? "/" : "";
    const std::string working = dataFolder + separator + fileName;
    if (eng::Files::exists(working)) {
        return working;
    }
    const std::string temporary = temporaryPath(working);
    if (eng::Files::exists(temporary)) {
        eng::Log::warning("Working database: discarding ", temporary, " left by an interrupted first run");
    }
    removeTemporary(temporary);
    try {
        copyDatabase(shippedPath, temporary);
    } catch (const SqlError& copyError) {
        removeTemporary(temporary);
        // The shipped file was checked before: a failure here is about the player's data folder.
        throw DatabaseUnavailable("The game data could not be copied from " + shippedPath + " to " +
                                      temporary + ": " + copyError.what(),
                                  StorageProblemOf(copyError), dataFolder);
    }
    if (const std::error_code error = eng::Files::rename(temporary, working)) {
        removeTemporary(temporary);
        throw DatabaseUnavailable(
            "The game data could not be put in place at " + working + ": " + error.message(),
            StorageProblemOfErrno(error.value()), dataFolder);
    }
    eng::Log::info("Working database: created ", working, " from ", shippedPath);
    return working;
}
