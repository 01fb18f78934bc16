// One computer opponent of the Bot table: a display name and a flag.
#pragma once

#include <span>
#include <string>

#include "data/ColumnField.h"

struct Bot {
    int id = 0;
    std::string nickname;
    int flagId = 0;  // id of a Flag row

    // The members read from a row, by column name (any case).
    static std::span<const ColumnField<Bot>> columns();
};
