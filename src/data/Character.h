// One soldier kind of the Character table: an army's soldier of one rank.
#pragma once

#include <span>
#include <string>

#include "data/ColumnField.h"

struct Character {
    int id = 0;
    std::string title;
    std::string symbol;
    std::string description;
    int health = 0;  // also the damage dealt in a duel
    int attack = 0;  // damage dealt to the enemy castle
    int armyId = 0;  // id of the owning Army row
    int rank = 0;    // 1 to 4, the number of the box's sides its owner drew
    bool enabled = false;

    // The members read from a row, by column name (any case).
    static std::span<const ColumnField<Character>> columns();
};
