// The local player built from a stored profile whose ids name no row: the first valid row is shown, a
// warning is logged, and nothing is written back.
#include <gtest/gtest.h>

#include <string>

#include "match/GameplayManager.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"
#include "support/MatchScene.h"
#include "support/TestDatabase.h"

namespace {

// Each pass breaks one id column in a fresh harness and database, so the other columns keep valid
// ids and show that the fallback stays with the broken one.
TEST(PlayerOneFromProfile, AnIdThatNamesNoRowShowsTheFirstValidRowAndWarns) {
    struct Case {
        const char* column;
        const char* what;
    };
    // The second text is the word the warning must use for that column, so the currentArmyId pass
    // expects "army id 4242 names no row".
    const Case cases[] = {{"flagId", "flag"},
                          {"currentCastleId", "castle"},
                          {"currentArmyId", "army"},
                          {"currentArenaId", "arena"}};
    for (const Case& c : cases) {
        dc::test::HeadlessHarness harness;
        dc::test::TestDatabase db;
        // The bad id goes in before the manager exists, so nothing can have read a good one first.
        db.exec(std::string("update UserProfile set level = 0, ") + c.column + " = 4242");
        auto& gameplay = harness.root().createChild("GameplayManager").addComponent<GameplayManager>();
        dc::test::LogCapture log;
        std::unique_ptr<Player> one = gameplay.InitializePlayerOne();
        ASSERT_NE(one, nullptr) << c.what;
        const UserProfile& p = one->userProfile;
        EXPECT_TRUE(log.Contains(std::string(c.what) + " id 4242 names no row")) << c.what;
        EXPECT_EQ(p.flag.id,
                  db.value(c.column == std::string("flagId") ? "select id from Flag order by rowid limit 1"
                                                             : "select flagId from UserProfile"))
            << c.what;
        // The castle is compared by idx, not id: the fallback is the one with idx 0, while in the
        // other passes the expected idx is looked up through the stored id.
        EXPECT_EQ(p.castle.idx, c.column == std::string("currentCastleId")
                                    ? 0
                                    : db.value("select idx from Castle where id = "
                                               "(select currentCastleId from UserProfile)"))
            << c.what;
        EXPECT_EQ(p.arena.idx, 0) << c.what;  // level 0: the first arena either way
        EXPECT_EQ(db.value(std::string("select ") + c.column + " from UserProfile"), 4242) << c.what;
    }
}

}  // namespace
