// A capsule collider. Standing upright (direction Y, the soldiers' case) it meets the ground plane as a
// circle of its radius; lying along X or Z it is a stadium of its height.
#pragma once

#include "platform/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    enum class Axis { X, Y, Z };
    float radius = 0.5f;
    float height = 2;  // end to end, including both caps
    Axis direction = Axis::Y;

protected:
    std::unique_ptr<b2Shape> makeShape(Vec3 worldScale) const override;
};

}  // namespace eng
