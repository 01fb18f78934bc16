// Soldiers on real bodies, colliders, triggers and rays: duels, sprinting, waiting, fight steps,
// freezing at the end of the battle, and the timing of their decisions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/CharacterHealthBar.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

using P = PlayersSide;

// Plain fixture for the non-parameterised tests, with the base's default seed. Its SetUp has
// already run one frame. Soldiers spawn in the air, so a test that needs them on the ground calls
// StartBattle, which first advances 3 s, or advances that long itself.
class CharacterScriptTest : public BattleFixture {};

// One duel as ownership values, which pick the rank and through it the health. Ownership 3 against
// 1 is health 5 against 3, so the first soldier should live on with 5 - 3 = 2.
struct DuelCase {
    const char* name;
    int ownershipOne, ownershipTwo;  // ranks 1..4 have healths 3, 4, 5, 10
    bool oneSurvives, twoSurvives;
    // Must be 0 when oneSurvives is false, since it is compared with the health of a dead soldier
    // too.
    float oneHealthAfter;
};

// WithParamInterface adds the parameter without a second ::testing::Test base. TestWithParam would
// bring its own next to the one BattleFixture already has.
class Duel : public BattleFixture, public ::testing::WithParamInterface<DuelCase> {};

// Both soldiers stand in row 1, at columns 0 and 5, so they run into each other. Each takes the
// other's health as damage, which is why the outcome is the plain difference.
TEST_P(Duel, StrongerSoldierKeepsTheDifferenceAndEqualHealthsKillBoth) {
    const DuelCase& c = GetParam();
    CharacterScript& one = Spawn(P::PlayerOne, c.ownershipOne, {0, 1});
    CharacterScript& two = Spawn(P::PlayerTwo, c.ownershipTwo, {5, 1});
    StartBattle();
    // The life state alone would be too early a signal, as a soldier can already be dead while its
    // fight steps still play. So the wait asks for both to have left the fight, at least one to be
    // dead, and the first one's health to be exactly the expected value. A duel that goes wrong
    // runs into the 15 s limit and fails here.
    ASSERT_TRUE(h.advanceUntil(
        [&] {
            // Idle and Attack both count as settled for a survivor, because it may have gone on to
            // its next action by the frame that is looked at.
            return (one.characterState == CharacterState::Death ||
                    one.characterState == CharacterState::Idle ||
                    one.characterState == CharacterState::Attack) &&
                   (two.characterState == CharacterState::Death ||
                    two.characterState == CharacterState::Idle ||
                    two.characterState == CharacterState::Attack) &&
                   (one.characterLifeState == CharacterLifeState::Dead ||
                    two.characterLifeState == CharacterLifeState::Dead) &&
                   one.currentHealth == 0 + (c.oneSurvives ? c.oneHealthAfter : 0);
        },
        15));
    // Let the slower fight routine finish too.
    h.advance(0.8);
    EXPECT_EQ(one.characterLifeState == CharacterLifeState::Alive, c.oneSurvives);
    EXPECT_EQ(two.characterLifeState == CharacterLifeState::Alive, c.twoSurvives);
    EXPECT_FLOAT_EQ(one.currentHealth, c.oneHealthAfter);
    // A dead second soldier must also have reached the Death state and its side's own animation,
    // not just a health of zero.
    if (!c.twoSurvives) {
        EXPECT_EQ(two.characterState, CharacterState::Death);
        EXPECT_EQ(two.currentAnimation(), "death_PlayerTwo");
    }
}

