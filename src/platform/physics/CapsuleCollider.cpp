// The capsule's outline on the ground plane.
#include "platform/physics/CapsuleCollider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace eng {

std::unique_ptr<b2Shape> CapsuleCollider::makeShape(Vec3 s) const {
    b2Vec2 c(center.x * s.x, center.z * s.z);
    if (direction == Axis::Y) {
        auto circle = std::make_unique<b2CircleShape>();
        circle->m_p = c;
        circle->m_radius = std::max(radius * std::max(s.x, s.z), 0.01f);
        return circle;
    }
    // Lying down: a stadium, its caps approximated by three points each (Box2D polygons have at most 8).
    bool alongX = direction == Axis::X;
    float r = std::max(radius * (alongX ? s.z : s.x), 0.01f);
    float half = std::max(height * 0.5f * (alongX ? s.x : s.z) - r, 0.0f);
    b2Vec2 points[8];
    int n = 0;
    for (int cap = 0; cap < 2; ++cap) {
        float sign = cap == 0 ? 1.f : -1.f;
        for (int k = 0; k < 4; ++k) {
            float a = (-90.f + 60.f * k) * b2_pi / 180.f;  // -90, -30, 30, 90 degrees around the cap
            float along = sign * (half + r * std::cos(a));
            float across = sign * r * std::sin(a);
            points[n++] = alongX ? b2Vec2(c.x + along, c.y + across) : b2Vec2(c.x + across, c.y + along);
        }
    }
    auto polygon = std::make_unique<b2PolygonShape>();
    polygon->Set(points, n);
    return polygon;
}

}  // namespace eng
