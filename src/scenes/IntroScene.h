// The first run's introduction "intro": Tolmek's welcome and the nickname field; OK stores the name
// and moves on (to the tutorial match on a new profile). The account server's name check belongs to
// the nickname entry and is not part of this screen yet.
#pragma once

#include "platform/scene/Scene.h"

namespace IntroScene {

inline constexpr const char* kName = "intro";

void build(eng::Scene& scene);

}  // namespace IntroScene
