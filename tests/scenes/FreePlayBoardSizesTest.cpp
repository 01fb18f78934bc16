// Every free-play board size in the real match scene, drawn offscreen: the board stays on the screen
// below the HUD and clear of both castles, its boxes are no smaller targets than the main game's, and
// the picture of each size is written (into DC_SCREENSHOT_DIR when set, for docs/screenshots). The
// battle follows the size: the castles' health and the soldiers' size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "MainGameFixture.h"
#include "battle/BattleManager.h"
#include "battle/CastleObject.h"
#include "battle/CharacterScript.h"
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

// The soldiers keep their size on every free-play board (its boxes keep theirs); the castles' health grows
// with the square root of the box count against the main game's 24, so that the larger number of soldiers
// of a larger board takes about as long to bring a castle down. The main game's 6 x 4 match is untouched.
TEST(FreePlayBoardSizes, TheBattleScalesTheCastlesHealthToTheBoxCountAndKeepsTheSoldiersSize) {
    MainGameFixture f(11);
    struct Case {
        std::optional<BoardSize> freePlay;  // none: the main game
        float healthScale;
    };
    const Case cases[] = {{std::nullopt, 1},
                          {BoardSize{6, 4}, 1},
                          {BoardSize{3, 3}, std::sqrt(9.0f / 24)},
                          {BoardSize{9, 7}, std::sqrt(63.0f / 24)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freePlay
                         ? std::to_string(c.freePlay->width) + " x " + std::to_string(c.freePlay->height)
                         : std::string("main game"));
        if (c.freePlay) {
            FreePlaySetup setup;
            setup.size = *c.freePlay;
            setup.opponent = FreePlayOpponent::Demo;
            f.gameplay().freePlay = setup;
        } else {
            f.gameplay().freePlay.reset();
        }
        f.harness().loadScene(MainGameScene::kName, MainGameScene::build);
        f.harness().advanceFrames(2);
        const Battlefield& field = *f.director().battlefield;
        for (CastleObject* castle : field.castles) {
            ASSERT_GT(castle->castle.health, 0);
            EXPECT_FLOAT_EQ(castle->totalHealth, float(castle->castle.health) * c.healthScale);
        }
        // A soldier dropped on the board: its template's size on every free-play board, 4 / rows in the main
        // game (whose 4 rows give the same).
        BattleManager& battle = *field.battle;
        battle.InstantiateCharacter(PlayersSide::PlayerOne, 1, field.BoxSpawnPoint(XY(0, 0)), XY(0, 0));
        const float templateScale =
            battle.GetCharacterByRank(0, PlayersSide::PlayerOne).soldierTemplate->localScale().x;
        f.harness().advance(1.0);  // the landing's squash is over
        EXPECT_FLOAT_EQ(battle.instantiatedCharacters.back()->node().localScale().x, templateScale);
    }
    f.gameplay().freePlay.reset();
}

}  // namespace
}  // namespace dc::test
