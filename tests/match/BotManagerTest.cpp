// BotManager: the opponent's level, castle, army and hardness over many seeded draws, and the
// opponent built from a random Bot row of a real working database.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/DataOutOfRange.h"
#include "match/BotManager.h"
#include "platform/core/Random.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"

namespace {

constexpr int kDraws = 30000;

// Share of each value among kDraws draws.
template <class Draw>
std::map<int, double> shares(Draw draw) {
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) {
        counts[draw()] += 1;
    }
    std::map<int, double> out;
    for (auto [value, count] : counts) {
        out[value] = static_cast<double>(count) / kDraws;
    }
    return out;
}

// Checks both ways. A drawn value outside the expected set fails however rare it is, and an
// expected value that never came up has no entry in the map and counts as share 0. That fails only
// if the expected share exceeds 0.012; the smallest one used here is 19/99/9, about 0.021.
void expectShares(const std::map<int, double>& actual, const std::map<int, double>& expected) {
    for (auto [value, share] : actual) {
        EXPECT_TRUE(expected.count(value)) << "unexpected value " << value;
    }
    for (auto [value, share] : expected) {
        auto it = actual.find(value);
        double got = it == actual.end() ? 0 : it->second;
        EXPECT_NEAR(got, share, 0.012) << "value " << value;
    }
}

}  // namespace

