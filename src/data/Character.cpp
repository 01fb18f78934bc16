// One soldier kind of the Character table: an army's soldier of one rank: the column table.
#include "data/Character.h"

#include "data/RecordColumns.h"

std::span<const ColumnField<Character>> Character::columns() {
    static const ColumnField<Character> table[] = {
        column<&Character::id>("id"),           column<&Character::title>("title"),
        column<&Character::symbol>("symbol"),   column<&Character::description>("description"),
        column<&Character::health>("health"),   column<&Character::attack>("attack"),
        column<&Character::armyId>("armyId"),   column<&Character::rank>("rank"),
        column<&Character::enabled>("enabled"),
    };
    return table;
}
