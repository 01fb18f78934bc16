// The health bar's tween.
#include "battle/CharacterHealthBar.h"

#include <algorithm>

#include "platform/scene/Node.h"

// Shows a health share as the scale of a child node, looked up by name on each call; without that
// child only the stored target changes.
eng::Node* CharacterHealthBar::fillerGo() const {
    return node().find(fillerName);
}

void CharacterHealthBar::SetHealth(float healthPercent) {
    target_ = std::clamp(healthPercent, 0.f, 1.f);
    cancelTween(scaleTweenId);
    scaleTweenId = 0;
    if (eng::Node* filler = fillerGo()) {
        eng::Vec3 goal = eng::Vec3::lerp(emptyModeScale, filledModeScale, target_);
        scaleTweenId = scaleTo(*filler, goal, tweenDuration);
    }
}
