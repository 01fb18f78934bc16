// How a record type names its columns: one entry per member that has a column in its table.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

// A member of record type R that is read from the column `name` (written in lower case; result
// columns are matched without regard to case).
template <class R>
struct ColumnField {
    using Member = std::variant<int R::*, std::int64_t R::*, bool R::*, double R::*, std::string R::*>;
    const char* name;
    Member member;
};
