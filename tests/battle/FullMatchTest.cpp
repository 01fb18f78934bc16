// A whole match headless: the real match controller, board and computer opponent, the shipped database,
// and the battle on real physics wired into the match; PlayerOne's turns run out and get random lines.
#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "battle/CastleObject.h"
#include "battle/CharacterScript.h"
#include "scenes/Battlefield.h"
#include "support/MatchScene.h"
#include "support/TestDatabase.h"

namespace {

TEST(FullMatch, BoardSoldiersFightTheBattleAndItsWinnerEndsTheMatch) {
    dc::test::MatchScene scene(dc::test::MatchScene::Options{6, 4, 21, false});
    dc::test::TestDatabase db;
    // The players exist before the match scene starts (the opponent search builds them).
    GameplayManager& gameplay = scene.gameplay();
    gameplay.InitializePlayers();
    Player& two = *gameplay.GetPlayer(PlayersSide::PlayerTwo);
    two.userProfile.armyType = ArmyType::Knights;
    two.userProfile.castle = db.orm().GetCastleByIndex(1).value();
    Battlefield& field = Battlefield::Build(scene.harness().root());
    BattleManager& battle = *field.battle;
    // PlayerOne's army and castle come from the stored profile, the opponent's from its Player.
    scene.parts().UseBattle(battle);
    int spawned = 0, castleHealthEvents = 0;
    battle.links.shakeCameraInYDirections = [&] { ++spawned; };
    scene.harness().advanceFrames(1);

    gameplay.GetPlayer(PlayersSide::PlayerOne)->onCastleHealthChanged.add([&] { ++castleHealthEvents; });
    scene.ai().SetHardness(50);
    gameplay.GameplaySceneLoaded();
    ASSERT_TRUE(scene.harness().advanceUntil([&] { return battle.battleStarted; }, 3600));
    EXPECT_EQ(gameplay.gameState, GameState::InBattle);
    EXPECT_EQ(battle.charactersOfPlayerOne.size() + battle.charactersOfPlayerTwo.size(), 24u);
    EXPECT_EQ(spawned, 24);
    // Each side's attack is the castle damage of the soldiers it produced.
    float attackOne = 0;
    for (CharacterScript* s : battle.charactersOfPlayerOne) {
        attackOne += s->damageEffectToCastle;
    }
    EXPECT_FLOAT_EQ(gameplay.GetPlayer(PlayersSide::PlayerOne)->userProfile.currentAttack, attackOne);
    EXPECT_FLOAT_EQ(field.castles[1]->totalHealth, 125);  // castle idx 1 of the shipped table
    EXPECT_EQ(gameplay.GetPlayer(PlayersSide::PlayerTwo)->userProfile.castleObject, field.castles[1]);

    const double start = scene.Now();
    ASSERT_TRUE(
        scene.harness().advanceUntil([&] { return gameplay.gameState == GameState::ShowingResults; }, 120));
    EXPECT_GT(scene.Now() - start, 3);
    EXPECT_TRUE(battle.matchEndStarted);
    EXPECT_EQ(castleHealthEvents > 0, field.castles[0]->currentHealth < field.castles[0]->totalHealth);
    const CastleObject& one = *field.castles[0];
    const CastleObject& theirs = *field.castles[1];
    if (one.castleState == CastleObject::CastleState::Destroyed) {
        EXPECT_EQ(gameplay.winner, PlayersSide::PlayerTwo);
    } else if (theirs.castleState == CastleObject::CastleState::Destroyed) {
        EXPECT_EQ(gameplay.winner, PlayersSide::PlayerOne);
    } else {
        EXPECT_TRUE(battle.instantiatedCharacters.empty());
        EXPECT_EQ(gameplay.winner, one.healthShare() >= theirs.healthShare() ? PlayersSide::PlayerOne
                                                                             : PlayersSide::PlayerTwo);
    }
}

}  // namespace
