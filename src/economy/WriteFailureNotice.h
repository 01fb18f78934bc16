// The notice that a purchase, an upgrade or a claim was not stored, with its cause: the dialog's
// template shows the words for a full disk, a file the game may not write, or anything else, and the
// player knows what to do (nothing was spent either way).
#pragma once

#include <exception>

#include "data/StorageProblem.h"
#include "ui/DialogTypes.h"

class WriteFailureNotice {
public:
    // Keeps the cause of a write the data layer refused, for the next notice to name.
    static void Note(const std::exception& error);
    // Note(error), then opens `dialog` (with its elements' tweens).
    static void Show(DialogTypes dialog, const std::exception& error);
    // The cause the last noted failure had (Other before any).
    static StorageProblem LastProblem() { return last_; }
    // The name of the template's text for the cause: "DiskFull", "ReadOnly" or "Other".
    static const char* TextFor(StorageProblem problem);

private:
    static inline StorageProblem last_ = StorageProblem::Other;
};
