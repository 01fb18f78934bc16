// One army of the Army table: its title, card, unlock step, state and price.
#pragma once

#include <span>
#include <string>

#include "data/ColumnField.h"

struct Army {
    int id = 0;
    int idx = 0;        // the army's ArmyType value, 0 to 4
    std::string title;  // TextType key of the army's title
    std::string image;  // sprite of the army's card
    std::string description;
    int level = 0;           // unlock step: the card shows the required level level * 2 + 1
    bool enabled = false;    // only enabled armies are offered
    bool unlocked = false;   // set once the player's level opened the army
    bool purchased = false;  // set once the player bought the army
    int requiredXP = 0;
    int price = 0;  // coins

    // The members read from a row, by column name (any case).
    static std::span<const ColumnField<Army>> columns();
};
