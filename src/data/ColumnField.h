// How a record type names its columns: one entry per member that has a column in its table.
#pragma once

class SqlStatement;

// Reads the result column `name` (matched without regard to case) of the current row into one member
// of record type R. Tables of these are built with column<&R::member>("name") from RecordColumns.h.
// `read` returns false when the stored value did not fit the member and was brought into its range.
template <class R>
struct ColumnField {
    const char* name;
    bool (*read)(R& record, const SqlStatement& row, int column);
};
