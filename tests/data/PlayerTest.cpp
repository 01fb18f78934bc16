// Player on a real working database: construction, the level rule with its one step per call, army
// unlocking, coins with and without the database, the castle upgrade, attack and the played count.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DataOutOfRange.h"
#include "data/ORMLayer.h"
#include "data/Player.h"
#include "data/SqlError.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"

namespace {

// Counts the raises of each event and their order.
struct EventLog {
    std::vector<std::string> raised;
    // The handler keeps a copy of the name but only a pointer to this log, so the log must stay in
    // place and outlive every later raise of the event.
    void watch(eng::Event<>& event, const std::string& name) {
        event.add([this, name] { raised.push_back(name); });
    }
    // Only raises after this call are logged, so calling it on a finished player leaves out
    // whatever happened during construction.
    void watchAll(Player& p) {
        watch(p.onXPChanged, "xp");
        watch(p.onLevelChanged, "level");
        watch(p.onCoinChanged, "coin");
        watch(p.onCastleLevelChanged, "castle");
        watch(p.onCurrentAttackChanged, "attack");
        watch(p.onCastleHealthChanged, "castleHealth");
    }
};

}  // namespace

class PlayerTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness{3};
    dc::test::TestDatabase db;
    // Bound once, when the fixture is built, so db has to be declared above it. After db.reopen()
    // a test asks db.orm() again instead of using this reference.
    ORMLayer& orm = db.orm();
    // Players made in a test body are destroyed before the fixture's members, so the handlers'
    // pointer to this log stays valid for as long as they can be raised.
    EventLog events;

    // PlayerOne as the match set-up builds it, after the stored level and XP are set.
    std::unique_ptr<Player> playerOneAt(int level, int xp) {
        // Level and arena are set together, so the player starts with the arena whose idx equals
        // its level. An Arena row with that idx has to exist, or the subquery yields null.
        db.exec("update UserProfile set level = " + std::to_string(level) + ", XP = " + std::to_string(xp) +
                ", currentArenaId = (select id from Arena where idx = " + std::to_string(level) + ")");
        // Passing true reads the file again, which is needed because the update above went round
        // the ORM layer and its cached profile.
        UserProfile profile = *orm.GetProfile(true);
        auto player = std::make_unique<Player>(
            profile, eng::Color(0.08f, 0.16f, 0.65f), PlayersSide::PlayerOne, profile.nickname,
            orm.GetFlagById(profile.flagId), profile.XP, profile.level,
            orm.GetCastleById(profile.currentCastleId), orm.GetArmyTypeById(profile.currentArmyId),
            orm.GetArenaById(profile.currentArenaId), 0);
        events.watchAll(*player);
        return player;
    }
    // Replaces a level's XP requirement in the content table, so the tests' sums don't depend on
    // the shipped numbers. The tests call it before playerOneAt, which loads the arena that the
    // player holds.
    void requireXP(int level, int requiredXP) {
        db.exec("update Arena set requiredXP = " + std::to_string(requiredXP) +
                " where idx = " + std::to_string(level));
    }
    // Reads the table directly rather than through the ORM layer, and sorts by idx so that the
    // result can be compared with a literal list.
    std::vector<std::int64_t> unlockedArmies() {
        std::vector<std::int64_t> idx;
        SqlStatement s = db.peek().prepare("select idx from Army where unlocked = 1 order by idx");
        while (s.step())
            idx.push_back(s.int64At(0));
        return idx;
    }
};

TEST_F(PlayerTest, ConstructionWritesEveryArgumentWithoutRulesOrEvents) {
    EventLog log;
    // The arguments disagree on purpose: XP of -1, and level 5 beside the arena of level 2. A
    // constructor that applied the level rule would change them, and one that unlocked armies
    // would show up in the last check.
    Player bot(UserProfile{}, eng::Color(1, 0, 0), PlayersSide::PlayerTwo, "Rostam", orm.GetFlagById(4), -1,
               5, *orm.GetCastleByIndex(10), ArmyType::Knights, orm.GetArenaByLevel(2), 7);
    log.watchAll(bot);
    const UserProfile& p = bot.userProfile;
    EXPECT_EQ(p.color, eng::Color(1, 0, 0));
    EXPECT_EQ(p.playerSide, PlayersSide::PlayerTwo);
    EXPECT_EQ(p.nickname, "Rostam");
    EXPECT_EQ(p.flag.flagPattern, "Flag_04");
    EXPECT_EQ(bot.GetXP(), -1);
    EXPECT_EQ(bot.GetLevel(), 5);
    EXPECT_EQ(p.castle.idx, 10);
    EXPECT_EQ(p.armyType, ArmyType::Knights);
    EXPECT_EQ(p.arena.idx, 2);
    EXPECT_FLOAT_EQ(p.currentAttack, 7.0f);
    EXPECT_EQ(p.currentArenaId, 0) << "construction sets no ids";
    EXPECT_TRUE(log.raised.empty());
    EXPECT_EQ(unlockedArmies(), (std::vector<std::int64_t>{0}));
}

