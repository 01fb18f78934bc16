// A soldier's health bar: the filled part's scale follows the health share with a short tween.
#pragma once

#include <string>

#include "platform/core/Tween.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

class CharacterHealthBar : public eng::Cloneable<CharacterHealthBar> {
public:
    std::string fillerName = "Filler";  // child node that is the filled part
    eng::Vec3 filledModeScale = eng::Vec3::one();
    eng::Vec3 emptyModeScale{0, 1, 1};
    float tweenDuration = 0.5f;  // seconds
    eng::TweenId scaleTweenId = 0;

    eng::Node* fillerGo() const;
    // healthPercent is clamped to 0..1; the previous tween is cancelled first.
    void SetHealth(float healthPercent);
    float shownPercent() const { return target_; }

private:
    float target_ = 1;
};
