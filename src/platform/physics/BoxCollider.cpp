// The box's rectangle on the ground plane.
#include "platform/physics/BoxCollider.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace eng {

std::unique_ptr<b2Shape> BoxCollider::makeShape(Vec3 s) const {
    auto polygon = std::make_unique<b2PolygonShape>();
    float hx = std::max(size.x * s.x * 0.5f, 0.005f);
    float hz = std::max(size.z * s.z * 0.5f, 0.005f);
    polygon->SetAsBox(hx, hz, b2Vec2(center.x * s.x, center.z * s.z), 0);
    return polygon;
}

}  // namespace eng
