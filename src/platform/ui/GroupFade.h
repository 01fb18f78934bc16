// Group alpha: multiplies the alpha of everything drawn below its node, with fades over time.
#pragma once

#include <functional>

#include "platform/core/Easing.h"
#include "platform/scene/Component.h"

namespace eng {

class GroupFade : public Cloneable<GroupFade> {
public:
    float alpha = 1;  // 0..1

    // Tweens alpha to `target` over `duration` seconds (a running fade is replaced); 0 sets it at once.
    void fadeTo(float target, float duration, Ease ease = Ease::Linear, std::function<void()> onDone = {});
    void fadeIn(float duration) { fadeTo(1, duration); }
    void fadeOut(float duration) { fadeTo(0, duration); }
    bool isFading() const { return tween_ != 0 && isTweenRunning(tween_); }

    // The product of the group alphas of a node and its ancestors.
    static float alphaOf(const Node& node);

private:
    TweenId tween_ = 0;
};

}  // namespace eng
