// The match scene's themes: the arena's background and both castles from the players' rows, and the
// battlefield castle's layers following every damage event down to its fall.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleManager.h"
#include "battle/CastleObject.h"
#include "board/BoxView.h"
#include "platform/render/Sprite.h"
#include "scenes/MainGameFixture.h"
#include "ui/display/CastleThemeSetter.h"
#include "ui/display/ThemeManager.h"

namespace {

// A player in the arena of level 4 who owns castle idx 9 (castle02, level 1).
void ArenaFourCastleNine(dc::test::TestDatabase& db) {
    // Castles up to idx 9 are marked as owned first, so that the castle chosen below is one the
    // player has.
    db.exec("update Castle set purchased = 1 where idx <= 9");
    // The profile stores row ids, not idx values, so the arena and the castle are looked up by idx
    // instead of assuming that the two numbers agree.
    db.exec(
        "update UserProfile set level = 4, XP = 0, currentArenaId = (select id from Arena where idx = 4), "
        "currentCastleId = (select id from Castle where idx = 9)");
}

eng::Sprite& Layer(dc::test::MainGameFixture& m, PlayersSide side, int layer) {
    // The layers form one flat list with four entries per side, so layer 0 of the side with index
    // 1 is entry 4. A layer must stay within 0 to 3: a larger one could land on the other side's
    // castle without an error, as at() only rejects positions beyond the whole list.
    CastleThemeSetter* setter = m.director().castleLayers.at(static_cast<size_t>(ToIndex(side) * 4 + layer));
    return *setter->node().getComponent<eng::Sprite>();
}

TEST(MatchThemes, TheArenaAndBothCastlesFollowThePlayersRows) {
    dc::test::MainGameFixture m(7, false, ArenaFourCastleNine);
    ASSERT_NE(ThemeManager::instance, nullptr);
    EXPECT_EQ(ThemeManager::instance->Current_Arena_Theme->arenaForTheme.arenaName, "Arena4");
    const eng::Node* backdrop =
        m.harness().root().find("TutorialCamera/Main2DCamera/Main3DCamera/ArenaBackground");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getComponent<eng::Sprite>()->picture,
              "DotsAndBoxes/Themes/Arenas/Arena4/arenaBackground");

    EXPECT_EQ(Layer(m, PlayersSide::PlayerOne, 0).picture,
              "DotsAndBoxes/Themes/Castles/castle02/Castle02_Layer01_Healthy");
    EXPECT_FALSE(Layer(m, PlayersSide::PlayerOne, 1).enabled());  // level 1 at the outer place: keep only
    const Castle& bot = m.gameplay().GetPlayer(PlayersSide::PlayerTwo)->userProfile.castle;
    // The opponent's castle is not fixed by the test, so the expected name is worked out from its
    // row. Four idx values share a castle picture set: idx 9 gives 9 / 4 = 2 and thus "02". The
    // single leading zero fits idx values below 40.
    const std::string t = "0" + std::to_string(bot.idx / 4);
    EXPECT_EQ(Layer(m, PlayersSide::PlayerTwo, 0).picture,
              "DotsAndBoxes/Themes/Castles/castle" + t + "/Castle" + t + "_Layer01_Healthy");
}

TEST(MatchThemes, TheBoardWearsTheArenasTilesAndGround) {
    dc::test::MainGameFixture m(7, false, ArenaFourCastleNine);
    // The board is not expected to be ready at once, so the boxes are read only after the view
    // reports that it is built.
    ASSERT_TRUE(m.harness().advanceUntil([&] { return m.view().built(); }, 5));
    EXPECT_EQ(m.view().GetBoxView(XY(0, 0))->mainBody->picture,
              "DotsAndBoxes/Themes/Arenas/Arena4/boardTile");
    EXPECT_EQ(m.view().GetBoxView(XY(2, 1))->mainBody->picture,
              "DotsAndBoxes/Themes/Arenas/Arena4/boardTile");
    const eng::Node* ground = m.board().boxesParent->find("BoardGround");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getComponent<eng::Sprite>()->picture, "DotsAndBoxes/Themes/Arenas/Arena4/boardGround");
}

TEST(MatchThemes, ABattlefieldCastleChangesItsPicturesOnEveryDamageEventDownToItsFall) {
    dc::test::MainGameFixture m(7, false, ArenaFourCastleNine);
    CastleObject& castle = *BattleManager::instance->GetCastleObject(PlayersSide::PlayerOne);
    const float total = castle.totalHealth;
    ASSERT_GT(total, 0);
    const char* states[] = {"Damaged1", "Damaged2", "Damaged3", "Destroyed"};
    int events = 0;
    castle.onCastleDamage.add([&] { ++events; });
    for (int step = 0; step < 4; ++step) {
        // Each hit takes 26% of the full health, leaving about 74%, 48% and 22%. The fourth brings
        // the sum to 104%, so the castle surely falls despite rounding, and each hit lands in a
        // new state.
        castle.ReceiveDamage(total * 0.26f);
        EXPECT_EQ(Layer(m, PlayersSide::PlayerOne, 0).picture,
                  std::string("DotsAndBoxes/Themes/Castles/castle02/Castle02_Layer01_") + states[step]);
    }
    // One event per hit is required, the final one included, so no hit may be silent or reported
    // twice.
    EXPECT_EQ(events, 4);
    // The other side's castle must keep its healthy picture, which shows that the damage reached
    // only the layers of the side that was hit.
    EXPECT_EQ(Layer(m, PlayersSide::PlayerTwo, 0).picture.find("Healthy") != std::string::npos, true);
}

}  // namespace
