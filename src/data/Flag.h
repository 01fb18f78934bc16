// One flag of the Flag table: a pattern sprite and an HTML colour with alpha.
#pragma once

#include <span>
#include <string>

#include "data/ColumnField.h"

struct Flag {
    int id = 0;
    std::string flagPattern;  // sprite name, Flag_01 to Flag_26
    std::string flagColor;    // "#RRGGBBAA"

    // The members read from a row, by column name (any case).
    static std::span<const ColumnField<Flag>> columns();
};
