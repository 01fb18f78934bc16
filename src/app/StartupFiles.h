// The files the game needs before its first frame: the assets (checked against the build's list) and
// the databases (opened, copied on first run).
#pragma once

#include <memory>
#include <optional>

#include "data/GameDatabase.h"
#include "shell/StartupProblem.h"

class StartupFiles {
public:
    // Checks the assets, then opens the databases into `database`. Returns what keeps the game from
    // starting, if anything (also written to the log); nothing is moved or deleted either way.
    static std::optional<StartupProblem> open(std::unique_ptr<GameDatabase>& database);
};
