// The opponent search "onlineSearch" between the play button and the match: the player's card, and
// the opponent's card cycling random pictures, names and flags until the opponent is found; then the
// real opponent and a loading bar before the match.
#pragma once

#include "platform/scene/Scene.h"

namespace SearchScene {

inline constexpr const char* kName = "onlineSearch";

struct Settings {
    float minSearchTimeDuration = 2.5f;  // seconds
    float maxSearchTimeDuration = 4.5f;
    float minLoadStepAmount = 0.08f;  // fill and seconds of one loading-bar step
    float maxLoadStepAmount = 0.22f;
};

void build(eng::Scene& scene);

}  // namespace SearchScene
