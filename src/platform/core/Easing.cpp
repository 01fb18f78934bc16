// Robert Penner's easing equations on normalised time, plus the spring, shake and punch curves.
#include "platform/core/Easing.h"

#include <cmath>
#include <numbers>
#include <string>

namespace eng {
namespace {

// Maps a normalised time t to a curve value: evaluateEase() picks the formula, and easeFromName()
// turns a text name into the value it switches on. Progress curves go from 0 to 1, some straying
// outside on the way, while shake and punch are offsets that start and end at 0. t should stay
// within 0..1: some cases pin their ends, others run on past them, and the circular ones can meet
// the root of a negative number.
constexpr float pi = std::numbers::pi_v<float>;

// Four arcs of one parabola. The first climbs from 0 to 1; each later one is centred on its own
// stretch and dips less deeply, to 0.75, 0.9375 and 0.984375, returning to 1 at both its ends.
float outBounce(float t) {
    if (t < 1 / 2.75f)
        return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        // 1.5 / 2.75 is the middle of this arc. At its ends t is half of 1 / 2.75 away, which
        // gives 0.25 + 0.75 = 1, so the arcs join without a jump.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float inElastic(float t) {
    // The ends are pinned because the formula misses 0 slightly: at t = 0 it would give about
    // -0.0005.
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0 : 1;
    // s is a quarter of the period p, so the sine is at -1 when t reaches the end and the result
    // there is exactly 1.
    const float p = 0.3f, s = p / 4;
    t -= 1;
    return -(std::pow(2.f, 10 * t) * std::sin((t - s) * (2 * pi) / p));
}

// inElastic() turned round, 1 - inElastic(1 - t): it overshoots first and then settles on 1.
float outElastic(float t) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0 : 1;
    const float p = 0.3f, s = p / 4;
    return std::pow(2.f, -10 * t) * std::sin((t - s) * (2 * pi) / p) + 1;
}

float inOutElastic(float t) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0 : 1;
    // The period is half as long again because t covers twice the distance below, from -1 to 1.
    const float p = 0.3f * 1.5f, s = p / 4;
    t = t * 2 - 1;
    // Both halves give 0.5 at t = 0, the middle, so the switch leaves no jump.
    if (t < 0)
        return -0.5f * (std::pow(2.f, 10 * t) * std::sin((t - s) * (2 * pi) / p));
    return std::pow(2.f, -10 * t) * std::sin((t - s) * (2 * pi) / p) * 0.5f + 1;
}

}  // namespace

