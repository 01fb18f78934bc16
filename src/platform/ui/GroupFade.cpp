// Group alpha fades.
#include "platform/ui/GroupFade.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace eng {

// Fades a group's alpha and works out what the groups above a node leave of it. fadeTo() cancels
// the running tween first, so that two never write alpha at once, and goes on from the current
// value.
void GroupFade::fadeTo(float target, float duration, Ease ease, std::function<void()> onDone) {
    cancelTween(tween_);
    tween_ = 0;
    target = std::clamp(target, 0.0f, 1.0f);
    if (duration <= 0) {
        alpha = target;
        if (onDone) {
            onDone();
        }
        return;
    }
    tween_ = tweenFloat(alpha, target, duration, [this](float v) { alpha = v; },
                        {.ease = ease, .onComplete = std::move(onDone)});
}

float GroupFade::alphaOf(const Node& node) {
    float a = 1;
    for (const Node* n = &node; n; n = n->parent()) {
        for (GroupFade* g : n->getComponents<GroupFade>()) {
            if (g->enabled()) {
                // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
                a *= std::clamp(g->alpha, 0.0f, 1.0f);
            }
        }
    }
    return a;
}

}  // namespace eng