TEST(BotManager, TheBotLevelIsOneBelowEqualOrAboveWithEqualChanceWithinZeroToNine) {
    eng::Random::Seed(11);
    struct Case {
        int level;
        std::map<int, double> expected;
    };
    // Clamping moves whole thirds to the edge. Level 9 draws 8, 9 or 10 and the 10 ends at 9,
    // giving it two thirds; from level 14 the draws 13, 14 and 15 all end at 9.
    const Case cases[] = {
        {0, {{0, 2.0 / 3}, {1, 1.0 / 3}}},  // -1 is kept at 0
        {5, {{4, 1.0 / 3}, {5, 1.0 / 3}, {6, 1.0 / 3}}},
        {9, {{8, 1.0 / 3}, {9, 2.0 / 3}}},
        {14, {{9, 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        expectShares(shares([&] { return BotManager::CalculateAILevel(c.level); }), c.expected);
    }
}

TEST(BotManager, TheCastleFollowsThePlayersLevelAndOnceInFiveDrawsUpToSixAbove) {
    eng::Random::Seed(12);
    // Shares out of 99 equally likely draws: 19 of them pick from the wide range of nine offsets,
    // the other 80 from the narrow range of four.
    const double rare = 19.0 / 99, common = 80.0 / 99;
    // Level 0: base 0; the common offsets -2..1 give 0, 0, 0, 1; the rare ones -2..6 give 0, 0, 0, 1..6.
    std::map<int, double> level0{{0, common * 3 / 4 + rare * 3 / 9}, {1, common / 4 + rare / 9}};
    // Castles 2 to 6 need a rare draw with exactly that offset, so each gets 19/99/9, about 0.021.
    for (int i = 2; i <= 6; ++i) {
        level0[i] = rare / 9;
    }
    expectShares(shares([] { return BotManager::CalculateCastleIndex(0); }), level0);

    // Level 4: base 8 (4 x 19/9 = 8.44, truncated).
    std::map<int, double> level4;
    // Offsets up to 1 can come from both kinds of draw, about 0.021 + 0.202 = 0.223 each; offsets
    // 2 to 6 come from the rare kind alone.
    for (int offset = -2; offset <= 6; ++offset) {
        level4[8 + offset] = rare / 9 + (offset <= 1 ? common / 4 : 0);
    }
    expectShares(shares([] { return BotManager::CalculateCastleIndex(4); }), level4);

    // Level 9: base 19, the last castle; nothing above it.
    std::map<int, double> level9{{17, rare / 9 + common / 4}, {18, rare / 9 + common / 4}};
    // Offsets 0 to 6 all end at castle 19, so it takes what 17 and 18 leave, about 0.553. That
    // equals 7/9 of the rare share plus half of the common one.
    level9[19] = 1 - level9[17] - level9[18];
    expectShares(shares([] { return BotManager::CalculateCastleIndex(9); }), level9);
}

TEST(BotManager, TheCastleBaseOfEachLevelIsNineteenNinthsTruncated) {
    eng::Random::Seed(13);
    const int base[] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 19};
    for (int level = 0; level <= 9; ++level) {
        int lowest = 99, highest = -1;
        // The top offset turns up in about 2 % of the draws, some 64 times in 3000, so both ends
        // of the range are practically certain to be seen.
        for (int i = 0; i < 3000; ++i) {
            int idx = BotManager::CalculateCastleIndex(level);
            lowest = std::min(lowest, idx);
            highest = std::max(highest, idx);
        }
        // The lower bound is cut at castle 0: level 0 would otherwise start at -2, while level 1
        // reaches 0 without the cut. At the top, level 7 would give 14 + 6 = 20 and stays at 19.
        EXPECT_EQ(lowest, std::max(base[level] - 2, 0)) << "level " << level;
        EXPECT_EQ(highest, std::min(base[level] + 6, 19)) << "level " << level;
    }
}

TEST(BotManager, TheArmyIsTheNewestUnlockedFourTimesInFiveAndTheOlderOnesShareTheRest) {
    eng::Random::Seed(14);
    struct Case {
        int level;
        std::map<int, double> expected;  // out of the 99 draws 1..99
    };
    // A new army opens at every second level, and the newest takes 80 of the 99 draws. The older
    // ones split the other 19 as evenly as whole draws allow, so a row always adds up to 99: level
    // 6 has 7 + 6 + 6 + 80.
    const Case cases[] = {
        {0, {{0, 1.0}}},
        {1, {{0, 1.0}}},
        {2, {{0, 19 / 99.0}, {1, 80 / 99.0}}},
        {3, {{0, 19 / 99.0}, {1, 80 / 99.0}}},
        {4, {{0, 9 / 99.0}, {1, 10 / 99.0}, {2, 80 / 99.0}}},
        {5, {{0, 9 / 99.0}, {1, 10 / 99.0}, {2, 80 / 99.0}}},
        {6, {{0, 7 / 99.0}, {1, 6 / 99.0}, {2, 6 / 99.0}, {3, 80 / 99.0}}},
        {7, {{0, 7 / 99.0}, {1, 6 / 99.0}, {2, 6 / 99.0}, {3, 80 / 99.0}}},
        {8, {{0, 4 / 99.0}, {1, 5 / 99.0}, {2, 5 / 99.0}, {3, 5 / 99.0}, {4, 80 / 99.0}}},
        {9, {{0, 4 / 99.0}, {1, 5 / 99.0}, {2, 5 / 99.0}, {3, 5 / 99.0}, {4, 80 / 99.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        expectShares(shares([&] { return static_cast<int>(BotManager::CalculateArmyType(c.level)); }),
                     c.expected);
    }
}

TEST(BotManager, HardnessRangesAroundTheLineFromFifteenToEightyFive) {
    dc::test::HeadlessHarness harness(15);
    auto& bots = harness.root().createChild("BotManager").addComponent<BotManager>();
    struct Case {
        int level;
        int lowest;
        int highest;
    };
    // Centre 15 + 7.78 x level, plus a draw of -15..14, kept within 15..85 and truncated.
    const Case cases[] = {{0, 15, 29}, {1, 15, 36}, {5, 38, 67}, {9, 70, 85}, {12, 85, 85}};
    for (const Case& c : cases) {
        int lowest = 999, highest = -1;
        for (int i = 0; i < 5000; ++i) {
            int h = bots.CalculateAIHardness(c.level);
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
        }
        EXPECT_EQ(lowest, c.lowest) << "level " << c.level;
        EXPECT_EQ(highest, c.highest) << "level " << c.level;
    }
    EXPECT_EQ(bots.GetMinHardness(), 15.0f);
}

class BotManagerDatabaseTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness{16};
    dc::test::TestDatabase db;
    // Members are built in declaration order, and this one hangs its node on the harness's tree,
    // so harness has to stay declared above it.
    BotManager& bots = harness.root().createChild("BotManager").addComponent<BotManager>();
};

TEST_F(BotManagerDatabaseTest, TheOpponentIsARandomBotRowWithItsFlagAndTheDrawnLevelCastleAndArmy) {
    Arena arena = db.orm().GetArenaByLevel(6);
    const eng::Color red(0.85f, 0.15f, 0.15f);
    // A bot row that names the player's own flag gets another flag instead, so the comparison with
    // the row further down has to leave those rows out.
    const int playerFlag = static_cast<int>(db.value("select flagId from UserProfile where id = 1"));
    std::map<std::string, int> names;
    for (int i = 0; i < 200; ++i) {
        std::unique_ptr<Player> bot = bots.InitializeBot(red, 6, arena);
        const UserProfile& p = bot->userProfile;
        EXPECT_EQ(p.playerSide, PlayersSide::PlayerTwo);
        EXPECT_EQ(p.color, red);
        EXPECT_EQ(p.XP, -1);
        EXPECT_EQ(p.currentAttack, 0);
        EXPECT_EQ(p.arena.id, arena.id);
        EXPECT_GE(p.level, 5);
        EXPECT_LE(p.level, 7);
        // These bounds follow the level passed in, not the drawn bot level: a castle based on a
        // drawn level 5 has base 10 and could go down to 8.
        EXPECT_GE(p.castle.idx, 10);  // base 12 for level 6
        EXPECT_LE(p.castle.idx, 18);
        int flagId = static_cast<int>(
            db.value("select flagId from Bot where nickname = '" + p.nickname + "'"));  // the row exists
        if (flagId != playerFlag) {
            EXPECT_EQ(p.flag.id, flagId);
        }
        EXPECT_EQ(static_cast<int>(p.armyType) <= 3, true);  // bot level 7 at most: four armies open
        // The caller owns the opponent and the manager keeps a plain pointer to it, so this
        // comparison belongs inside the loop body, while bot is still alive.
        EXPECT_EQ(bots.bot, bot.get());
        EXPECT_EQ(bots.GetCastle().id, p.castle.id);
        EXPECT_EQ(bots.GetArmyType(), p.armyType);
        names[p.nickname] += 1;
    }
    EXPECT_GT(names.size(), 3u);  // different rows come up
}

TEST_F(BotManagerDatabaseTest, ABotRowWithAMissingFlagBuildsNoOpponent) {
    // The update has no where clause, so whichever row is drawn points to a missing flag.
    db.exec("update Bot set flagId = 9999");
    EXPECT_THROW(bots.InitializeBot(eng::Color::white(), 0, db.orm().GetArenaByLevel(0)), DataOutOfRange);
    EXPECT_EQ(bots.bot, nullptr);
}

TEST_F(BotManagerDatabaseTest, TheOpponentNeverCarriesAFlagThatLooksLikeThePlayers) {
    Arena arena = db.orm().GetArenaByLevel(2);
    db.exec("update UserProfile set flagId = 5");
    db.orm().GetProfile(true);
    const Flag mine = db.orm().GetFlagById(5);
    struct Case {
        const char* name;
        std::vector<std::string> setup;
        int expected;  // the flag the opponent gets instead
    };
    // The cases run in order on one database and the setups pile up. The second redraws flags 6
    // and 7 to look like 5, so the next different one is 8; run first, it would spoil the 6
    // expected by the other case.
    const Case cases[] = {
        {"every bot row names the player's flag", {"update Bot set flagId = 5"}, 6},
        {"the rows name flags drawn like the player's",
         {"update Flag set flagPattern = (select flagPattern from Flag where id = 5), "
          "flagColor = (select flagColor from Flag where id = 5) where id in (6, 7)",
          "update Bot set flagId = 6"},
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& sql : c.setup)
            db.exec(sql);
        for (int i = 0; i < 20; ++i) {
            // The flag is copied because the returned opponent is destroyed at the end of this
            // statement.
            const Flag f = bots.InitializeBot(eng::Color::white(), 2, arena)->userProfile.flag;
            EXPECT_EQ(f.id, c.expected);
            EXPECT_FALSE(f.flagPattern == mine.flagPattern && f.flagColor == mine.flagColor) << f.id;
        }
    }
}
