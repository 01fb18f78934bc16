// The loading screen "loading": the splash backdrop, the game's logo, a turning spinner and the bar
// that follows the next scene's building.
#pragma once

#include "platform/scene/Scene.h"

namespace LoadingScene {

inline constexpr const char* kName = "loading";

// The loading screen's settings.
struct Settings {
    float progressBarSpeed = 2;      // bar units per second
    float exitFadeDuration = 0.2f;   // seconds
    float loadCompleteDelay = 0.3f;  // seconds the full bar stays
};

void build(eng::Scene& scene);

}  // namespace LoadingScene
