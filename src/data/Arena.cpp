// One arena of the Arena table: the row of player level idx: the column table.
#include "data/Arena.h"

#include "data/RecordColumns.h"

std::span<const ColumnField<Arena>> Arena::columns() {
    static const ColumnField<Arena> table[] = {
        column<&Arena::id>("id"),
        column<&Arena::idx>("idx"),
        column<&Arena::title>("title"),
        column<&Arena::symbol>("symbol"),
        column<&Arena::enabled>("enabled"),
        column<&Arena::unlocked>("unlocked"),
        column<&Arena::requiredXP>("requiredXP"),
    };
    return table;
}
