// A box collider: its X and Z size make a rectangle on the ground plane.
#pragma once

#include "platform/physics/Collider.h"

namespace eng {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    Vec3 size = Vec3::one();

protected:
    std::unique_ptr<b2Shape> makeShape(Vec3 worldScale) const override;
};

}  // namespace eng
