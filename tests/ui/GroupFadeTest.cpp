// Group fades: alpha over time and the combined alpha of nested groups.
#include <gtest/gtest.h>

#include "platform/ui/GroupFade.h"
#include "support/HeadlessHarness.h"

namespace {

// Moves engine time on by hand and checks the alpha a fade has reached, when its callback has run,
// and how a new fade takes over from a running one. The last test needs no time: it multiplies the
// alphas of nested groups.
TEST(GroupFade, FadesToItsTargetOverTheDurationAndCallsBack) {
    dc::test::HeadlessHarness h;
    auto& fade = h.root().createChild("Dialog").addComponent<eng::GroupFade>();
    bool done = false;
    fade.fadeTo(0, 0.5f, eng::Ease::Linear, [&] { done = true; });
    h.advance(0.25);
    // Half of the 0.5 seconds has passed, so a linear fade from 1 to 0 stands near 0.5; the
    // tolerance absorbs the frame steps.
    EXPECT_NEAR(fade.alpha, 0.5f, 0.05f);
    EXPECT_TRUE(fade.isFading());
    h.advance(0.3);
    EXPECT_FLOAT_EQ(fade.alpha, 0);
    EXPECT_TRUE(done);
}

TEST(GroupFade, ReplacesARunningFadeAndSetsAtOnceForZeroDuration) {
    dc::test::HeadlessHarness h;
    auto& fade = h.root().createChild("Dialog").addComponent<eng::GroupFade>();
    fade.fadeOut(1);
    h.advance(0.5);
    fade.fadeTo(1, 0);
    EXPECT_FLOAT_EQ(fade.alpha, 1);
    // Were the first fade still running, this second would carry the alpha down to 0.
    h.advance(1);
    EXPECT_FLOAT_EQ(fade.alpha, 1);
}

TEST(GroupFade, MultipliesTheAlphasOfNestedGroups) {
    dc::test::HeadlessHarness h;
    eng::Node& outer = h.root().createChild("Outer");
    outer.addComponent<eng::GroupFade>().alpha = 0.5f;
    eng::Node& inner = outer.createChild("Inner");
    inner.addComponent<eng::GroupFade>().alpha = 0.4f;
    eng::Node& leaf = inner.createChild("Leaf");
    // The leaf has no group of its own and gets 0.5 * 0.4 from those above it; a node without any
    // group gives 1.
    EXPECT_FLOAT_EQ(eng::GroupFade::alphaOf(leaf), 0.2f);
    EXPECT_FLOAT_EQ(eng::GroupFade::alphaOf(h.root()), 1);
}

}  // namespace
