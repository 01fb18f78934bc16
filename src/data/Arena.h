// One arena of the Arena table: the row of player level idx.
#pragma once

#include <span>
#include <string>

#include "data/ColumnField.h"

struct Arena {
    int id = 0;
    int idx = 0;  // the player level this row describes
    std::string title;
    std::string symbol;
    bool enabled = false;
    bool unlocked = false;
    int requiredXP = 0;  // XP that completes the level

    // The members read from a row, by column name (any case).
    static std::span<const ColumnField<Arena>> columns();
};