TEST_F(PlayerTest, GainingEnoughXPMovesUpOneLevelAndRecordsTheHistory) {
    requireXP(3, 100);
    auto player = playerOneAt(3, 80);
    // 80 + 30 = 110 reaches the requirement of 100, so the player moves to level 4 and keeps the
    // remaining 10.
    player->UpdateXP(30);
    const UserProfile& p = player->userProfile;
    EXPECT_EQ(p.XP, 10);
    EXPECT_EQ(p.level, 4);
    EXPECT_EQ(p.arena.idx, 4);
    EXPECT_EQ(p.currentArenaId, orm.GetArenaByLevel(4).id);
    // These fields hold the state before the step: 80 of 100 XP at level 3, and the full change of
    // 30 rather than the 10 left over.
    EXPECT_FLOAT_EQ(p.oldXP, 80);
    EXPECT_FLOAT_EQ(p.oldRequiredXP, 100);
    EXPECT_FLOAT_EQ(p.xpChangeAmount, 30);
    EXPECT_FLOAT_EQ(p.oldLevel, 3);
    // Army 2 belongs to level 4. Army 1 belongs to level 2, which this player never entered
    // through SetLevel or UpdateXP, so it stays locked: a level unlocks its own army and doesn't
    // catch up on earlier ones.
    EXPECT_EQ(unlockedArmies(), (std::vector<std::int64_t>{0, 2}));
    // The level event comes before the XP event.
    EXPECT_EQ(events.raised, (std::vector<std::string>{"level", "xp"}));
}

// One row of the level rule's table: the starting level and XP, the change applied, and the level,
// XP and level event expected afterwards.
struct LevelRuleCase {
    const char* name;
    int level, xp, change;
    int expectedLevel, expectedXP;
    bool levelEvent;
};

TEST_F(PlayerTest, LevelRuleTakesOneStepUpOrDown) {
    // Level 2 needs 90 XP and level 3 needs 100. A drop adds the lower level's requirement: 10 -
    // 30 = -20, and -20 + 90 = 70. Landing on exactly 0 drops too, giving a full 90 at level 2. A
    // rise subtracts the requirement of the level being left, once only: 500 - 90 = 410 stays at
    // level 3 although 410 is above 100.
    const std::vector<LevelRuleCase> cases = {
        {"drop into the previous level", 3, 10, -30, 2, 70, true},
        {"level 0 never drops", 0, 10, -30, 0, 0, false},
        {"exactly 0 counts as a drop", 3, 30, -30, 2, 90, true},
        {"inside the level nothing moves", 3, 10, 50, 3, 60, false},
        {"exactly the requirement moves up", 3, 90, 10, 4, 0, true},
        {"more than two levels' worth moves up once", 2, 0, 500, 3, 410, true},
    };
    for (const LevelRuleCase& c : cases) {
        requireXP(2, 90);
        requireXP(3, 100);
        auto player = playerOneAt(c.level, c.xp);
        // The log belongs to the fixture and is shared by all the rounds, so the raises of the
        // round before have to go first.
        events.raised.clear();
        player->UpdateXP(c.change);
        EXPECT_EQ(player->GetLevel(), c.expectedLevel) << c.name;
        EXPECT_EQ(player->GetXP(), c.expectedXP) << c.name;
        EXPECT_EQ(player->userProfile.arena.idx, c.expectedLevel) << c.name;
        const bool levelRaised = std::count(events.raised.begin(), events.raised.end(), "level") == 1;
        EXPECT_EQ(levelRaised, c.levelEvent) << c.name;
        // The XP event is raised last in each case, even where the level stays the same.
        EXPECT_EQ(events.raised.back(), "xp") << c.name;
    }
}

TEST_F(PlayerTest, TheTopLevelKeepsItsLevelWithAFullBar) {
    // The top level and its requirement are read from the content, so the test still holds when
    // arenas are added.
    const int top = static_cast<int>(db.value("select max(idx) from Arena"));
    const int required =
        static_cast<int>(db.value("select requiredXP from Arena where idx = " + std::to_string(top)));
    auto player = playerOneAt(top, required - 5);
    // The sum would be 45 above the requirement, but with no level to move to, the XP is held at
    // the requirement.
    player->UpdateXP(50);
    EXPECT_EQ(player->GetLevel(), top);
    EXPECT_EQ(player->GetXP(), required);
    player->UpdateXP(-10);
    EXPECT_EQ(player->GetXP(), required - 10) << "losing still works at the top";
}

