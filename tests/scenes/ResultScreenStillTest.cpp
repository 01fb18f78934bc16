// The result dialog costs nothing once it has opened: after its entrance and the winners' celebration,
// frame after frame draws the same picture, so the renderer presents nothing new.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "MainGameFixture.h"
#include "StillScreen.h"
#include "ui/Dialog.h"

namespace dc::test {

TEST(ResultScreen, OnceTheDialogHasOpenedAndTheWinnersHaveCelebratedNoFrameIsDrawnAgain) {
    for (uint64_t seed : {5, 8}) {
        SCOPED_TRACE(seed);
        MainGameFixture f(seed, true);
        ASSERT_TRUE(f.FillTheBoard());
        ASSERT_TRUE(f.harness().advanceUntil([&] { return f.director().finished(); }, 150));
        f.harness().advance(3.0);  // the dialog opens, the winners celebrate
        ASSERT_FALSE(f.dialogs().getActiveDialogs().empty());
        f.DrawFrame();
        const unsigned long presented = f.sdl()->presentedFrames();
        const std::set<std::string> changed = ChangingItems(f.engine(), 240, [&] { f.DrawFrame(); });
        EXPECT_TRUE(changed.empty()) << changed.size() << " drawn items change:\n" << Lines(changed);
        EXPECT_EQ(f.sdl()->presentedFrames(), presented) << "frames drawn on a still screen";
    }
}

}  // namespace dc::test
