// One castle of the Castle table, in upgrade order (idx 0 to 19, groups of four): the column table.
#include "data/Castle.h"

#include "data/RecordColumns.h"

std::span<const ColumnField<Castle>> Castle::columns() {
    static const ColumnField<Castle> table[] = {
        column<&Castle::id>("id"),
        column<&Castle::idx>("idx"),
        column<&Castle::title>("title"),
        column<&Castle::image>("image"),
        column<&Castle::symbol>("symbol"),
        column<&Castle::level>("level"),
        column<&Castle::health>("health"),
        column<&Castle::enabled>("enabled"),
        column<&Castle::unlocked>("unlocked"),
        column<&Castle::purchased>("purchased"),
        column<&Castle::price>("price"),
    };
    return table;
}