TEST_F(PlayerTest, SetLevelBelowZeroGivesLevelZero) {
    auto player = playerOneAt(2, 5);
    // The level is held at 0 and the arena follows it, while oldLevel keeps the 2 from before the
    // call.
    player->SetLevel(-2);
    EXPECT_EQ(player->GetLevel(), 0);
    EXPECT_EQ(player->userProfile.arena.idx, 0);
    EXPECT_FLOAT_EQ(player->userProfile.oldLevel, 2);
}

TEST_F(PlayerTest, EachLevelUnlocksItsArmyAndADropUndoesNothing) {
    // Indexed by level, from 0 to 11. Armies 1 to 4 arrive at levels 2, 4, 6 and 8, and the other
    // levels add nothing.
    const std::vector<std::vector<std::int64_t>> unlockedAfterLevel = {
        {0},          {0},          {0, 1},          {0, 1},          {0, 1, 2},       {0, 1, 2},
        {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4},
    };
    auto player = playerOneAt(0, 0);
    for (int level = 0; level < static_cast<int>(unlockedAfterLevel.size()); ++level) {
        player->SetLevel(level);
        EXPECT_EQ(unlockedArmies(), unlockedAfterLevel[level]) << "level " << level;
    }
    // Falling back to level 1 leaves all five armies unlocked, because unlocking only ever adds.
    player->SetLevel(1);
    EXPECT_EQ(unlockedArmies().size(), 5u);
}

TEST_F(PlayerTest, ALevelWithoutArenaFailsBeforeTheLevelEvent) {
    db.exec("delete from Arena where idx = 5");
    auto player = playerOneAt(4, 0);
    // The new level is already in memory when the arena lookup throws, so the profile is left with
    // level 5 beside the arena of level 4, and no handler has been told.
    EXPECT_THROW(player->SetLevel(5), DataOutOfRange);
    EXPECT_EQ(player->GetLevel(), 5);
    EXPECT_EQ(player->userProfile.arena.idx, 4);
    EXPECT_TRUE(events.raised.empty());
}

TEST_F(PlayerTest, CoinsChangeInMemoryAndOnlyOnRequestInTheDatabase) {
    db.exec("update UserProfile set coin = 300");
    auto player = playerOneAt(0, 0);
    player->UpdateCoin(-50, true);
    EXPECT_EQ(player->GetCoin(), 250);
    EXPECT_EQ(db.value("select coin from UserProfile"), 250);
    // With false the file stays 120 coins behind memory until something else stores the profile.
    // The event is raised either way.
    player->UpdateCoin(120, false);
    EXPECT_EQ(player->GetCoin(), 370);
    EXPECT_EQ(db.value("select coin from UserProfile"), 250);
    EXPECT_EQ(events.raised, (std::vector<std::string>{"coin", "coin"}));
}

TEST_F(PlayerTest, ARefusedStoreOfCoinsOrPlayedCountLeavesMemoryAndEventsAsTheFileIs) {
    db.exec("update UserProfile set coin = 300, totalPlayedCount = 7");
    auto player = playerOneAt(0, 0);
    // The trigger makes every update of UserProfile fail. It has to come after playerOneAt, which
    // updates that table itself.
    db.exec(
        "create trigger refuse before update on UserProfile begin select raise(abort, 'disk refused'); end");
    EXPECT_THROW(player->UpdateCoin(25, true), SqlError);
    EXPECT_EQ(player->GetCoin(), 300);
    EXPECT_EQ(db.value("select coin from UserProfile"), 300);
    EXPECT_THROW(player->AddTotalPlayedCount(true), SqlError);
    EXPECT_EQ(player->userProfile.totalPlayedCount, 7);
    EXPECT_TRUE(events.raised.empty()) << "no screen heard of coins that were not stored";
    db.exec("drop trigger refuse");
    // Gives 325 and not 350, so nothing of the refused 25 was kept for later.
    player->UpdateCoin(25, true);
    EXPECT_EQ(player->GetCoin(), 325);
    EXPECT_EQ(db.value("select coin from UserProfile"), 325);
    EXPECT_EQ(events.raised, (std::vector<std::string>{"coin"}));
}

