// Camera shake through a tween of the camera's shake offset.
#include "platform/scene/CameraShake.h"

#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"

namespace eng {

// Runs a shake as a tween whose value scales an offset on this node's Camera. The camera is looked
// up again at each step, so a step without one does nothing.
Camera* CameraShake::camera() const {
    return node().getComponent<Camera>();
}

void CameraShake::shake(bool x, bool y, bool z) {
    if (!camera()) {
        return;
    }
    // Two running tweens would both write shakeOffset.
    cancelTween(tween_);
    const Vec3 axes{x ? 1.f : 0.f, y ? 1.f : 0.f, z ? 1.f : 0.f};
    // Copied, so changing amplitude affects the next shake, not this one.
    const float a = amplitude;
    tween_ = tweenFloat(0, 1, duration,
                        [this, axes, a](float v) {
                            if (Camera* c = camera()) {
                                c->shakeOffset = axes * (v * a);
                            }
                        },
                        {.ease = Ease::Shake, .onComplete = [this] {
                             if (Camera* c = camera()) {
                                 c->shakeOffset = {};
                             }
                         }});
}

}  // namespace eng
