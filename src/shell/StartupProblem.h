// What keeps the game from starting, and what the player is told about it: the cause, the file, and
// the texts in English and Persian (built in, since the game's own text tables may be what is missing).
#pragma once

#include <string>
#include <vector>

#include "data/StorageProblem.h"

class DatabaseUnavailable;

struct StartupProblem {
    StorageProblem problem = StorageProblem::Other;
    std::string path;                         // the file or folder concerned, shown to the player
    std::string detail;                       // the technical reason, for the log and the message box
    std::vector<std::string> missingFolders;  // for missing assets: "art", "fonts", ...

    // The assets folder lacks files its manifest lists.
    static StartupProblem MissingAssets(const std::string& assetFolder, std::vector<std::string> folders);
    static StartupProblem FromDatabase(const DatabaseUnavailable& error);

    // The words for the player, per language. Only a damaged file is ever to be moved away: a read-only
    // or full disk leaves the save intact.
    struct Texts {
        std::string title;
        std::string message;
        std::string advice;
        std::string quit;
    };
    Texts English() const;
    Texts Persian() const;  // logical order, not yet shaped

    // One plain English text for a system message box or the terminal.
    std::string PlainText() const;
};
