// Every free-play board size in the real match scene, drawn offscreen: the board stays on the screen
// below the HUD and clear of both castles, its boxes are no smaller targets than the main game's, and
// the picture of each size is written (into DC_SCREENSHOT_DIR when set, for docs/screenshots).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "MainGameFixture.h"
#include "match/FreePlaySetup.h"
#include "platform/device/PreferredLocales.h"
#include "platform/scene/Camera.h"
#include "scenes/Battlefield.h"

namespace dc::test {
namespace {

constexpr float kMainGameBoxWidth = 84;   // pixels of a 6 x 4 box at 1280 x 720
constexpr float kHudBottom = 130;         // the pause button's lower edge
constexpr float kCastleHalfWidth = 2.6f;  // world units of a castle's picture

TEST(FreePlayBoardSizes, EveryBoardFitsTheScreenBetweenTheCastlesWithBoxesAsLargeAsToday) {
    MainGameFixture f(
        11, true, [](TestDatabase&) { eng::PreferredLocales::setOverride(std::vector<std::string>{"en"}); });
    const char* dir = std::getenv("DC_SCREENSHOT_DIR");
    const std::string out = dir != nullptr ? dir : f.harness().dataFolder();
    for (const BoardSize size : FreePlaySizes()) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        FreePlaySetup setup;
        setup.size = size;
        setup.opponent = FreePlayOpponent::Demo;
        f.gameplay().freePlay = setup;
        f.harness().loadScene(MainGameScene::kName, MainGameScene::build);
        f.harness().advanceFrames(1);
        ASSERT_EQ(f.board().boardWidth, size.width);
        ASSERT_EQ(f.board().boardHeight, size.height);

        // The camera at rest over board play, a few lines of the demo drawn.
        ASSERT_TRUE(f.harness().advanceUntil(
            [&] { return f.gameplay().gameState == GameState::BoardPlay && f.gameplay().stats.lines >= 6; },
            60));
        const eng::Camera& camera = *f.view().camera;
        const eng::Vec2 a = camera.worldToScreen(f.board().groundSides[0]);
        const eng::Vec2 b = camera.worldToScreen(f.board().groundSides[1]);
        const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        EXPECT_GE((right - left) / static_cast<float>(size.width), kMainGameBoxWidth - 0.5f);
        EXPECT_GE(top, kHudBottom);
        EXPECT_LE(bottom, 720);
        const Battlefield& field = *f.director().battlefield;
        const float castleOne =
            camera.worldToScreen({field.CastleX(PlayersSide::PlayerOne) + kCastleHalfWidth, 0, 0}).x;
        const float castleTwo =
            camera.worldToScreen({field.CastleX(PlayersSide::PlayerTwo) - kCastleHalfWidth, 0, 0}).x;
        EXPECT_LT(castleOne, left);
        EXPECT_GT(castleTwo, right);
        EXPECT_GE(camera.worldToScreen({field.CastleX(PlayersSide::PlayerOne) - kCastleHalfWidth, 0, 0}).x,
                  0);
        EXPECT_LE(camera.worldToScreen({field.CastleX(PlayersSide::PlayerTwo) + kCastleHalfWidth, 0, 0}).x,
                  1280);

        ASSERT_TRUE(f.Screenshot(out + "/freeplay-board-" + std::to_string(size.width) + "x" +
                                 std::to_string(size.height) + ".png"));
    }
    f.gameplay().freePlay.reset();
}

}  // namespace
}  // namespace dc::test
