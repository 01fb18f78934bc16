// One arena theme: its key and the arena whose pictures it uses (the folder under the arenas' themes).
#pragma once

#include <string>

struct ArenaForTheme {
    int arenaID = 0;
    std::string arenaName;  // the folder of the arena's pictures
    const std::string& name() const { return arenaName; }
};

struct Arena_Theme {
    int themeKey = 0;
    ArenaForTheme arenaForTheme;
    int id() const { return themeKey; }
};
