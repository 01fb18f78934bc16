// The battle controller: soldiers from closed boxes, the landing, the start, the rush cry, the end by
// health shares, and the resignation flow.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "platform/render/Gradient.h"
#include "platform/render/ParticleSystem.h"

namespace {

using P = PlayersSide;

class BattleManagerTest : public BattleFixture {};

// An ownership of 2 picks rank 2, the second entry of the fixture's tables: health 4 and attack 7.
// The attack is both returned and kept as the soldier's damage to a castle.
TEST_F(BattleManagerTest, BoxWithTwoOwnSidesGivesTheSecondTemplateAndReturnsItsAttack) {
    float attack = battle->InstantiateCharacter(P::PlayerOne, 2, field->BoxSpawnPoint({1, 1}), {1, 1});
    EXPECT_FLOAT_EQ(attack, 7);
    CharacterScript& s = *battle->instantiatedCharacters.back();
    EXPECT_FLOAT_EQ(s.totalHealth, 4);
    EXPECT_FLOAT_EQ(s.damageEffectToCastle, 7);
    EXPECT_EQ(s.spawnXY, XY(1, 1));
}

// 0 and 5 are the nearest values on either side of the valid range. A refused call must also leave
// no half-made soldier in the list.
TEST_F(BattleManagerTest, OwnershipOutsideOneToFourIsRefused) {
    for (int bad : {0, 5}) {
        EXPECT_THROW(battle->InstantiateCharacter(P::PlayerOne, bad, {0, 0, 0}, {0, 0}), std::out_of_range);
    }
    EXPECT_TRUE(battle->instantiatedCharacters.empty());
}

TEST_F(BattleManagerTest, SoldierDropsFromEighteenUnitsSquashedAndLandsAtFullScale) {
    const eng::Vec3 ground = field->BoxSpawnPoint({2, 3});
    CharacterScript& s = Spawn(P::PlayerTwo, 1, {2, 3});
    eng::Node& n = s.node();
    // No frame has run since the spawn, so this is the starting pose; the fall and the return to
    // full scale happen over the following frames.
    EXPECT_FLOAT_EQ(n.localPosition().y, ground.y + 18);
    // Four rows: 4 / 4 x its own scale, mirrored for PlayerTwo, then squashed to a fifth and stretched.
    EXPECT_FLOAT_EQ(n.localScale().x, -1.f / 5);
    EXPECT_FLOAT_EQ(n.localScale().y, 5);
    EXPECT_EQ(s.currentAnimation(), "spownfall_PlayerTwo");
    EXPECT_EQ(n.parent(), battle->charactersParent);
    EXPECT_EQ(battle->charactersParent->name(), "Characters Parent");
    // 0.6 s is enough for the drop and the scaling to finish, while the fall's animation gives way
    // to idle later.
    h.advance(0.6);
    EXPECT_NEAR(n.localPosition().y, ground.y, 1e-4);
    EXPECT_NEAR(n.localScale().x, -1, 1e-4);
    EXPECT_NEAR(n.localScale().y, 1, 1e-4);
    EXPECT_NEAR(n.localPosition().x, ground.x, 1e-4);
    h.advance(2.0);
    EXPECT_EQ(s.currentAnimation(), "idle_PlayerTwo");
}

TEST_F(BattleManagerTest, SoldiersShrinkAsTheBoardGetsMoreRows) {
    // The row count has to change before the spawn below. With 8 rows the scale is 4 / 8 = 0.5,
    // positive because PlayerOne is not mirrored.
    battle->links.boardHeight = [] { return 8; };
    CharacterScript& s = Spawn(P::PlayerOne, 1, {0, 0});
    h.advance(0.6);
    EXPECT_NEAR(s.node().localScale().x, 0.5, 1e-4);
}

TEST_F(BattleManagerTest, SpawnEffectFadesFromTheOwnersColourToWhite) {
    SpawnEffectGradient one = BattleManager::SpawnGradientFor(P::PlayerOne);
    SpawnEffectGradient two = BattleManager::SpawnGradientFor(P::PlayerTwo);
    ASSERT_EQ(one.colorKeys.size(), 2u);
    EXPECT_EQ(one.colorKeys[0].color, eng::Color::fromBytes(20, 40, 165, 255));
    EXPECT_FLOAT_EQ(one.colorKeys[0].time, 0.6f);
    EXPECT_EQ(one.colorKeys[1].color, eng::Color::white());
    EXPECT_FLOAT_EQ(one.colorKeys[1].time, 1.0f);
    EXPECT_EQ(two.colorKeys[0].color, eng::Color(1, 0, 0, 1));
    ASSERT_EQ(two.alphaKeys.size(), 2u);
    EXPECT_FLOAT_EQ(two.alphaKeys[0].alpha, 1);
    EXPECT_FLOAT_EQ(two.alphaKeys[0].time, 0.7f);
    EXPECT_FLOAT_EQ(two.alphaKeys[1].alpha, 0);
    EXPECT_FLOAT_EQ(two.alphaKeys[1].time, 1.0f);

    int coloured = 0;
    // Counts just the calls whose first colour is PlayerTwo's red, so a result of 1 proves both
    // the owner's colour and a single call for the spawn.
    battle->links.setSpawnGradient = [&](eng::Node&, const SpawnEffectGradient& g) {
        coloured += g.colorKeys[0].color == eng::Color(1, 0, 0, 1);
    };
    Spawn(P::PlayerTwo, 1, {0, 0});
    EXPECT_EQ(coloured, 1);
}

TEST_F(BattleManagerTest, SpawnGradientBecomesTheParticlesColourOverLifetime) {
    eng::Gradient g = ToGradient(BattleManager::SpawnGradientFor(P::PlayerTwo));
    // Colour keys at 0.6 and 1.0 and alpha keys at 0.7 and 1.0 merge by time into three: 0.6, 0.7
    // and 1.0.
    ASSERT_EQ(g.keys().size(), 3u);
    EXPECT_EQ(g.evaluate(0.6f), eng::Color(1, 0, 0, 1));
    // (0.7 - 0.6) / (1.0 - 0.6) = 0.25, so green has risen from 0 to 0.25 while alpha starts to
    // fall only from here.
    eng::Color at07 = g.evaluate(0.7f);  // a quarter of the way to white, still opaque
    EXPECT_NEAR(at07.g, 0.25f, 1e-5);
    EXPECT_NEAR(at07.a, 1, 1e-5);
    EXPECT_EQ(g.evaluate(1.0f), eng::Color(1, 1, 1, 0));
    // Halfway between the alpha keys: (0.85 - 0.7) / 0.3 = 0.5.
    EXPECT_NEAR(g.evaluate(0.85f).a, 0.5f, 1e-5);

    Spawn(P::PlayerOne, 1, {0, 0});
    eng::Node* effect = battle->charactersParent->find("SpawnEffect");
    ASSERT_NE(effect, nullptr);
    auto* particles = effect->getComponent<eng::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(particles->colorOverLifetime.evaluate(0.6f), eng::Color::fromBytes(20, 40, 165, 255));
}

TEST_F(BattleManagerTest, FightStepParticlesArePushedTowardsTheEnemyAndGoAfterTheirBurst) {
    // Rank 4 has 10 health, so the single point of damage below wounds the soldier without killing
    // it.
    CharacterScript& s = Spawn(P::PlayerTwo, 4, {3, 0});
    h.advance(3.0);  // the landing effect is gone
    s.Damage(1);
    eng::Node* burst = battle->charactersParent->find("AttackParticle");
    ASSERT_NE(burst, nullptr);
    // PlayerTwo faces left, so the push towards the enemy is along negative x.
    EXPECT_FLOAT_EQ(burst->getComponent<eng::ParticleSystem>()->force.x, -10);
    h.advance(2.5);
    EXPECT_EQ(battle->charactersParent->find("AttackParticle"), nullptr);
}

TEST_F(BattleManagerTest, GetReadyForBattleSortsTheSoldiersBySideAndStartsTheShield) {
    float shield = 0;
    battle->links.playStartGameShieldAnimation = [&](float d) { shield = d; };
    Spawn(P::PlayerOne, 1, {0, 0});
    Spawn(P::PlayerTwo, 1, {5, 0});
    Spawn(P::PlayerOne, 1, {0, 1});
    // Until this call the soldiers are known to the test just as spawned; here they are split into
    // the two side lists, and the given 2 s is handed on to the shield animation.
    battle->GetReadyForBattle(2);
    EXPECT_EQ(battle->charactersOfPlayerOne.size(), 2u);
    EXPECT_EQ(battle->charactersOfPlayerTwo.size(), 1u);
    EXPECT_FLOAT_EQ(shield, 2);
    EXPECT_EQ(clips, std::vector<BattleClip>{BattleClip::BattleStart});
}

TEST_F(BattleManagerTest, StartBattleTwiceStartsItOnce) {
    int started = 0;
    battle->onBattleStart.add([&] { ++started; });
    battle->StartBattle();
    battle->StartBattle();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(battle->battleStarted);
    battle->GetReadyForBattle(2);  // too late: nothing
    // The battle-start clip would be in the list if the late call had still done its work.
    EXPECT_TRUE(clips.empty());
}

struct ShareCase {
    const char* name;
    float healthOne, healthTwo;  // both castles have 100
    PlayersSide winner;
};
class LastSoldier : public BattleFixture, public ::testing::WithParamInterface<ShareCase> {};

// The one soldier on the field dies, so nobody is left to fight and the castles decide. Each share
// is current health over full health, and a tie goes to PlayerOne.
TEST_P(LastSoldier, DyingDecidesByTheLargerShareOfCastleHealth) {
    CharacterScript& s = Spawn(P::PlayerTwo, 1, {3, 0});
    battle->GetReadyForBattle(2);
    // The healths are written directly, after the fixture's first frame has set the castles up, so
    // no damage handling runs and the match cannot end before the soldier dies.
    CastleOf(P::PlayerOne).currentHealth = GetParam().healthOne;
    CastleOf(P::PlayerTwo).currentHealth = GetParam().healthTwo;
    s.Damage(100);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(GetParam().winner, false));
}

