// The first scene: the studio's and the game's logos fade in on a parchment backdrop, then the splash
// screen follows.
#pragma once

#include "platform/scene/Scene.h"

namespace LogoScene {

inline constexpr const char* kName = "logo";

struct Settings {
    float firstDelay = 0.3f;            // seconds
    float tweenDuration = 0.9f;         // seconds
    float extraDelayAfterTween = 0.9f;  // seconds
};

void build(eng::Scene& scene);

}  // namespace LogoScene
