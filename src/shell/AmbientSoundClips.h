// One arena's ambient sound set: background loops (one is drawn to loop for the whole match) and single
// sounds played at random moments.
#pragma once

#include <string>
#include <vector>

// Clips are paths under assets ("sounds/ambient_wind_loop.ogg").
struct AmbientSoundClips {
    std::vector<std::string> backgroundLoop;
    std::vector<std::string> randomBased;
};
