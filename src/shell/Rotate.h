// Turns its element steadily: 100 degrees per second about the Y axis, from the angles it had when it
// started (a lying coin or shield spins; a spinner on the screen turns about Z).
#pragma once

#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

class Rotate : public eng::Cloneable<Rotate> {
public:
    static constexpr float kDegreesPerSecond = 100;
    eng::Vec3 axis{0, 1, 0};  // setting: which angle grows
    eng::Vec3 angle{};        // the element's Euler angles

    void start() override;
    void update() override;
};
