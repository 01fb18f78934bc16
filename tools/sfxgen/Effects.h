// The game's sound effects: each clip with its file name and what plays it.
#pragma once

#include <string>
#include <vector>

#include "Wave.h"

namespace sfx {

struct Clip {
    std::string file;  // name under sounds/, without .wav
    std::string role;  // what plays it in the game
    Wave wave;
    float level = 0.8f;     // peak the clip is scaled to
    bool loop = false;      // written so that its end runs into its start
    double loopLength = 0;  // for loops: the seconds kept; what lies past it is cross-faded into the start
};

std::vector<Clip> buildEffects();

}  // namespace sfx
