// A generation-checked reference to a collider of a physics world: it fails validation once the collider
// is gone instead of dangling.
#pragma once

#include <cstdint>

namespace eng {

struct PhysicsHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live collider

    bool operator==(const PhysicsHandle&) const = default;
};

}  // namespace eng
