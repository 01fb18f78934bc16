// One flag of the Flag table: a pattern sprite and an HTML colour with alpha: the column table.
#include "data/Flag.h"

#include "data/RecordColumns.h"

std::span<const ColumnField<Flag>> Flag::columns() {
    static const ColumnField<Flag> table[] = {
        column<&Flag::id>("id"),
        column<&Flag::flagPattern>("flagPattern"),
        column<&Flag::flagColor>("flagColor"),
    };
    return table;
}
