// A one-member record for the result of a count query (the column is called id): the column table.
#include "data/SingleInt.h"

#include "data/RecordColumns.h"

std::span<const ColumnField<SingleInt>> SingleInt::columns() {
    static const ColumnField<SingleInt> table[] = {
        column<&SingleInt::id>("id"),
    };
    return table;
}
