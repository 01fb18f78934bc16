// Tap area hit tests.
#include "platform/input/TapArea.h"

#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"

namespace eng {

// Places a tap rectangle from its node's current world transform at every call and tests points
// against it: canvas areas directly in screen pixels, ground areas by first projecting the point
// through a camera onto the node's height.
Vec2 TapArea::screenSize() const {
    const Vec3 s = node().worldScale();
    return {size.x * s.x, size.y * s.y};
}

Vec2 TapArea::screenTopLeft() const {
    const Vec3 p = node().worldPosition();
    const Vec3 s = node().worldScale();
    const Vec2 wh = screenSize();
    return {p.x + offset.x * s.x - pivot.x * wh.x, p.y + offset.y * s.y - pivot.y * wh.y};
}

bool TapArea::containsScreen(Vec2 screen) const {
    const Vec2 at = screenTopLeft(), wh = screenSize();
    return screen.x >= at.x && screen.x <= at.x + wh.x && screen.y >= at.y && screen.y <= at.y + wh.y;
}

bool TapArea::containsWorld(Vec2 screen, const Camera& camera) const {
    const Vec3 p = node().worldPosition();
    const Vec3 s = node().worldScale();
    const Vec3 hit = camera.screenToPlane(screen, p.y);
    if (camera.isClipped(hit)) {
        return false;
    }
    const float w = size.x * s.x, d = size.y * s.z;
    // The pivot runs from the rectangle's left and far (top of screen) edge, as on a ground sprite.
    const float left = p.x + offset.x * s.x - pivot.x * w;
    // Z shrinks towards the bottom of the screen, so far is the largest Z: with no offset, p.z 0,
    // d 10 and pivot.y 0.25, far is 2.5 and the rectangle reaches down to -7.5.
    const float far = p.z + offset.y * s.z + pivot.y * d;
    return hit.x >= left && hit.x <= left + w && hit.z <= far && hit.z >= far - d;
}

}  // namespace eng
