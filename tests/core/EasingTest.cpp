// Easing curves against Penner's formulas worked out by hand at sample points.
#include <gtest/gtest.h>

#include "platform/core/Easing.h"

using eng::Ease;

namespace {

// Holds evaluateEase to a table of points, each a curve, a time and the value expected there, and
// then to rules that go beyond single points: where the curves begin and end, and whether they
// overshoot. The functions are pure, so neither the order of the rows nor that of the tests
// matters.
struct Sample {
    Ease ease;
    float t;
    float expected;
};

// The in-out rows mostly follow from the in rows: the first half is the in curve at double time
// and half height, so InOutQuad at 0.25 is 0.5 * 0.5 / 2 = 0.125. InOutBack does not fit this, as
// it overshoots more. OutBounce at 0.2 is still on the first arc, 7.5625 * 0.04 = 0.3025, and
// InBounce mirrors OutBounce: 1 - 0.765625 = 0.234375.
const Sample kSamples[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
};

}  // namespace

TEST(Easing, MatchesThePennerFormulasAtSamplePoints) {
    for (const Sample& s : kSamples) {
        EXPECT_NEAR(eng::evaluateEase(s.ease, s.t), s.expected, 2e-5)
            << "ease " << static_cast<int>(s.ease) << " at t = " << s.t;
    }
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExceptShakeAndPunch) {
    // Walks the enumerators by number, which relies on Punch being the last one and on no gaps. A
    // curve added after Punch would not be tested here.
    for (int i = 0; i <= static_cast<int>(Ease::Punch); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(eng::evaluateEase(e, 0), 0, 1e-5) << i;
        // These two swing about their start and come back to it, so they end at 0.
        float end = (e == Ease::Shake || e == Ease::Punch) ? 0.f : 1.f;
        EXPECT_NEAR(eng::evaluateEase(e, 1), end, 1e-5) << i;
    }
}

TEST(Easing, SpringOvershootsAndPunchMovesTowardsTheEnd) {
    float peak = 0;
    // Steps of 0.01 are fine enough here, as a single sample above 1 proves the overshoot.
    for (float t = 0; t < 1; t += 0.01f) {
        peak = std::max(peak, eng::evaluateEase(Ease::Spring, t));
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_GT(eng::evaluateEase(Ease::Punch, 0.05f), 0.3f);
    EXPECT_NE(eng::evaluateEase(Ease::Shake, 0.1f), 0.f);
}

TEST(Easing, NamesMapToCurvesAndUnknownNamesAreLinear) {
    EXPECT_EQ(eng::easeFromName("easeInCirc"), Ease::InCirc);
    EXPECT_EQ(eng::easeFromName("easeOutElastic"), Ease::OutElastic);
    // An unknown name is not an error but falls back to Linear.
    EXPECT_EQ(eng::easeFromName("wobble"), Ease::Linear);
}
