// The battlefield camera: an oblique view of the X-Z ground plane (Y up, Z going up the screen) with a
// far clip plane, and the point conversions that drawing and picking share.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

class Camera : public Cloneable<Camera> {
public:
    float pixelsPerUnit = 40;     // logical screen pixels per world unit along X
    float depthRise = 0.55f;      // a step in Z moves this share of pixelsPerUnit up the screen
    float heightRise = 1.0f;      // a step in Y moves this share of pixelsPerUnit up the screen
    Vec2 screenCenter{640, 360};  // where the camera node's position lands on the screen
    // The eye stands viewDistance in front (towards -Z) of the camera node; points whose distance
    // along Z from the eye lies outside [nearClip, farClip] are not drawn.
    float viewDistance = 10;
    float nearClip = 0;
    float farClip = 1000;
    bool clearBackground = true;
    Color backgroundColor = Color::fromBytes(0x6D, 0xB3, 0x3F);
    int depth = 0;     // cameras with a higher depth draw later
    Vec3 shakeOffset;  // added to the node's position (set by CameraShake)

    // The point the camera looks at: its node's world position plus the shake.
    Vec3 focus() const;
    // Logical screen point of a world point.
    Vec2 worldToScreen(Vec3 world) const;
    // Distance along Z from the eye, compared with the clip planes.
    float viewDepth(Vec3 world) const;
    bool isClipped(Vec3 world) const;
    // The world point on the horizontal plane y = planeY that shows at a screen point.
    Vec3 screenToPlane(Vec2 screen, float planeY = 0) const;
};

}  // namespace eng