TEST_F(PlayerTest, CoinsAndXPNearTheTopOfTheRangeStopThereInsteadOfWrappingRound) {
    db.exec("update UserProfile set coin = 2147483600");
    auto player = playerOneAt(0, 0);
    // 2147483600 + 100 would pass the largest 32-bit int, so memory and file both stop at
    // 2147483647.
    player->UpdateCoin(100, true);
    EXPECT_EQ(player->GetCoin(), 2147483647);
    EXPECT_EQ(db.value("select coin from UserProfile"), 2147483647);
    // Set straight in memory, which leaves the level rule out until the call below.
    player->userProfile.XP = 2147483640;
    player->UpdateXP(100);
    // Only the sign is checked, since the level rule may take a requirement off the sum. A wrapped
    // sum would be negative.
    EXPECT_GT(player->GetXP(), 0);
}

TEST_F(PlayerTest, UpgradeCastleTakesTheNextCastleFromTheDatabase) {
    auto player = playerOneAt(0, 0);
    player->UpgradeCastle();
    EXPECT_EQ(player->userProfile.castle.idx, 1);
    EXPECT_EQ(player->userProfile.currentCastleId, player->userProfile.castle.id);
    // The join follows the stored castle id, so this proves that the file, and not just the player
    // in memory, points to the new castle.
    EXPECT_EQ(db.value("select c.idx from UserProfile p join Castle c on c.id = p.currentCastleId"), 1);
    EXPECT_EQ(db.value("select purchased from Castle where idx = 1"), 1);
    EXPECT_EQ(events.raised, (std::vector<std::string>{"castle"}));
}

TEST_F(PlayerTest, AttackAddsUpAndCastleHealthIsAnnounced) {
    auto player = playerOneAt(0, 0);
    player->UpdateAttack(4.0f);
    player->UpdateAttack(2.5f);
    player->CastleHealthChanged();
    EXPECT_FLOAT_EQ(player->userProfile.currentAttack, 6.5f);
    EXPECT_EQ(events.raised, (std::vector<std::string>{"attack", "attack", "castleHealth"}));
}

TEST_F(PlayerTest, PlayedCountIsSavedOnlyWhenAsked) {
    db.exec("update UserProfile set totalPlayedCount = 7");
    auto player = playerOneAt(0, 0);
    player->AddTotalPlayedCount(false);
    EXPECT_EQ(player->userProfile.totalPlayedCount, 8);
    EXPECT_EQ(db.value("select totalPlayedCount from UserProfile"), 7);
    player->AddTotalPlayedCount(true);
    EXPECT_EQ(player->userProfile.totalPlayedCount, 9);
    // The file goes from 7 to 8 while memory is at 9: storing adds one to the file's own count and
    // doesn't copy the number in memory.
    EXPECT_EQ(db.value("select totalPlayedCount from UserProfile"), 8);
}

TEST_F(PlayerTest, AMatchsRewardsReachTheDatabaseInOneSave) {
    requireXP(0, 60);
    auto player = playerOneAt(0, 40);
    // Coins and played count are changed with false, so they reach the file only through the
    // single save below.
    player->UpdateCoin(80, false);
    // 40 + 30 = 70 passes the requirement of 60, which gives level 1 with 10 XP.
    player->UpdateXP(30);
    player->AddTotalPlayedCount(false);
    orm.SaveUserProfileAfterGameplay(player->userProfile);
    db.reopen();
    // Taken from db.orm() after the reopening, so the values come from the file and not from the
    // old layer's cache.
    const UserProfile stored = *db.orm().GetProfile(true);
    EXPECT_EQ(stored.coin, 180);
    EXPECT_EQ(stored.level, 1);
    EXPECT_EQ(stored.XP, 10);
    EXPECT_EQ(stored.currentArenaId, db.orm().GetArenaByLevel(1).id);
    EXPECT_EQ(stored.totalPlayedCount, 1);
}

TEST(PlayerWithoutDatabase, CoinsInMemoryNeedNoDataLayerButStoringThemDoes) {
    // The test is meaningful only without a data layer: one left behind by another test would give
    // the storing call below something to write to.
    ASSERT_EQ(ORMLayer::instance, nullptr);
    Player bot(UserProfile{}, eng::Color(), PlayersSide::PlayerTwo, "bot", Flag{}, -1, 0, Castle{},
               ArmyType::Vikings, Arena{}, 0);
    bot.UpdateCoin(40, false);
    EXPECT_EQ(bot.GetCoin(), 40);
    // The missing layer is noticed before the coins change, so the count stays at 40.
    EXPECT_THROW(bot.UpdateCoin(10, true), std::logic_error);
    EXPECT_EQ(bot.GetCoin(), 40) << "a refused store changes nothing";
}
