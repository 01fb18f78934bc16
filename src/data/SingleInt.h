// A one-member record for the result of a count query (the column is called id).
#pragma once

#include <span>

#include "data/ColumnField.h"

struct SingleInt {
    int id = 0;

    // The members read from a row, by column name (any case).
    static std::span<const ColumnField<SingleInt>> columns();
};
