// Sorting SQLite's and the file system's errors into what the player can do about them.
#include "data/StorageProblem.h"

#include <sqlite3.h>

#include <cerrno>

#include "data/DatabaseUnavailable.h"
#include "data/SqlError.h"

// Reduces SQLite result codes, errno values and caught exceptions to one StorageProblem, and names
// it for the log. A caught exception enters through StorageProblemOf, which takes the codes out of
// it; the two-argument overload then judges the SQLite code first and lets the errno replace that
// answer only where it says more. The functions keep no state, so they can be called in any order.
StorageProblem StorageProblemOfSqlCode(int code) {
    // An extended code carries its primary code in the low byte: SQLITE_IOERR_WRITE is 778, and
    // 778 & 0xff gives 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_OK:
            return StorageProblem::None;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:  // the file or its journal cannot be created in the folder
            return StorageProblem::ReadOnly;
        case SQLITE_FULL:
            return StorageProblem::DiskFull;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return StorageProblem::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StorageProblem::Busy;
        // SQLITE_IOERR ends up here too; the overload with the errno can still narrow it down.
        default:
            return StorageProblem::Other;
    }
}

StorageProblem StorageProblemOfSqlCode(int code, int systemError) {
    const StorageProblem problem = StorageProblemOfSqlCode(code);
    const int primary = code & 0xff;
    // For other codes the errno is not consulted, as it may be left over from an unrelated call.
    if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN && primary != SQLITE_FULL) {
        return problem;
    }
    const StorageProblem behind = StorageProblemOfErrno(systemError);
    // Only these two answers replace the first one. An errno of 0 maps to None, which would
    // otherwise turn a failure into no problem at all. SQLITE_IOERR with ENOSPC changes from Other
    // to DiskFull; SQLITE_CANTOPEN with ENOENT stays ReadOnly.
    return behind == StorageProblem::DiskFull || behind == StorageProblem::ReadOnly ? behind : problem;
}

StorageProblem StorageProblemOf(const std::exception& error) {
    if (const auto* sql = dynamic_cast<const SqlError*>(&error)) {
        return StorageProblemOfSqlCode(sql->code(), sql->systemError());
    }
    // This error already carries its sorted problem, so it is passed on as it is.
    if (const auto* unavailable = dynamic_cast<const DatabaseUnavailable*>(&error)) {
        return unavailable->problem();
    }
    return StorageProblem::Other;
}

StorageProblem StorageProblemOfErrno(int error) {
    switch (error) {
        case 0:
            return StorageProblem::None;
        case EACCES:
        case EPERM:
        case EROFS:
            return StorageProblem::ReadOnly;
        case ENOSPC:
        case EDQUOT:
            return StorageProblem::DiskFull;
        case ENOENT:
            return StorageProblem::Missing;
        default:
            return StorageProblem::Other;
    }
}

std::string StorageProblemName(StorageProblem problem) {
    switch (problem) {
        case StorageProblem::None:
            return "none";
        case StorageProblem::ReadOnly:
            return "read-only";
        case StorageProblem::DiskFull:
            return "disk full";
        case StorageProblem::Damaged:
            return "damaged file";
        case StorageProblem::Busy:
            return "file in use";
        case StorageProblem::Missing:
            return "missing file";
        // Leaves the switch for the shared return, which also covers a value outside the
        // enumerators.
        case StorageProblem::Other:
            break;
    }
    return "other";
}
