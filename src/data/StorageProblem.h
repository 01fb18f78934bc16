// Why the game's save file could not be read or written, in the terms the player can act on.
#pragma once

#include <exception>
#include <string>

enum class StorageProblem {
    None,
    ReadOnly,  // the file or its folder may not be written: the save is intact, nothing to move away
    DiskFull,  // no space left: the save is intact, free some space
    Damaged,   // the file is not a database or its pages are broken
    Busy,      // another program holds the file
    Missing,   // a file the game ships with is not there
    Other,
};

// The problem behind an SQLite result code (primary or extended).
StorageProblem StorageProblemOfSqlCode(int code);

// The problem behind an SQLite failure with the operating system's errno behind it: a full disk or a
// read-only one often reaches SQLite as a plain I/O error or a file it cannot open (the write-ahead
// index that cannot grow on a full disk), which the errno still names.
StorageProblem StorageProblemOfSqlCode(int code, int systemError);

// The problem behind an error the game's data layer threw: an SqlError (with its errno), a
// DatabaseUnavailable, else Other.
StorageProblem StorageProblemOf(const std::exception& error);

// The problem behind a failed file operation of the standard library (errno values).
StorageProblem StorageProblemOfErrno(int error);

// A short English name for the log ("read-only", "disk full", ...).
std::string StorageProblemName(StorageProblem problem);
