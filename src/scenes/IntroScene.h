// The first-run introduction "intro": Tolmek greets the new player, who chooses a nickname.
#pragma once

#include "platform/scene/Scene.h"

namespace IntroScene {

inline constexpr const char* kName = "intro";

void build(eng::Scene& scene);

}  // namespace IntroScene
