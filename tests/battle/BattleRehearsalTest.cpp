// Seeded headless battles of random boards: the side with more boxes usually wins, a battle is decided in
// a sensible time, and the same seed plays the same battle.
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "scenes/BattleRehearsal.h"
#include "support/HeadlessHarness.h"

namespace {

BattleRehearsalSettings Settings() {
    BattleRehearsalSettings s;
    s.armies = {ArmyType::Vikings, ArmyType::Knights};
    s.castle = [](PlayersSide) {
        Castle c;
        c.health = 100;
        return c;
    };
    // The shipped Vikings and Knights rows' shape: health and castle damage rising with rank.
    s.character = [](ArmyType army, int rank) {
        Character c;
        c.rank = rank;
        c.health = (army == ArmyType::Knights ? 8 : 4) + 6 * rank;
        c.attack = (army == ArmyType::Knights ? 3 : 1) + 3 * rank;
        return c;
    };
    return s;
}

TEST(BattleRehearsal, SideWithMoreBoxesWinsMostBattlesWithinAMinute) {
    dc::test::HeadlessHarness h(11);
    int contested = 0, moreWon = 0;
    for (int i = 0; i < 30; ++i) {
        eng::Random::Seed(100 + uint64_t(i));
        BattleReport r = BattleRehearsal::Play(BattleRehearsal::RandomBoard(6, 4), Settings());
        ASSERT_TRUE(r.decided) << "battle " << i;
        EXPECT_GT(r.length, 3) << "battle " << i;
        EXPECT_LT(r.length, 60) << "battle " << i;
        if (r.boxes[0] != r.boxes[1]) {
            ++contested;
            moreWon += (r.boxes[0] > r.boxes[1]) == (r.winner == PlayersSide::PlayerOne);
        }
    }
    EXPECT_GE(moreWon * 10, contested * 7) << moreWon << " of " << contested;
}

TEST(BattleRehearsal, SameSeedPlaysTheSameBattle) {
    dc::test::HeadlessHarness h(5);
    BattleReport a, b;
    for (BattleReport* r : {&a, &b}) {
        eng::Random::Seed(42);
        *r = BattleRehearsal::Play(BattleRehearsal::RandomBoard(6, 4), Settings());
    }
    EXPECT_EQ(a.winner, b.winner);
    EXPECT_NEAR(a.length, b.length, 1e-6);  // the same frames; the clock started elsewhere
    EXPECT_EQ(a.soldiersLeft, b.soldiersLeft);
    EXPECT_EQ(a.castleHealth, b.castleHealth);
}

}  // namespace
