// One row of the DBINFO table: a content version; status 1 marks the current one.
#pragma once

#include <span>
#include <string>

#include "data/ColumnField.h"

struct DBInfo {
    int id = 0;
    int version = 0;
    std::string comment;
    int status = 0;  // 1 for the current version

    // The members read from a row, by column name (any case).
    static std::span<const ColumnField<DBInfo>> columns();
};