float evaluateEase(Ease ease, float t) {
    // Sets how far the back curves overshoot: InBack dips to about -0.1 near t = 0.42 before it
    // rises.
    const float back = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            // In the in-out curves the halves must agree at t = 0.5; here both give 0.5.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            // The out curves use u = t - 1, running from -1 to 0, to play the in curve backwards.
            // An odd power is already negative and gets 1 added; an even power, as in OutQuart, is
            // subtracted from 1.
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f)
                return 4 * t * t * t;
            // Over the second half u runs from -1 to 0, so the value goes from -0.5 + 1 = 0.5 up
            // to 1.
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f)
                return 8 * t * t * t * t;
            float u = t - 1;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1;
            return u * u * u * u * u + 1;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f)
                return 16 * t * t * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u * u * u + 1;
        }
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(pi * t) - 1);
        case Ease::InExpo:
            // The power is still 2^-10 at t = 0, so the start is pinned to 0; OutExpo pins its end
            // for the same reason.
            return t <= 0 ? 0 : std::pow(2.f, 10 * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0 || t >= 1)
                return t <= 0 ? 0 : 1;
            return t < 0.5f ? 0.5f * std::pow(2.f, 20 * t - 10) : 1 - 0.5f * std::pow(2.f, -20 * t + 10);
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc:
            if (t < 0.5f)
                return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
            {
                float u = 2 * t - 2;
                return 0.5f * (std::sqrt(1 - u * u) + 1);
            }
        case Ease::InBounce:
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            // Each half plays a whole bounce at double speed and half height, the first one
            // reversed: at t = 0.25 outBounce(0.5) is 0.765625, giving 0.1171875.
            return t < 0.5f ? 0.5f * (1 - outBounce(1 - 2 * t)) : 0.5f * outBounce(2 * t - 1) + 0.5f;
        case Ease::InBack:
            return t * t * ((back + 1) * t - back);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((back + 1) * u + back) + 1;
        }
        case Ease::InOutBack: {
            // Each half is scaled to half height, so the larger factor brings the overshoot back
            // to about 0.1.
            const float s = back * 1.525f;
            float u = t * 2;
            if (u < 1)
                return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::InElastic:
            return inElastic(t);
        case Ease::OutElastic:
            return outElastic(t);
        case Ease::InOutElastic:
            return inOutElastic(t);
        case Ease::Spring:
            // Also keeps the power below from a negative base, which has no real result for the
            // exponent 2.2.
            if (t >= 1)
                return 1;
            return (std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
                   (1 + 1.2f * (1 - t));
        case Ease::Shake:
            if (t <= 0 || t >= 1)
                return 0;
            // Four full swings whose height shrinks evenly to nothing.
            return std::sin(t * pi * 8) * (1 - t);
        case Ease::Punch:
            if (t <= 0 || t >= 1)
                return 0;
            // One swing lasts 0.3 of the time, and its height halves every 0.1.
            return std::pow(2.f, -10 * t) * std::sin(t * (2 * pi) / 0.3f);
    }
    // Reached only by a value outside the enumeration, which then acts as linear.
    return t;
}

// Names must match exactly, including case, and "punch" is listed without the "ease" prefix. An
// unknown or empty name gives Linear with no warning, so a misspelt one shows only as an even
// motion. A new curve needs an entry here as well as a case in evaluateEase().
Ease easeFromName(std::string_view name) {
    static const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::Linear},
        {"easeInQuad", Ease::InQuad},
        {"easeOutQuad", Ease::OutQuad},
        {"easeInOutQuad", Ease::InOutQuad},
        {"easeInCubic", Ease::InCubic},
        {"easeOutCubic", Ease::OutCubic},
        {"easeInOutCubic", Ease::InOutCubic},
        {"easeInQuart", Ease::InQuart},
        {"easeOutQuart", Ease::OutQuart},
        {"easeInOutQuart", Ease::InOutQuart},
        {"easeInQuint", Ease::InQuint},
        {"easeOutQuint", Ease::OutQuint},
        {"easeInOutQuint", Ease::InOutQuint},
        {"easeInSine", Ease::InSine},
        {"easeOutSine", Ease::OutSine},
        {"easeInOutSine", Ease::InOutSine},
        {"easeInExpo", Ease::InExpo},
        {"easeOutExpo", Ease::OutExpo},
        {"easeInOutExpo", Ease::InOutExpo},
        {"easeInCirc", Ease::InCirc},
        {"easeOutCirc", Ease::OutCirc},
        {"easeInOutCirc", Ease::InOutCirc},
        {"easeInBounce", Ease::InBounce},
        {"easeOutBounce", Ease::OutBounce},
        {"easeInOutBounce", Ease::InOutBounce},
        {"easeInBack", Ease::InBack},
        {"easeOutBack", Ease::OutBack},
        {"easeInOutBack", Ease::InOutBack},
        {"easeInElastic", Ease::InElastic},
        {"easeOutElastic", Ease::OutElastic},
        {"easeInOutElastic", Ease::InOutElastic},
        {"easeSpring", Ease::Spring},
        {"easeShake", Ease::Shake},
        {"punch", Ease::Punch},
    };
    for (const auto& [text, ease] : names) {
        if (name == text) {
            return ease;
        }
    }
    return Ease::Linear;
}

}  // namespace eng
