// First check that the headless harness drives the engine.
#include <gtest/gtest.h>

#include "support/HeadlessHarness.h"

TEST(HeadlessHarness, AdvancesVirtualTimeInWholeFrames) {
    dc::test::HeadlessHarness h;
    double before = h.engine().clock().time();
    h.advance(1.0);
    EXPECT_NEAR(h.engine().clock().time() - before, 1.0, 1e-9);
}
