// The error of a game database file that cannot be opened or used, with a message for the player.
#pragma once

#include <stdexcept>
#include <string>

class DatabaseUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
