// The castle on the battlefield: damage bands, the fall, hits on a fallen castle.
#include <gtest/gtest.h>

#include "BattleFixture.h"

namespace {

using P = PlayersSide;
using State = CastleObject::CastleState;

// Hits PlayerTwo's castle by calling ReceiveDamage directly, then reads back its health, state,
// node tag, flash and sounds. SetUp runs the base fixture first, since the castle is looked up
// from it, and then counts the castle's damage events. healthChanged[1] and ends show what the
// battle reports outward. The last test sets the fallen state by hand and lets a running soldier
// meet it. Googletest builds a new fixture object per test, so the counters start at zero each
// time.
class CastleObjectTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        castle = &CastleOf(P::PlayerTwo);
        castle->onCastleDamage.add([this] { ++damageEvents; });
    }
    CastleObject* castle = nullptr;
    int damageEvents = 0;
};

TEST_F(CastleObjectTest, TakesItsHealthFromTheSidesCastleRow) {
    EXPECT_FLOAT_EQ(castle->totalHealth, 100);
    EXPECT_FLOAT_EQ(castle->currentHealth, 100);
    EXPECT_EQ(castle->castleState, State::Healthy);
    EXPECT_EQ(castle->node().tag(), "Castle");
}

TEST_F(CastleObjectTest, HitsOfTwentyFiveAndFiftyMoveThroughTheBands) {
    struct Hit {
        float amount, healthAfter;
        State state;
        int events;
    };
    // The hits add up: 100 - 20 = 80 stays Healthy, 80 - 5 = 75 already counts as Damaged1, and 75
    // - 50 = 25 goes straight to Damaged3 with one event. Damage events follow changes of band, so
    // the first hit raises none, while healthChanged counts all three hits.
    for (Hit hit :
         {Hit{20, 80, State::Healthy, 0}, Hit{5, 75, State::Damaged1, 1}, Hit{50, 25, State::Damaged3, 2}}) {
        castle->ReceiveDamage(hit.amount);
        EXPECT_FLOAT_EQ(castle->currentHealth, hit.healthAfter);
        EXPECT_EQ(castle->castleState, hit.state) << "after a hit of " << hit.amount;
        EXPECT_EQ(damageEvents, hit.events) << "after a hit of " << hit.amount;
    }
    EXPECT_EQ(healthChanged[1], 3);
    EXPECT_TRUE(ends.empty());
    // Either sound may answer a hit, so the two counts are added.
    EXPECT_EQ(
        h.audio().timesPlayed("sounds/castle_hit_1.ogg") + h.audio().timesPlayed("sounds/castle_hit_2.ogg"),
        3);
}

TEST_F(CastleObjectTest, SingleLargeHitFellsItAndEndsTheBattleOnce) {
    castle->ReceiveDamage(150);
    EXPECT_FLOAT_EQ(castle->currentHealth, 0);
    EXPECT_EQ(castle->castleState, State::Destroyed);
    EXPECT_EQ(castle->node().tag(), "CharactersEnd");
    EXPECT_EQ(damageEvents, 1);
    ASSERT_EQ(ends.size(), 1u);
    // The pair begins with the winner, the side opposite the fallen castle.
    EXPECT_EQ(ends[0], std::make_pair(P::PlayerOne, false));
    EXPECT_EQ(h.audio().timesPlayed("sounds/castle_destroyed.ogg"), 1);
}

TEST_F(CastleObjectTest, HitOnAFallenCastleOnlyReplaysTheFall) {
    castle->ReceiveDamage(150);
    castle->ReceiveDamage(10);
    EXPECT_FLOAT_EQ(castle->currentHealth, 0);
    EXPECT_EQ(damageEvents, 1);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(h.audio().timesPlayed("sounds/castle_destroyed.ogg"), 2);
    EXPECT_EQ(healthChanged[1], 2);
}

TEST_F(CastleObjectTest, HitFlashShowsAndHidesAgain) {
    eng::Node* flash = castle->damageVisualEffect;
    EXPECT_FALSE(flash->activeSelf());
    castle->ReceiveDamage(1);
    EXPECT_TRUE(flash->activeSelf());
    h.advance(0.3);
    // Caught while the flash is enlarged; by 0.65 s it is hidden and back at its original scale,
    // ready for another hit.
    EXPECT_GT(flash->localScale().x, 2.0f * castle->damageVisualEffectOriginalScale.x);
    h.advance(0.35);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_NEAR(flash->localScale().x, castle->damageVisualEffectOriginalScale.x, 1e-3);
}

TEST_F(CastleObjectTest, SoldierTouchingAFallenCastleLeavesTheFieldInsteadOfHittingIt) {
    CharacterScript& s = Spawn(P::PlayerOne, 1, {5, 0});
    CharacterScript& other = Spawn(P::PlayerOne, 1, {0, 3});
    StartBattle();
    // The castle is gone but the battle goes on for this check: the soldiers keep running.
    castle->node().setTag("CharactersEnd");
    // Set by hand because felling it through ReceiveDamage would end the battle and freeze the
    // soldiers.
    castle->castleState = State::Destroyed;
    castle->currentHealth = 0;
    bool removed = false;
    WatchRemoval(s, removed);
    ASSERT_TRUE(h.advanceUntil([&] { return removed; }, 20));
    EXPECT_FLOAT_EQ(castle->currentHealth, 0);
    EXPECT_EQ(battle->instantiatedCharacters.size(), 1u);
    EXPECT_EQ(battle->instantiatedCharacters[0], &other);
}

}  // namespace
