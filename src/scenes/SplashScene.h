// The splash screen "splashScreen": one of the splash pictures with the game's logo, the run's managers,
// the start-up check and its dialogs, and the scene change the check starts when it is done.
#pragma once

#include "platform/scene/Scene.h"

namespace SplashScene {

inline constexpr const char* kName = "splashScreen";

struct Settings {
    float changeSceneDelay = 1.2f;  // seconds the splash stays after the check is done
};

void build(eng::Scene& scene);

}  // namespace SplashScene
