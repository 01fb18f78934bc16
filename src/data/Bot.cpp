// One computer opponent of the Bot table: a display name and a flag: the column table.
#include "data/Bot.h"

#include "data/RecordColumns.h"

std::span<const ColumnField<Bot>> Bot::columns() {
    static const ColumnField<Bot> table[] = {
        column<&Bot::id>("id"),
        column<&Bot::nickname>("nickname"),
        column<&Bot::flagId>("flagId"),
    };
    return table;
}
