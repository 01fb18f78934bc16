// One army of the Army table: the column table.
#include "data/Army.h"

#include "data/RecordColumns.h"

// Pairs each column name with the Army member it fills, so a new member is read from rows only
// once it has an entry here.
std::span<const ColumnField<Army>> Army::columns() {
    // Static, because the returned span only points at this array and must outlive the call.
    static const ColumnField<Army> table[] = {
        column<&Army::id>("id"),
        column<&Army::idx>("idx"),
        column<&Army::title>("title"),
        column<&Army::image>("image"),
        column<&Army::description>("description"),
        column<&Army::level>("level"),
        column<&Army::enabled>("enabled"),
        column<&Army::unlocked>("unlocked"),
        column<&Army::purchased>("purchased"),
        column<&Army::requiredXP>("requiredXP"),
        column<&Army::price>("price"),
    };
    return table;
}
