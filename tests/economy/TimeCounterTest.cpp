// TimeCounter: counts down from 10 once a second while shown, and starts again at 10 when shown again.
#include <gtest/gtest.h>

#include "economy/TimeCounter.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"

TEST(TimeCounter, CountsDownOnceASecondFromTenToZeroAndStopsThere) {
    dc::test::HeadlessHarness harness;
    eng::Node& node = harness.root().createChild("Counter");
    auto& label = node.addComponent<eng::Label>();
    auto& counter = node.addComponent<TimeCounter>();
    // The first frame shows the starting value; a whole second has to pass before the first step
    // down.
    harness.advanceFrames(1);
    EXPECT_EQ(label.text, "10");
    harness.advance(1.0);
    EXPECT_EQ(label.text, "9");
    harness.advance(9.0);
    EXPECT_EQ(label.text, "0");
    // Three more seconds after reaching 0 must not take the counter below it.
    harness.advance(3.0);
    EXPECT_EQ(label.text, "0");
    EXPECT_EQ(counter.counter, 0);
}

TEST(TimeCounter, ShownHiddenAndShownAgainStartsAgainAtTen) {
    dc::test::HeadlessHarness harness;
    eng::Node& node = harness.root().createChild("Counter");
    auto& label = node.addComponent<eng::Label>();
    node.addComponent<TimeCounter>();
    harness.advance(4.0);
    ASSERT_EQ(label.text, "6");
    node.setActive(false);
    harness.advance(2.0);
    EXPECT_EQ(label.text, "6");  // stopped while hidden
    node.setActive(true);
    // No frame runs between showing the node and this check, so the label is reset by the
    // activation itself, from 6 back to 10.
    EXPECT_EQ(label.text, "10");
    harness.advance(1.0);
    EXPECT_EQ(label.text, "9");
}
