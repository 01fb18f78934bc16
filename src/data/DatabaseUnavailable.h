// The error of a game database file that cannot be opened or used: the message for the log, the file,
// and what kind of problem it is, so the player is told what to do about it.
#pragma once

#include <stdexcept>
#include <string>

#include "data/StorageProblem.h"

class DatabaseUnavailable : public std::runtime_error {
public:
    DatabaseUnavailable(const std::string& message, StorageProblem problem = StorageProblem::Other,
                        std::string path = {})
        : std::runtime_error(message), problem_(problem), path_(std::move(path)) {}

    StorageProblem problem() const { return problem_; }
    // The file (or folder) the problem is about; empty when unknown.
    const std::string& path() const { return path_; }

private:
    StorageProblem problem_;
    std::string path_;
};
