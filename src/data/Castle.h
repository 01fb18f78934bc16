// One castle of the Castle table, in upgrade order (idx 0 to 19, groups of four).
#pragma once

#include <span>
#include <string>

#include "data/ColumnField.h"

struct Castle {
    int id = 0;
    int idx = 0;        // position in the upgrade order, 0 to 19; the group is idx / 4
    std::string title;  // TextType key of the castle's title
    std::string image;
    std::string symbol;
    int level = 0;   // 0 to 3 inside the group
    int health = 0;  // total health on the battlefield
    bool enabled = false;
    bool unlocked = false;
    bool purchased = false;  // set once the player upgraded to it
    int price = 0;           // coins to upgrade to this castle from the one before it

    // The members read from a row, by column name (any case).
    static std::span<const ColumnField<Castle>> columns();
};
