// Shakes the camera on its node: a short decaying wobble on the chosen axes, added on top of the
// camera's position so that shakes never move the camera away from where it was placed.
#pragma once

#include "platform/scene/Component.h"

namespace eng {

class Camera;

class CameraShake : public Cloneable<CameraShake> {
public:
    float amplitude = 0.25f;  // world units
    float duration = 0.2f;    // seconds

    // Starts a shake (a running one is replaced). Shaking the Y axis only is the soldiers' landing thud.
    void shake(bool x, bool y, bool z);
    void shakeVertically() { shake(false, true, false); }
    bool isShaking() const { return tween_ != 0 && isTweenRunning(tween_); }

private:
    Camera* camera() const;
    TweenId tween_ = 0;
};

}  // namespace eng
