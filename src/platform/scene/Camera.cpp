// Oblique projection of the battlefield.
#include "platform/scene/Camera.h"

#include "platform/scene/Node.h"

namespace eng {

// Converts between world and screen relative to focus(), so a shake shifts drawing, picking and
// clipping alike. screenToPlane inverts worldToScreen once a height is given.
Vec3 Camera::focus() const {
    return node().worldPosition() + shakeOffset;
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    const Vec3 d = world - focus();
    // Screen y grows downwards, hence the subtraction: by default, 2 units of Z move a point 2 *
    // 0.55 * 40 = 44 pixels up.
    return {screenCenter.x + d.x * pixelsPerUnit,
            screenCenter.y - (d.z * depthRise + d.y * heightRise) * pixelsPerUnit};
}

float Camera::viewDepth(Vec3 world) const {
    return world.z - focus().z + viewDistance;
}

bool Camera::isClipped(Vec3 world) const {
    const float depth = viewDepth(world);
    return depth < nearClip || depth > farClip;
}

Vec3 Camera::screenToPlane(Vec2 screen, float planeY) const {
    const Vec3 f = focus();
    const float x = f.x + (screen.x - screenCenter.x) / pixelsPerUnit;
    // Solve screen.y = centre - ((z - fz) * depthRise + (planeY - fy) * heightRise) * ppu for z.
    const float rise = (screenCenter.y - screen.y) / pixelsPerUnit - (planeY - f.y) * heightRise;
    // With depthRise 0, Z never shows on screen, so the focus's Z is returned.
    const float z = f.z + (depthRise != 0 ? rise / depthRise : 0);
    return {x, planeY, z};
}

}  // namespace eng
