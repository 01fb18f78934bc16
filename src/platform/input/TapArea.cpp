// Tap area hit tests.
#include "platform/input/TapArea.h"

#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"

namespace eng {

bool TapArea::containsScreen(Vec2 screen) const {
    const Vec3 p = node().worldPosition();
    const Vec3 s = node().worldScale();
    const float w = size.x * s.x, h = size.y * s.y;
    const float left = p.x + offset.x * s.x - pivot.x * w;
    const float top = p.y + offset.y * s.y - pivot.y * h;
    return screen.x >= left && screen.x <= left + w && screen.y >= top && screen.y <= top + h;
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
    const float far = p.z + offset.y * s.z + pivot.y * d;
    return hit.x >= left && hit.x <= left + w && hit.z <= far && hit.z >= far - d;
}

}  // namespace eng