INSTANTIATE_TEST_SUITE_P(BattleManager, LastSoldier,
                         ::testing::Values(ShareCase{"EqualSharesGoToPlayerOne", 60, 60, P::PlayerOne},
                                           ShareCase{"HalfAgainstFiftyOneGoesToPlayerTwo", 50, 51,
                                                     P::PlayerTwo},
                                           ShareCase{"LargerShareOfPlayerOneWins", 70, 20, P::PlayerOne}),
                         [](const auto& info) { return std::string(info.param.name); });

// 180 / 300 and 60 / 100 are both 0.6, so the tie rule applies and PlayerOne wins. The full health
// is raised in both places that hold it, to keep them in agreement.
TEST_F(BattleManagerTest, EqualSharesOfCastlesOfDifferentSizeCountAsEqual) {
    CastleOf(P::PlayerOne).castle.health = 300;
    CastleOf(P::PlayerOne).totalHealth = 300;
    CastleOf(P::PlayerOne).currentHealth = 180;
    CastleOf(P::PlayerTwo).currentHealth = 60;
    CharacterScript& s = Spawn(P::PlayerOne, 1, {0, 0});
    battle->GetReadyForBattle(2);
    s.Damage(100);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, P::PlayerOne);
}

struct RushCase {
    const char* name;
    int playerOneLeft;
    std::vector<BattleClip> expected;
};
class RushCry : public BattleFixture, public ::testing::WithParamInterface<RushCase> {};

