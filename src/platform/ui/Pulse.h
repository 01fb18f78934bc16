// A gentle endless breathing of a node's scale, to draw the eye to the one button that matters.
#pragma once

#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

class Pulse : public Cloneable<Pulse> {
public:
    float amount = 0.05f;  // the largest growth, as a fraction of the node's scale
    float period = 1.6f;   // seconds from small to large and back

    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void begin();

    Vec3 baseScale_ = Vec3::one();
    bool started_ = false;  // the settings are only final once the component starts
    TweenId tween_ = 0;
    bool running_ = false;
};

}  // namespace eng
