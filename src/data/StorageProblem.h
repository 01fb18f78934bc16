// Why the game's save file could not be read or written, in the terms the player can act on.
#pragma once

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

// The problem behind a failed file operation of the standard library (errno values).
StorageProblem StorageProblemOfErrno(int error);

// A short English name for the log ("read-only", "disk full", ...).
std::string StorageProblemName(StorageProblem problem);
