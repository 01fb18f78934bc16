// Naming the cause of a refused write in the not-stored notice.
#include "economy/WriteFailureNotice.h"

#include "ui/DialogManager.h"

// Turns a write error into a cause, keeps the latest one for the whole program, and names the text
// for it.
void WriteFailureNotice::Note(const std::exception& error) {
    last_ = StorageProblemOf(error);
}

void WriteFailureNotice::Show(DialogTypes dialog, const std::exception& error) {
    // Noted first, so that the new cause is in place when the dialog opens.
    Note(error);
    DialogManager::Instance().showDialog(dialog, true);
}

const char* WriteFailureNotice::TextFor(StorageProblem problem) {
    switch (problem) {
        case StorageProblem::DiskFull:
            return "DiskFull";
        case StorageProblem::ReadOnly:
            return "ReadOnly";
        default:
            return "Other";
    }
}
