// What the main menu tells after a match and between matches: the level a match raised the player to,
// with its new arena, once; the army tab's mark while an army can be bought; the profile's own icon.
#include <gtest/gtest.h>

#include <string>

#include "MainMenuFixture.h"
#include "data/Player.h"
#include "match/GameplayManager.h"
#include "platform/render/Label.h"
#include "support/FlowFixture.h"
#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"

namespace dc::test {
namespace {

// One language's expected notice. Both texts go through PersianShaper::Shape before they are
// compared with the labels, in the English case too, so the table holds unshaped text.
struct NewsCase {
    Languages language;
    std::string level, arena;  // logical order
};
const NewsCase kNewsCases[] = {{Languages::English, "Level 2 reached!", "New arena: Arena 2"},
                               {Languages::Persian, "به سطح 2 رسیدی!", "میدان تازه: میدان 2"}};

// Plays the whole path from match through result dialog to menu once per language, then opens the
// menu a second time to prove that the notice was used up by the first showing.
TEST(MenuNews, TheMenuAfterALevelUpTellsTheNewLevelAndItsArenaOnce) {
    for (const NewsCase& c : kNewsCases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        FlowFixture f("UPDATE UserProfile SET totalPlayedCount = 1, XP = 50");
        // The claim time comes from the engine's own wall clock, so the daily reward counts as
        // claimed just now by the clock the game runs on, whatever the machine's date is.
        f.database().exec("UPDATE UserProfile SET dailyRewardClaimedTime = " +
                          std::to_string(f.engine().wallClock().nowTicks()));
        // The language is shared state that outlives the fixture, so each round sets its own
        // before the scene opens.
        LanguageManager::Get().SetCurrentLanguage(c.language);
        f.open("mainGame");
        ASSERT_TRUE(f.reaches("mainGame"));
        f.harness().advance(0.5);
        GameplayManager::instance->BattleFinished(PlayersSide::PlayerOne, false);  // 50 + 20 of 60
        ASSERT_TRUE(
            f.harness().advanceUntil([&] { return f.openDialog(DialogTypes::WinDialog) != nullptr; }, 5));
        f.harness().advance(3);
        f.confirm(DialogTypes::WinDialog);
        ASSERT_TRUE(f.reaches("mainMenu"));
        f.harness().advance(0.3);
        eng::Node* news = f.root().find("Menu/LevelUpNotice/Content");
        ASSERT_NE(news, nullptr);
        EXPECT_TRUE(news->activeInHierarchy());
        EXPECT_EQ(news->find("Level")->getComponent<eng::Label>()->text, PersianShaper::Shape(c.level));
        EXPECT_EQ(news->find("Arena")->getComponent<eng::Label>()->text, PersianShaper::Shape(c.arena));
        // With the 0.3 s above, this looks 4.8 s after the menu was reached: the notice must be up
        // at the first moment and gone by the second.
        f.harness().advance(4.5);
        EXPECT_FALSE(news->activeInHierarchy()) << "the news goes after a few seconds";

        f.open("mainMenu");
        ASSERT_TRUE(f.reaches("mainMenu"));
        f.harness().advance(0.5);
        // Looked up afresh, because `news` points into the menu that was open before this one.
        EXPECT_FALSE(f.root().find("Menu/LevelUpNotice/Content")->activeInHierarchy()) << "told once";
    }
}

TEST(MenuNews, AMenuWithoutALevelUpTellsNothing) {
    MainMenuFixture f;
    f.harness().advance(0.5);
    EXPECT_FALSE(f.find("Menu/LevelUpNotice/Content").activeInHierarchy());
}

// `arrange` is SQL that the fixture receives at construction, so the menu opens on a profile that
// already has these coins and armies.
struct BadgeCase {
    const char* name;
    const char* arrange;
    bool marked;
};
// Row idx 1 of Army is the Ninjas, priced at 600 coins. The 599 and 600 cases pin the comparison:
// having exactly the price is enough. The 100000 cases show that coins alone bring no mark while
// the army is still locked or already bought.
constexpr BadgeCase kBadgeCases[] = {
    {"only the Vikings, owned", "UPDATE UserProfile SET coin = 100000", false},
    {"Ninjas unlocked, 599 of 600 coins",
     "UPDATE Army SET unlocked = 1 WHERE idx = 1; UPDATE UserProfile SET coin = 599", false},
    {"Ninjas unlocked, 600 coins",
     "UPDATE Army SET unlocked = 1 WHERE idx = 1; UPDATE UserProfile SET coin = 600", true},
    {"Ninjas unlocked and bought",
     "UPDATE Army SET unlocked = 1, purchased = 1 WHERE idx = 1; UPDATE UserProfile SET coin = 100000",
     false},
    {"Knights locked, coins enough", "UPDATE UserProfile SET coin = 100000", false},
};

TEST(MenuNews, TheArmyTabIsMarkedExactlyWhileAnUnlockedArmyNotBoughtIsAffordable) {
    for (const BadgeCase& c : kBadgeCases) {
        SCOPED_TRACE(c.name);
        MainMenuFixture f(c.arrange);
        f.harness().advance(0.5);
        EXPECT_EQ(f.find("Menu/TabBar/ArmyTabButton/ArmyForSale/Badge").activeInHierarchy(), c.marked);
    }
}

// Stays in one open menu and keeps one badge node throughout, so the mark has to change by itself:
// 550 coins are too few, and 50 more reach the price of 600. One frame is allowed for each change.
TEST(MenuNews, TheArmyTabMarkFollowsTheCoinsAndGoesWithThePurchase) {
    MainMenuFixture f("UPDATE Army SET unlocked = 1 WHERE idx = 1; UPDATE UserProfile SET coin = 550");
    f.harness().advance(0.5);
    eng::Node& badge = f.find("Menu/TabBar/ArmyTabButton/ArmyForSale/Badge");
    EXPECT_FALSE(badge.activeInHierarchy());
    Player& player = *GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne);
    player.UpdateCoin(50, true);
    f.harness().advanceFrames(1);
    EXPECT_TRUE(badge.activeInHierarchy()) << "coins made the Ninjas affordable";
    // The purchase is imitated in two steps. The row is written before the event is raised, so a
    // listener that reads the database on the event finds the army bought.
    f.database().exec("UPDATE Army SET purchased = 1 WHERE idx = 1");
    player.onArmyPurchased.raise();
    f.harness().advanceFrames(1);
    EXPECT_FALSE(badge.activeInHierarchy()) << "bought";
}

TEST(MenuNews, TheCastlePageNamesTheHealthOfTheMightiestCastleTheBarsAreMeasuredAgainst) {
    MainMenuFixture f;
    f.harness().advance(0.5);
    // The castle with the highest idx is taken as the mightiest. Its health is read from the
    // database rather than written here, so rebalancing the castles does not break the test.
    const auto mightiest = f.database().value("SELECT health FROM Castle ORDER BY idx DESC LIMIT 1");
    EXPECT_EQ(f.find("Menu/Pager/Content/CastlePage/StrongestCastle/Value").getComponent<eng::Label>()->text,
              std::to_string(mightiest));
}

TEST(MenuNews, TheProfileHasAnIconOfItsOwnThatOpensIt) {
    MainMenuFixture f;
    f.harness().advance(0.5);
    // Taps the icon's place on the screen instead of calling a handler, so the icon has to receive
    // the input itself.
    f.Tap(MainMenuFixture::ScreenOf(f.find("Menu/TopBar/ProfileIcon")));
    f.harness().advance(0.5);
    EXPECT_TRUE(f.isOpen(DialogTypes::Profile));
}

}  // namespace
}  // namespace dc::test
