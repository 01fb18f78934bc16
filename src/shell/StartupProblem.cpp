// The causes that keep the game from starting and the words the player reads about each.
#include "shell/StartupProblem.h"

#include "data/DatabaseUnavailable.h"

// Two factories build the value from its cause: one from the asset folder and the folders with bad
// files, the other from a caught database error. Both fill the cause, a path and a technical
// detail, and only the first fills the folder list. The wording is chosen later, when a caller
// asks for the English or Persian texts, by a switch over the stored cause. The plain text version
// builds on the English texts and adds the path and the detail.
StartupProblem StartupProblem::MissingAssets(const std::string& assetFolder,
                                             std::vector<std::string> folders) {
    StartupProblem p;
    p.problem = StorageProblem::Missing;
    p.path = assetFolder;
    // The parameter is moved from here, so the loop below has to read the member instead.
    p.missingFolders = std::move(folders);
    std::string list;
    for (const std::string& folder : p.missingFolders) {
        // The separator depends on what is already in the list, so no comma leads or trails:
        // folders "" and "sounds" give "(top folder), sounds".
        list += (list.empty() ? "" : ", ") + (folder.empty() ? std::string("(top folder)") : folder);
    }
    // An empty folder list stands for the manifest itself being absent, since without it no folder
    // could be named.
    p.detail = list.empty() ? "the list of the game's files (asset-manifest.txt) is missing"
                            : "files missing or damaged in: " + list;
    return p;
}

// The error's own text goes into the detail, not the message, so the player-facing words still
// come from the cause alone.
StartupProblem StartupProblem::FromDatabase(const DatabaseUnavailable& error) {
    StartupProblem p;
    p.problem = error.problem();
    p.path = error.path();
    p.detail = error.what();
    return p;
}

// Title and quit label are the same for every cause and set before the switch. There is no default
// case, so a new cause needs its own case here and in the Persian texts, or its message and advice
// stay empty.
StartupProblem::Texts StartupProblem::English() const {
    Texts t;
    t.title = "Dots & Castles cannot start";
    t.quit = "Quit";
    switch (problem) {
        case StorageProblem::ReadOnly:
            t.message = "The game may not write to its save file or to the folder it is in.";
            t.advice =
                "Your progress is safe: do not move the file away. Allow writing to the file and\n"
                "its folder (or free the disk from read-only), then start the game again.";
            break;
        case StorageProblem::DiskFull:
            t.message = "The disk that holds your save file is full.";
            t.advice =
                "Your progress is safe: do not move the file away.\n"
                "Free some space on the disk, then start the game again.";
            break;
        // Unlike the two causes above, moving the file away is offered here, as the way to a new
        // save.
        case StorageProblem::Damaged:
            t.message = "Your save file is damaged and cannot be read.";
            t.advice =
                "It has been kept as it is. Restore a backup of it, or move it\n"
                "away to start afresh with a new save.";
            break;
        case StorageProblem::Busy:
            t.message = "Another program is using your save file.";
            t.advice = "Close that program (is the game already open?), then start the game again.";
            break;
        // The braces give the local list its own scope; without them the later case labels would
        // jump past its initialization, which does not compile.
        case StorageProblem::Missing: {
            std::string list;
            for (const std::string& folder : missingFolders) {
                // The top folder reads "game" here, so "" and "sounds" show as "(game, sounds)".
                list += (list.empty() ? "" : ", ") + (folder.empty() ? std::string("game") : folder);
            }
            t.message = list.empty() ? "The game's own files are missing or incomplete."
                                     : "Some of the game's own files are missing or damaged (" + list + ").";
            t.advice = "Your progress is not affected. Install the game again.";
            break;
        }
        // None shares the general wording, so even a value without a cause yields a full message.
        case StorageProblem::None:
        case StorageProblem::Other:
            t.message = "Your save file cannot be used.";
            t.advice = "It has been kept as it is. The game's log.txt says why.";
            break;
    }
    return t;
}

StartupProblem::Texts StartupProblem::Persian() const {
    Texts t;
    t.title = "بازی باز نمی‌شود";
    t.quit = "خروج";
    switch (problem) {
        case StorageProblem::ReadOnly:
            t.message = "بازی اجازه نوشتن در فایل ذخیره یا پوشه آن را ندارد.";
            t.advice =
                "پیشرفت تو سالم است؛ فایل را جابه‌جا نکن.\n"
                "اجازه نوشتن را بده و بازی را دوباره باز کن.";
            break;
        case StorageProblem::DiskFull:
            t.message = "دیسکی که فایل ذخیره روی آن است پر شده است.";
            t.advice =
                "پیشرفت تو سالم است؛ فایل را جابه‌جا نکن.\n"
                "کمی جا باز کن و بازی را دوباره باز کن.";
            break;
        case StorageProblem::Damaged:
            t.message = "فایل ذخیره آسیب دیده و خوانده نمی‌شود.";
            t.advice =
                "فایل همان‌طور که بود نگه داشته شد.\n"
                "نسخه پشتیبان را برگردان، یا برای شروع تازه آن را جای دیگری ببر.";
            break;
        case StorageProblem::Busy:
            t.message = "برنامه دیگری از فایل ذخیره استفاده می‌کند.";
            t.advice = "آن برنامه را ببند (شاید بازی از قبل باز است) و بازی را دوباره باز کن.";
            break;
        // One wording serves both an empty and a filled folder list; the folders are not named in
        // Persian.
        case StorageProblem::Missing:
            t.message =
                "بعضی از فایل‌های خود بازی پیدا نشدند یا آسیب "
                "دیده‌اند.";
            t.advice = "پیشرفت تو آسیبی ندیده است. بازی را دوباره نصب کن.";
            break;
        case StorageProblem::None:
        case StorageProblem::Other:
            t.message = "فایل ذخیره قابل استفاده نیست.";
            t.advice = "فایل نگه داشته شد؛ دلیلش در log.txt است.";
            break;
    }
    return t;
}

// Leaves out the quit label, which only makes sense on a button.
std::string StartupProblem::PlainText() const {
    const Texts t = English();
    std::string text = t.title + "\n\n" + t.message + "\n" + t.advice + "\n";
    // An empty path or detail is skipped along with its blank line and brackets.
    if (!path.empty()) {
        text += "\n" + path + "\n";
    }
    if (!detail.empty()) {
        text += "\n(" + detail + ")\n";
    }
    return text;
}
