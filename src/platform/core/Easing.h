// Easing curves: every standard Penner easing, plus spring, shake and punch.
#pragma once

#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    Spring,  // overshoots and settles on the end value
    Shake,   // decaying oscillation around the start value, ends at the start
    Punch,   // one quick jolt towards the end value, then back to the start
};

// Progress at t in [0, 1]: 0 at t = 0 and 1 at t = 1 for every curve but Shake and Punch, which return to 0.
float evaluateEase(Ease ease, float t);

// "easeInOutQuad" style names, for settings written as text; Linear for an unknown name.
Ease easeFromName(std::string_view name);

}  // namespace eng