// The last argument turns each case's name into the test's suffix. Those names have to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(CharacterScript, Duel,
                         ::testing::Values(DuelCase{"FiveAgainstThree", 3, 1, true, false, 2},
                                           DuelCase{"FourAgainstFour", 2, 2, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hit of 50 would kill a rank 4 soldier of health 10 five times over, so unchanged health shows
// that the sprint state refuses the damage altogether.
TEST_F(CharacterScriptTest, SprintingSoldierIsNotHurt) {
    CharacterScript& s = Spawn(P::PlayerOne, 4, {0, 0});
    // Set by hand because a soldier that has just spawned is still in BeforeBattleStarted.
    s.characterState = CharacterState::FastRun;
    s.Damage(50);
    EXPECT_FLOAT_EQ(s.currentHealth, 10);
    EXPECT_EQ(s.characterLifeState, CharacterLifeState::Alive);
    EXPECT_EQ(s.characterState, CharacterState::FastRun);
}

TEST_F(CharacterScriptTest, SprinterRunsPastAnEnemyUnhurtOnceUntagged) {
    // A lone PlayerOne soldier sprints; after fastRunDelay nobody recognises it any more.
    CharacterScript& runner = Spawn(P::PlayerOne, 1, {0, 0});
    StartBattle();
    // Two seconds are enough: a soldier's first tick comes at most 1 s after the battle starts,
    // and with nobody ahead that tick begins the sprint.
    ASSERT_TRUE(h.advanceUntil([&] { return runner.characterState == CharacterState::FastRun; }, 2));
    EXPECT_EQ(runner.currentAnimation(), "fastrun_PlayerOne");
    // The velocity is positive because PlayerOne runs towards higher x. For PlayerTwo the sign
    // would be reversed.
    EXPECT_NEAR(runner.node().getComponent<eng::Rigidbody>()->velocity().x, runner.fastRunVelocity, 1e-4);
    // The extra 0.05 s is three frames, so the delayed change of tag has surely run.
    h.advance(runner.fastRunDelay + 0.05);
    EXPECT_EQ(runner.node().tag(), "Untagged");
}

// Both are in row 2 and PlayerOne runs towards higher x, so the soldier at column 3 stands in the
// way of the one at column 1. When the front one sprints off, the back one has to notice by
// itself, which means a waiting soldier keeps ticking.
TEST_F(CharacterScriptTest, SoldierWaitsBehindAFriendAndSprintsOnceTheWayIsClear) {
    CharacterScript& front = Spawn(P::PlayerOne, 1, {3, 2});
    CharacterScript& back = Spawn(P::PlayerOne, 1, {1, 2});
    StartBattle();
    ASSERT_TRUE(h.advanceUntil([&] { return back.characterState == CharacterState::Sleep; }, 2));
    // Either waiting animation is accepted, so the test does not depend on which one this soldier
    // shows.
    EXPECT_TRUE(back.currentAnimation() == "idle_PlayerOne" || back.currentAnimation() == "sleep_PlayerOne");
    EXPECT_FALSE(back.alreadySleepAnimation.empty());
    EXPECT_FLOAT_EQ(back.node().getComponent<eng::Rigidbody>()->velocity().x, 0);
    EXPECT_NE(front.characterState, CharacterState::Sleep);  // nothing ahead of the front one
    ASSERT_TRUE(h.advanceUntil([&] { return back.characterState == CharacterState::FastRun; }, 3));
}

TEST_F(CharacterScriptTest, RayNeverSeesItsOwnSoldier) {
    CharacterScript& alone = Spawn(P::PlayerTwo, 1, {2, 0});
    StartBattle();
    // Waits for the ticking to begin, because before the first tick no ray has been cast and the
    // check below would prove nothing.
    ASSERT_TRUE(h.advanceUntil([&] { return alone.isTicking(); }, 2));
    // A tick period is at most 0.12 s, so 0.3 s holds at least two further ticks.
    h.advance(0.3);
    EXPECT_EQ(alone.characterState, CharacterState::FastRun);  // a self hit would read as a friend: Sleep
}

// Health falls from 10 to 7 at once, while the shown value follows one point per fight step: 9, 8,
// 7. The battle is not started here, so no tick of the soldier's own disturbs the steps.
TEST_F(CharacterScriptTest, DamageOfThreeShowsAsThreeFightStepsOnTheBar) {
    CharacterScript& s = Spawn(P::PlayerOne, 4, {0, 0});
    h.advance(3.0);
    battle->GetReadyForBattle(2);
    s.healthUiValue = s.currentHealth;  // as the battle start sets it
    const double step = s.normalAttackAnimationDuration;
    s.Damage(3);
    EXPECT_EQ(s.characterState, CharacterState::Damage);
    EXPECT_FLOAT_EQ(s.currentHealth, 7);
    EXPECT_FLOAT_EQ(s.healthUiValue, 10);
    // All three deadlines are counted from this moment. Waiting one step after another instead
    // would add up the rounding to whole frames.
    const double t0 = h.engine().clock().time();
    for (int i = 1; i <= 3; ++i) {
        // Just after the i-th step's wait is over (frames are 1/60 s).
        const double at = t0 + i * step + 1.5 / 60;
        h.advanceUntil([&] { return h.engine().clock().time() >= at; }, 1);
        EXPECT_FLOAT_EQ(s.healthUiValue, 10.f - float(i)) << "after step " << i;
        // The bar shows the share of full health, so the steps read 0.9, 0.8 and 0.7.
        EXPECT_NEAR(s.characterHealthBar()->shownPercent(), (10.f - float(i)) / 10.f, 1e-5);
    }
    // With health left after the last step the soldier goes back to Idle; with none it would go to
    // Death.
    EXPECT_EQ(s.characterState, CharacterState::Idle);
}

// The same enemy stands five columns away for both ticks, so the soldier's state is the one thing
// that can make their results differ. Tick is called by hand to control exactly when each decision
// is made.
TEST_F(CharacterScriptTest, SoldierInDamageSeeingAFarEnemyKeepsStandingAndOtherwiseRuns) {
    CharacterScript& s = Spawn(P::PlayerOne, 4, {0, 3});
    Spawn(P::PlayerTwo, 1, {5, 3});
    h.advance(3.0);
    battle->GetReadyForBattle(2);
    s.characterState = CharacterState::Damage;
    // A marker value: the branch that starts a run sets attack to the current health, here 10, so
    // a 1 that survives the tick shows that branch was not entered.
    s.attack = 1;
    s.Tick();
    EXPECT_EQ(s.characterState, CharacterState::Damage);
    EXPECT_FLOAT_EQ(s.attack, 1);
    s.characterState = CharacterState::Idle;
    s.Tick();
    EXPECT_EQ(s.characterState, CharacterState::Run);
    EXPECT_FLOAT_EQ(s.attack, s.currentHealth);
    EXPECT_EQ(s.currentAnimation(), "run_PlayerOne");
}

TEST_F(CharacterScriptTest, CreationMirrorsPlayerTwoAndTagsBothSides) {
    CharacterScript& one = Spawn(P::PlayerOne, 1, {0, 0});
    CharacterScript& two = Spawn(P::PlayerTwo, 1, {5, 0});
    EXPECT_EQ(one.node().tag(), "PlayerOne");
    EXPECT_EQ(two.node().tag(), "PlayerTwo");
    EXPECT_EQ(one.direction, 1);
    EXPECT_EQ(two.direction, -1);
    h.advance(1.0);
    // Just the sign of the x scale is checked, as that is what mirrors the figure to face the
    // other way.
    EXPECT_GT(one.node().localScale().x, 0);
    EXPECT_LT(two.node().localScale().x, 0);
    EXPECT_FALSE(one.levelUI()->activeSelf());
    EXPECT_FALSE(one.characterHealthBar()->node().activeSelf());
    EXPECT_EQ(one.characterState, CharacterState::BeforeBattleStarted);
}

TEST_F(CharacterScriptTest, SoldierReachingTheEnemyCastleHitsItRunsOnAndLeavesAtTheEnd) {
    CharacterScript& s = Spawn(P::PlayerOne, 3, {5, 0});
    // Copied up front, because the soldier leaves the field during this test and must not be read
    // after that.
    const float damage = s.damageEffectToCastle;
    StartBattle();
    ASSERT_TRUE(h.advanceUntil([&] { return CastleOf(P::PlayerTwo).currentHealth < 100; }, 20));
    EXPECT_FLOAT_EQ(CastleOf(P::PlayerTwo).currentHealth, 100 - damage);
    // One event for one hit: the soldier runs on through the castle without striking it again.
    EXPECT_EQ(healthChanged[1], 1);
    ASSERT_TRUE(h.advanceUntil([&] { return battle->instantiatedCharacters.empty(); }, 20));
    // The last soldier left: PlayerOne's castle stands whole against a damaged one.
    ASSERT_EQ(ends.size(), 1u);
    // With no soldiers left and no castle fallen, the healthier castle wins. Here that is 100 of
    // 100 against 100 less one hit, and the end is not a resignation.
    EXPECT_EQ(ends[0], std::make_pair(P::PlayerOne, false));
}

// Covers three soldiers at the moment the castle falls: one on the winning side, one on the losing
// side, and one in the middle of its death, whose pending removal must be called off.
TEST_F(CharacterScriptTest, FallenCastleFreezesEverySoldierAndReportsNoFurtherDeath) {
    CharacterScript& a = Spawn(P::PlayerOne, 4, {0, 0});
    CharacterScript& b = Spawn(P::PlayerTwo, 1, {5, 0});
    CharacterScript& dying = Spawn(P::PlayerOne, 1, {0, 3});
    bool dyingRemoved = false;
    WatchRemoval(dying, dyingRemoved);
    StartBattle();
    // Longer than the 1 s maximum delay before a first tick, so every soldier is already acting on
    // its own when the castle falls.
    h.advance(1.2);
    // Alone in its row this soldier would be sprinting by now, and a sprinter ignores damage.
    dying.characterState = CharacterState::Idle;
    dying.Damage(100);  // dies now; would be removed after twice deathAnimationDuration
    // Its health is 3, so it goes through three fight steps before Death, however large the hit
    // was.
    h.advance(dying.normalAttackAnimationDuration * 3 + 0.1);
    EXPECT_EQ(dying.characterState, CharacterState::Death);
    // More than the castle's 100, so it falls within this call. No frame runs before the checks
    // below, so the freeze has to be immediate.
    CastleOf(P::PlayerTwo).ReceiveDamage(1000);
    EXPECT_EQ(a.characterState, CharacterState::Victory);
    EXPECT_EQ(a.currentAnimation(), "victory_PlayerOne");
    EXPECT_EQ(b.characterState, CharacterState::Loose);
    EXPECT_EQ(b.currentAnimation(), "lose_PlayerTwo");
    // The end of the battle overrides even Death, so the dying soldier celebrates with its side.
    EXPECT_EQ(dying.characterState, CharacterState::Victory);
    EXPECT_FALSE(a.isTicking());
    EXPECT_FALSE(a.collider()->inWorld());
    const size_t left = battle->instantiatedCharacters.size();
    // Far longer than the removal would have taken. An unchanged count shows that no death or
    // departure is still being handled.
    h.advance(5.0);
    EXPECT_EQ(battle->instantiatedCharacters.size(), left);
    EXPECT_FALSE(dyingRemoved);  // not removed any more
    EXPECT_EQ(b.characterState, CharacterState::Loose);
    // Enough to kill a soldier of health 3 many times over, but damage has no effect once the
    // battle is decided.
    b.Damage(100);
    EXPECT_EQ(b.characterLifeState, CharacterLifeState::Alive);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(CharacterScriptTest, DeadSoldierLosesBarAndColliderThenLeavesTheField) {
    CharacterScript& s = Spawn(P::PlayerOne, 1, {0, 0});
    Spawn(P::PlayerTwo, 1, {5, 3});  // keeps the battle going
    StartBattle();
    // Puts the soldier in a state that accepts damage. Its first tick is at least 0.1 s away, so
    // it cannot start a sprint before the hit on the next line.
    s.characterState = CharacterState::Idle;
    s.Damage(3);
    bool removed = false;
    // The soldier itself cannot be asked whether it is gone, since the reference dangles after
    // removal. The watch sets a local flag instead.
    WatchRemoval(s, removed);
    // Three fight steps for three health points, plus three frames of slack.
    h.advance(s.normalAttackAnimationDuration * 3 + 0.05);
    ASSERT_EQ(s.characterState, CharacterState::Death);
    EXPECT_TRUE(s.collider()->inWorld());
    // Death takes two animation lengths. After the first the bar and collider go, and after the
    // second the whole node does.
    h.advance(s.deathAnimationDuration + 0.05);
    EXPECT_FALSE(s.collider()->inWorld());
    EXPECT_FALSE(s.characterHealthBar()->node().activeSelf());
    const float death = s.deathAnimationDuration;
    EXPECT_TRUE(h.advanceUntil([&] { return removed; }, death + 0.1));
}

// The burst hangs under the shared characters' parent rather than under the soldier, so it
// outlives the soldier's node and has to clean itself up.
TEST_F(CharacterScriptTest, DeathBurstGoesAfterItsBurstEvenWhenItsSoldierLeftTheFieldFirst) {
    CharacterScript& s = Spawn(P::PlayerOne, 1, {0, 0});
    Spawn(P::PlayerTwo, 1, {5, 3});  // keeps the battle going
    StartBattle();
    s.characterState = CharacterState::Idle;
    s.Damage(3);
    bool removed = false;
    WatchRemoval(s, removed);
    ASSERT_TRUE(h.advanceUntil([&] { return removed; }, 5));
    // Proves the burst was still there when the soldier had gone. Without this, the later nullptr
    // check could pass for a burst that was never made.
    ASSERT_NE(battle->charactersParent->find("DeathParticle"), nullptr);
    h.advance(2.5);
    EXPECT_EQ(battle->charactersParent->find("DeathParticle"), nullptr);
    EXPECT_EQ(battle->charactersParent->find("AttackParticle"), nullptr);
}

TEST_F(CharacterScriptTest, SoldierThatLosesWhileStillLandingKeepsItsLoseAnimation) {
    CharacterScript& s = Spawn(P::PlayerOne, 1, {0, 0});
    // Well short of the 3 s the other tests allow for landing, so the soldier is still coming
    // down.
    h.advance(0.2);
    battle->PlayerOneLost(true);  // resigned while the last soldier lands
    ASSERT_EQ(s.currentAnimation(), "lose_PlayerOne");
    // Lets the landing run to its end, which must not put another animation over the lose
    // animation.
    h.advance(3.0);
    EXPECT_EQ(s.characterState, CharacterState::Loose);
    EXPECT_EQ(s.currentAnimation(), "lose_PlayerOne");
}

}  // namespace

namespace {

TEST_F(CharacterScriptTest, TheTickStartsAfterTheSeededDelayAndRepeatsWithTheSeededPeriod) {
    // Drawn once per soldier when the battle starts: the period in [0.07, 0.12] s, then the delay before
    // the first run in [0.1, 1.0] s. Replayed from each seed with the rule's own bounds.
    const double frame = dc::test::HeadlessHarness::kFrame;
    const uint64_t seeds[] = {2, 11, 31};
    for (int row = 0; row < 3; ++row) {
        const uint64_t seed = seeds[row];
        SCOPED_TRACE("seed " + std::to_string(seed));
        CharacterScript& s = Spawn(P::PlayerOne, 1, {0, row});  // alone in its row: every tick sprints
        h.advance(3.0);
        // A name of its own for each seed, because soldiers from earlier rows are still ticking
        // and would otherwise add to the count.
        const std::string cry = "test/tick-" + std::to_string(seed) + ".ogg";
        s.rushCryAudioClips = {cry};  // one cry per tick
        eng::Random::Seed(seed);
        // Period first, then delay: the replay has to draw in the same order as the soldier, or
        // both values would differ.
        const double period = eng::Random::Range(0.07f, 0.12f);
        const double delay = eng::Random::Range(0.1f, 1.0f);
        // Back to the same point in the sequence. No frame runs before StartBattle, so nothing
        // else can take a draw in between.
        eng::Random::Seed(seed);
        const double start = h.engine().clock().time();
        s.StartBattle();
        std::vector<double> ticks;
        // The slowest case needs 1.0 + 11 * 0.12 = 2.32 s for twelve ticks, so 3 s is reached just
        // when ticks are missing.
        while (ticks.size() < 12 && h.engine().clock().time() - start < 3) {
            h.advanceFrames(1);
            // Compares with the running total, so two cries within one frame would be noted as two
            // ticks at the same time.
            while (static_cast<int>(ticks.size()) < h.audio().timesPlayed(cry)) {
                ticks.push_back(h.engine().clock().time() - start);
            }
        }
        ASSERT_EQ(ticks.size(), 12u);
        // The run and the first tick come on the first frame at or after the delay; each later tick on the
        // first frame at or after one more period from there.
        EXPECT_GE(ticks[0], delay - 1e-6);
        EXPECT_LT(ticks[0], delay + frame + 1e-6);
        for (size_t k = 1; k < ticks.size(); ++k) {
            // Counted from the first tick and not from the previous one, so lateness may not build
            // up. With a first tick at 0.5 s and a period of 0.1 s, tick 3 is due at 0.8 s.
            const double due = ticks[0] + static_cast<double>(k) * period;
            EXPECT_GE(ticks[k], due - 1e-6) << "tick " << k;
            EXPECT_LT(ticks[k], due + frame + 1e-6) << "tick " << k;
        }
    }
}

}  // namespace