// The cry is chosen once, at the death that empties one side, from the number of survivors on the
// other.
TEST_P(RushCry, IsDecidedByHowManyAreLeftWhenOneSideIsGone) {
    std::vector<CharacterScript*> mine;
    // One soldier more than the case asks for is spawned; it dies while the enemy still stands,
    // which leaves exactly playerOneLeft.
    for (int i = 0; i < GetParam().playerOneLeft + 1; ++i) {
        // Fills rows of six: with eight soldiers the last, i = 7, stands at {1, 1}, well away from
        // the enemy's box at {5, 3}.
        mine.push_back(&Spawn(P::PlayerOne, 1, {i % 6, i / 6}));
    }
    CharacterScript& enemy = Spawn(P::PlayerTwo, 1, {5, 3});
    battle->GetReadyForBattle(2);
    // Drops the battle-start clip, so that the final comparison sees nothing but cries.
    clips.clear();
    mine.back()->Damage(100);  // both sides still have soldiers: undecided
    EXPECT_FALSE(battle->rushCryAudioClipPlayed);
    enemy.Damage(100);
    // The flag is set even with two survivors, where no clip plays: it records that the choice was
    // made, not that a sound was heard.
    EXPECT_TRUE(battle->rushCryAudioClipPlayed);
    // Going from seven to six, for example, must not add a second cry.
    mine.front()->Damage(100);  // never considered again
    EXPECT_EQ(clips, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(BattleManager, RushCry,
                         ::testing::Values(RushCase{"NoneWithTwoLeft", 2, {}},
                                           RushCase{"SmallWithThree", 3, {BattleClip::RushCrySmall}},
                                           RushCase{"MediumWithFive", 5, {BattleClip::RushCryMedium}},
                                           RushCase{"LargeWithSeven", 7, {BattleClip::RushCryLarge}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleManagerTest, ResigningAsksFirstAndConfirmingLosesInResignationMode) {
    std::string title;
    // The dialog's two callbacks are kept, so the test can give the player's answer when it wants
    // to.
    std::function<void()> confirm, cancel;
    int pauseHidden = 0, pauseShown = 0, confirmHidden = 0;
    battle->links.hideInGamePauseMenu = [&] { ++pauseHidden; };
    battle->links.showInGamePauseMenu = [&] { ++pauseShown; };
    battle->links.showConfirmDialog = [&](const std::string& t, std::function<void()> ok,
                                          std::function<void()> no) {
        title = t;
        confirm = ok;
        cancel = no;
    };
    battle->links.hideConfirmDialog = [&] { ++confirmHidden; };
    // The prefix shows that the title went through the text lookup and is not the bare key.
    battle->links.localizedText = [](const std::string& key) { return "text:" + key; };
    CharacterScript& mine = Spawn(P::PlayerOne, 1, {0, 0});
    CharacterScript& theirs = Spawn(P::PlayerTwo, 1, {5, 0});

    battle->PlayerOneResignedRequested();
    EXPECT_TRUE(battle->resigning);
    EXPECT_EQ(pauseHidden, 1);
    EXPECT_EQ(title, "text:FromCode_SureToResign");
    // Cancelling clears the resigning flag and brings the pause menu back, with no end reported to
    // the match.
    cancel();
    EXPECT_FALSE(battle->resigning);
    EXPECT_EQ(pauseShown, 1);
    EXPECT_TRUE(ends.empty());

    // A cancelled request must not block a new one, and the dialog hands over fresh callbacks.
    battle->PlayerOneResignedRequested();
    confirm();
    EXPECT_EQ(confirmHidden, 1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(P::PlayerTwo, true));
    // GetReadyForBattle has not been called here, so both soldiers must get their final state even
    // before they are sorted by side.
    EXPECT_EQ(mine.characterState, CharacterState::Loose);
    EXPECT_EQ(theirs.characterState, CharacterState::Victory);
}

TEST_F(BattleManagerTest, MatchEndsOnceEvenWhenAResignationFollowsAFallenCastle) {
    Spawn(P::PlayerOne, 1, {0, 0});
    // 500 is more than the castle's 100 health, so PlayerOne wins at once. The resignation that
    // follows would report PlayerTwo as the winner if a second end got through.
    CastleOf(P::PlayerTwo).ReceiveDamage(500);
    battle->PlayerOneLost(true);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(P::PlayerOne, false));
}

TEST_F(BattleManagerTest, SoldierReportedTwiceCountsOnce) {
    CharacterScript& a = Spawn(P::PlayerOne, 1, {0, 0});
    Spawn(P::PlayerOne, 1, {0, 1});
    Spawn(P::PlayerTwo, 1, {5, 0});
    battle->GetReadyForBattle(2);
    // Called directly, without a frame in between, so the soldier still exists for the second
    // report. One of three is removed, and with a soldier left on each side the match goes on.
    battle->CharacterDied(a);
    battle->CharacterDied(a);
    EXPECT_EQ(battle->instantiatedCharacters.size(), 2u);
    EXPECT_EQ(battle->charactersOfPlayerOne.size(), 1u);
    EXPECT_TRUE(ends.empty());
}

TEST_F(BattleManagerTest, SecondControllerRemovesItself) {
    eng::Node& other = h.root().createChild("Another");
    other.addComponent<BattleManager>();
    // The duplicate is detected when the new component is set up, which takes a frame. The first
    // controller stays the instance, and the second takes its whole node with it.
    h.advanceFrames(1);
    EXPECT_EQ(BattleManager::instance, battle);
    // Either result counts as removed: the node is marked as destroyed, or it can no longer be
    // found in the scene.
    EXPECT_TRUE(other.destroyed() || h.root().find("Another") == nullptr);
}

}  // namespace
