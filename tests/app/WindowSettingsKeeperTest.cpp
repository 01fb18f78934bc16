// Saving the window's placement once the player is done with it: not at every step of a drag, once
// the window has settled, at exit, and never when nothing changed.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/WindowSettingsKeeper.h"
#include "data/WindowSettings.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"

namespace {

// Runs WindowSettingsKeeper against a real SDL window and a test database. The tests move the
// window, report the change, and pass invented times to update, so the settling delay is checked
// without waiting for it. What was saved is then read back by SQL, through WindowSettings, or by
// opening another window with it.
class WindowSettingsKeeperTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // A step of a drag: the window moves and the window system reports it.
    void dragTo(eng::SdlRenderer& window, int x, int y) {
        // SDL moves the window, but the tests run no event loop, so the change is reported by
        // hand.
        SDL_SetWindowPosition(window.window(), x, y);
        window.windowChanged();
    }
    std::int64_t savedX() { return database.value("SELECT x FROM windowSettings"); }
    std::int64_t rows() {
        // The table may not exist before the first save, and counting its rows would then be an
        // SQL error. A missing table therefore counts as 0 rows.
        return database.value("SELECT count(*) FROM sqlite_master WHERE name = 'windowSettings'") == 0
                   ? 0
                   : database.value("SELECT count(*) FROM windowSettings");
    }

    dc::test::HeadlessHarness harness;
    dc::test::TestDatabase database;
    SqlConnection& db() { return database.dbManager().dynamicDB(); }
};

TEST_F(WindowSettingsKeeperTest, ADragIsSavedOnceItHasSettled) {
    eng::SdlRenderer window(eng::SdlRendererOptions{.software = true, .placement = eng::WindowPlacement{}});
    WindowSettingsKeeper keeper(window, db());
    double t = 1.0;
    for (int x = 10; x <= 100; x += 10, t += 1.0 / 60) {
        dragTo(window, x, 20);
        keeper.update(t);
    }
    // The last step was at about 1.15 s and t has since moved on by one frame of 1/60 s. This
    // check thus falls about 0.03 s before the delay has passed since that step, and the next one
    // about 0.03 s after it.
    keeper.update(t + WindowSettingsKeeper::kSettleSeconds - 0.05);
    EXPECT_EQ(rows(), 0) << "saved during the drag";
    keeper.update(t + WindowSettingsKeeper::kSettleSeconds + 0.01);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(savedX(), 100);
}

TEST_F(WindowSettingsKeeperTest, AMoveRightBeforeTheEndIsSavedAtExit) {
    eng::SdlRenderer window(eng::SdlRendererOptions{.software = true, .placement = eng::WindowPlacement{}});
    WindowSettingsKeeper keeper(window, db());
    dragTo(window, 42, 20);
    keeper.update(1.0);
    // No time passes after the update, so only the explicit save can have written the row.
    keeper.saveNow();
    EXPECT_EQ(savedX(), 42);
    EXPECT_EQ(WindowSettings::Load(db())->y, 20);
}

TEST_F(WindowSettingsKeeperTest, NothingChangedWritesNothing) {
    eng::SdlRenderer window(eng::SdlRendererOptions{.software = true, .placement = eng::WindowPlacement{}});
    WindowSettingsKeeper keeper(window, db());
    window.windowChanged();  // a focus change: the window stays where it is
    keeper.update(1.0);
    keeper.update(2.0);
    keeper.saveNow();
    EXPECT_EQ(rows(), 0);
}

TEST_F(WindowSettingsKeeperTest, TheSavedPlacementOpensTheNextWindow) {
    {
        eng::SdlRenderer window(
            eng::SdlRendererOptions{.software = true, .placement = eng::WindowPlacement{}});
        WindowSettingsKeeper keeper(window, db());
        SDL_SetWindowSize(window.window(), 800, 450);
        dragTo(window, 64, 32);
        keeper.saveNow();
    }
    // The first window and its keeper are gone by now, so the placement can only come from the
    // reopened database.
    database.reopen();
    eng::SdlRenderer next(
        eng::SdlRendererOptions{.software = true, .placement = WindowSettingsKeeper::saved(db())});
    const eng::WindowPlacement now = next.placement();
    EXPECT_EQ(now.x, 64);
    EXPECT_EQ(now.y, 32);
    EXPECT_EQ(now.width, 800);
    EXPECT_EQ(now.height, 450);
}

}  // namespace
