// A small scene that exercises the engine (tweens, routines, scheduled calls) for headless runs.
#pragma once

#include "platform/scene/Scene.h"

namespace DemoScene {

inline constexpr const char* kName = "demo";
void build(eng::Scene& scene);

}  // namespace DemoScene
