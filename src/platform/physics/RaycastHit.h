// What a ray cast found: the nearest collider along the ray.
#pragma once

#include "platform/core/Vec.h"
#include "platform/physics/PhysicsHandle.h"

namespace eng {

class Collider;
class Node;

struct RaycastHit {
    Vec3 point;                    // on the battlefield plane; y is the ray origin's height
    float distance = 0;            // from the ray's origin, world units
    Collider* collider = nullptr;  // valid until the end of the frame at least
    Node* node = nullptr;          // the collider's node
    PhysicsHandle handle;          // for keeping the hit beyond this frame
};

}  // namespace eng
