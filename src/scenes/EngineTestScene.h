// The engine test scene shown in the window until the match scene takes its place: battlefield
// sprites through the oblique camera, fill bars, English and Persian labels, a button in its three
// looks and particle bursts.
#pragma once

#include "platform/scene/Scene.h"

namespace EngineTestScene {

inline constexpr const char* kName = "engineTest";
void build(eng::Scene& scene);

}  // namespace EngineTestScene
