// The main menu used as a player uses it: the tab bar and swipes of the pager, the back key's exit
// question, and the play button's routing by energy and network.
#include <gtest/gtest.h>

#include "MainMenuFixture.h"
#include "match/GameplayManager.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/ui/ScrollView.h"
#include "support/MatchScene.h"
#include "ui/Dialog.h"

namespace dc::test {

namespace {

// Where the pager's content stands when a page is centred.
float ContentXFor(int tab) {
    // Neighbouring pages stand 1280 pixels apart and the content moves left as the tab number
    // grows, so tab 0 rests at 0 and tab 2 at -2560.
    return -1280.0f * static_cast<float>(tab);
}

}  // namespace

// The fixture runs a single frame after loading the menu, so this state has to be in place without
// any tap or scrolling.
TEST(MainMenuScene, OpensOnTheMainTabWithItsButtonSelected) {
    MainMenuFixture f;
    EXPECT_EQ(f.tabs().getActiveTab(), tabManager::kMainTab);
    EXPECT_FLOAT_EQ(f.find("Menu/Pager/Content").localPosition().x, ContentXFor(0));
    EXPECT_EQ(f.find("Menu/TabBar/HomeTabButton").getComponent<eng::Sprite>()->picture, "UI/tab_selected");
    EXPECT_EQ(f.find("Menu/TabBar/ArmyTabButton").getComponent<eng::Sprite>()->picture, "UI/tab_normal");
    EXPECT_NE(f.root().findDeep("LeaderboardPanel"), nullptr) << "the leaderboard's place is there";
}

TEST(MainMenuScene, TheTopBarAndTheMainPageShowThePlayersValues) {
    // The statement runs on the database before the menu scene is loaded, so the labels must pick
    // these values up while the menu opens.
    MainMenuFixture f("UPDATE UserProfile SET coin = 340, XP = 25, nickname = 'Gordafarid'");
    f.harness().advance(1.7);
    const auto text = [&f](const std::string& path) { return f.find(path).getComponent<eng::Label>()->text; };
    EXPECT_EQ(text("Menu/TopBar/Nickname"), "Gordafarid");
    EXPECT_EQ(text("Menu/TopBar/Coins/Value"), "340");
    EXPECT_EQ(text("Menu/TopBar/XP"), "25");
    // The 25 XP of the profile lie below the 60 required, which goes with the level badge still
    // reading 1.
    EXPECT_EQ(text("Menu/TopBar/RequiredXP"), "60");
    EXPECT_EQ(text("Menu/TopBar/LevelBadge/Level"), "1");
    EXPECT_EQ(text("Menu/Pager/Content/MainPage/Arena/NumberBadge/Number"), "1");
    EXPECT_EQ(f.find("Menu/Pager/Content/MainPage/Castle/Picture").getComponent<eng::Sprite>()->picture,
              "castle_00");
    EXPECT_TRUE(f.find("Menu/Pager/Content/MainPage/Army/Character/vikings").activeSelf());
    EXPECT_FALSE(f.find("Menu/Pager/Content/MainPage/Army/Character/ninjas").activeSelf());
}

TEST(MainMenuScene, AProfileNamingNoRowShowsTheFirstValidOneAndWarns) {
    struct Case {
        const char* column;
        const char* warning;
    };
    // Each case breaks a single column and leaves the other three valid. The fixture is rebuilt
    // every time, so one bad id cannot hide the fallback of another.
    for (const Case& c : {Case{"flagId", "flag id 999"}, Case{"currentCastleId", "castle id 999"},
                          Case{"currentArmyId", "army id 999"}, Case{"currentArenaId", "arena id 999"}}) {
        // The capture is created before the fixture because the constructor already loads the menu
        // and runs a frame, and a warning logged there has to be caught as well.
        LogCapture log;
        MainMenuFixture f(std::string("UPDATE UserProfile SET ") + c.column + " = 999");
        f.harness().advance(1.7);
        EXPECT_TRUE(log.Contains(c.warning)) << c.column;
        const auto picture = [&f](const std::string& path) {
            return f.find(path).getComponent<eng::Sprite>()->picture;
        };
        // All the fallbacks are checked for every column, not just for the broken one: a bad flag
        // id, for example, must leave the castle, the army and the required XP as they are in an
        // ordinary profile.
        EXPECT_EQ(picture("Menu/TopBar/FlagButton/Flag"), "Flag_01") << c.column;
        EXPECT_EQ(picture("Menu/Pager/Content/MainPage/Castle/Picture"), "castle_00") << c.column;
        EXPECT_TRUE(f.find("Menu/Pager/Content/MainPage/Army/Character/vikings").activeSelf()) << c.column;
        EXPECT_EQ(f.find("Menu/TopBar/RequiredXP").getComponent<eng::Label>()->text, "60") << c.column;
        f.Tap("Menu/Pager/Content/MainPage/PlayPulse/PlayButton");
        EXPECT_TRUE(f.reaches("onlineSearch")) << c.column << ": the way into a match opens too";
    }
}

TEST(MainMenuScene, TheLivesShowTheTimeToTheNextLifeUntilEnergyIsFull) {
    MainMenuFixture f;
    f.harness().advance(0.2);
    EXPECT_TRUE(f.find("Menu/TopBar/Lives/Full").activeSelf());
    EXPECT_FALSE(f.find("Menu/TopBar/Lives/NextLife").activeSelf());
    // Energy starts full here, so taking one life is enough to swap the two displays and to empty
    // the picture of Life4.
    EnergyManager::instance->ReduceOfflineEnergy();
    f.harness().advance(1.2);
    EXPECT_FALSE(f.find("Menu/TopBar/Lives/Full").activeSelf());
    ASSERT_TRUE(f.find("Menu/TopBar/Lives/NextLife").activeSelf());
    // 20 min 5 s are 1205 seconds; after 1.2 seconds 1203.8 are left, and the label shows the
    // whole seconds, 1203, as 20:03.
    EXPECT_EQ(f.find("Menu/TopBar/Lives/NextLife/Time").getComponent<eng::Label>()->text, "20:03")
        << "a life takes 20 min 5 s";
    EXPECT_EQ(f.find("Menu/TopBar/Lives/LifeBar/Life4").getComponent<eng::Sprite>()->picture,
              "ic_energy_empty");
    EnergyManager::instance->FullOfflineEnergy();
    // One frame must be enough for the refill to show, unlike the countdown above, which is given
    // more than a second.
    f.harness().advanceFrames(1);
    EXPECT_TRUE(f.find("Menu/TopBar/Lives/Full").activeSelf());
}

TEST(MainMenuScene, EachTabButtonBringsItsPageToTheCentre) {
    struct Case {
        const char* button;
        int tab;
    };
    // One menu serves all cases, so each tap starts from the page the previous one left. Home
    // comes last because it is the opening page, and tapping it first would change nothing.
    MainMenuFixture f;
    for (const Case& c :
         {Case{"ArmyTabButton", tabManager::kArmyTab}, Case{"CastleTabButton", tabManager::kCastleTab},
          Case{"HomeTabButton", tabManager::kMainTab}}) {
        f.Tap(std::string("Menu/TabBar/") + c.button);
        // The active tab is already the new one when the tap's two frames are over, while the
        // content gets a further second to arrive at its resting place.
        EXPECT_EQ(f.tabs().getActiveTab(), c.tab) << c.button;
        f.harness().advance(1.0);
        EXPECT_FLOAT_EQ(f.find("Menu/Pager/Content").localPosition().x, ContentXFor(c.tab)) << c.button;
        EXPECT_EQ(f.find(std::string("Menu/TabBar/") + c.button).getComponent<eng::Sprite>()->picture,
                  "UI/tab_selected")
            << c.button;
    }
}

TEST(MainMenuScene, ASwipeTurnsAtMostOnePageOrSpringsBack) {
    struct Case {
        const char* what;
        int fromTab;
        float dx;    // finger movement, pixels (negative: to the left, towards the next page)
        int frames;  // how long the movement takes
        int expectedTab;
    };
    // Distance and speed both count. A slow 300 pixels turns the page although that is less than
    // half of 1280, and a slow 70 does not. Yet 90 pixels in 3 frames, 30 per frame, turn it where
    // 70 in 40 frames, under 2 per frame, spring back. The 600 pixel flick and the two edge cases
    // check that the result is limited to one page and to tabs 0 to 2.
    const Case cases[] = {
        {"a long slow drag to the left turns to the next page", 0, -300, 40, 1},
        {"a long slow drag to the right turns back", 1, 300, 40, 0},
        {"a short slow drag springs back", 1, -70, 40, 1},
        {"a short fast flick turns the page", 1, -90, 3, 2},
        {"a very fast long flick still turns one page only", 0, -600, 3, 1},
        {"the first page has nothing to its left", 0, 400, 10, 0},
        {"the last page has nothing to its right", 2, -400, 10, 2},
    };
    for (const Case& c : cases) {
        MainMenuFixture f;
        // The starting page is set directly and left to settle, so that only the swipe decides the
        // outcome.
        f.tabs().goToTab(c.fromTab);
        f.harness().advance(1.0);
        // The finger starts at the middle of the 1280 pixel width, so even the longest movements,
        // -600 and +400, keep it between x 40 and 1040.
        f.Swipe({640, 400}, {640 + c.dx, 400}, c.frames);
        f.harness().advance(1.5);
        EXPECT_EQ(f.tabs().getActiveTab(), c.expectedTab) << c.what;
        EXPECT_FLOAT_EQ(f.find("Menu/Pager/Content").localPosition().x, ContentXFor(c.expectedTab)) << c.what;
    }
}

TEST(MainMenuScene, StoreAndLeaderboardTabsLeaveThePagerAlone) {
    MainMenuFixture f;
    f.tabs().goToArmyTab();
    f.harness().advance(1.0);
    // The calls start from the army page rather than the main one, so a fallback to the main tab
    // would be noticed as well as a move to some other page.
    f.tabs().goToStoreTab();
    f.tabs().goToleaderboardTab();
    f.harness().advance(1.0);
    EXPECT_EQ(f.tabs().getActiveTab(), tabManager::kArmyTab);
    EXPECT_FLOAT_EQ(f.find("Menu/Pager/Content").localPosition().x, ContentXFor(2));
    // The addresses are compared: the manager must hand out the very node that stands in the
    // scene, not merely one like it.
    EXPECT_EQ(f.tabs().GetArmyTab(), &f.find("Menu/Pager/Content/ArmyPage"));
}

TEST(MainMenuScene, AnUnknownTabIsIgnored) {
    MainMenuFixture f;
    // Valid tabs run from 0 to 2, so these are the nearest values outside the range on either
    // side.
    f.tabs().goToTab(3);
    f.tabs().goToTab(-1);
    f.harness().advance(1.0);
    EXPECT_EQ(f.tabs().getActiveTab(), tabManager::kMainTab);
    EXPECT_FLOAT_EQ(f.find("Menu/Pager/Content").localPosition().x, ContentXFor(0));
}

TEST(MainMenuScene, TheBackKeyOpensTheExitQuestionAndASecondPressClosesIt) {
    MainMenuFixture f;
    f.BackKey();
    EXPECT_TRUE(f.isOpen(DialogTypes::ExitFromApp));
    f.harness().advance(0.5);
    f.BackKey();
    EXPECT_FALSE(f.isOpen(DialogTypes::ExitFromApp));
    f.harness().advance(0.5);
    // The second press must count as a refusal: it closes the question and leaves no quit request
    // behind, even half a second later.
    EXPECT_FALSE(f.engine().input().quitRequested());
    // And again: open, then "No".
    f.BackKey();
    f.harness().advance(0.5);
    // The button is looked up from the dialog's own node, not by a path from the menu. This needs
    // the dialog to be open, since getActiveDialog gives null otherwise.
    f.Tap(MainMenuFixture::ScreenOf(
        *f.dialogs().getActiveDialog(DialogTypes::ExitFromApp)->_instantiatedGO->find("Panel/CancelButton")));
    EXPECT_FALSE(f.isOpen(DialogTypes::ExitFromApp));
    EXPECT_FALSE(f.engine().input().quitRequested());
    f.harness().advance(0.5);
    f.BackKey();
    EXPECT_TRUE(f.isOpen(DialogTypes::ExitFromApp)) << "after No, the next press asks again";
}

TEST(MainMenuScene, ConfirmingTheExitQuestionQuits) {
    MainMenuFixture f;
    f.BackKey();
    f.harness().advance(0.5);
    f.Tap(MainMenuFixture::ScreenOf(*f.dialogs()
                                         .getActiveDialog(DialogTypes::ExitFromApp)
                                         ->_instantiatedGO->find("Panel/ConfirmButton")));
    f.harness().advanceFrames(1);  // the quit request is applied with the next frame's input
    EXPECT_TRUE(f.engine().input().quitRequested());
}

TEST(MainMenuScene, PlayWithALifeAndANetworkStartsTheOpponentSearchThroughTheLoadingScreen) {
    MainMenuFixture f;
    f.Tap("Menu/Pager/Content/MainPage/PlayPulse/PlayButton");
    f.harness().advanceFrames(2);
    EXPECT_EQ(f.sceneName(), "loading");
    EXPECT_TRUE(f.reaches("onlineSearch"));
    // The opponent shown and met is a row of the bot table, with its flag.
    ASSERT_TRUE(f.reaches("mainGame", 30));
    const UserProfile& bot = GameplayManager::instance->GetPlayer(PlayersSide::PlayerTwo)->userProfile;
    // The nickname is placed in the SQL text between quotes, and a count of exactly 1 also
    // requires that no two bots share it.
    EXPECT_EQ(f.database().value("select count(*) from Bot where nickname = '" + bot.nickname + "'"), 1)
        << bot.nickname;
    EXPECT_FALSE(bot.flag.flagPattern.empty());
}

TEST(MainMenuScene, ConfirmingAMatchResultComesBackToTheMenuWithTheRewardsShown) {
    MainMenuFixture f("UPDATE UserProfile SET totalPlayedCount = 3, coin = 100");
    f.Tap("Menu/Pager/Content/MainPage/PlayPulse/PlayButton");
    ASSERT_TRUE(f.reaches("mainGame", 30));
    f.harness().advance(0.5);
    // The reference is used again after the menu has come back, to read the gains, so the test
    // relies on the manager outliving the match scene.
    GameplayManager& g = *GameplayManager::instance;
    // The battle is ended directly in favour of the player's side, so no moves have to be played
    // to reach the win dialog.
    g.BattleFinished(PlayersSide::PlayerOne, false);
    ASSERT_TRUE(f.harness().advanceUntil([&] { return f.isOpen(DialogTypes::WinDialog); }, 10));
    f.harness().advance(1.0);
    f.Tap(MainMenuFixture::ScreenOf(
        *f.dialogs().getActiveDialog(DialogTypes::WinDialog)->_instantiatedGO->find("Panel/ConfirmButton")));
    ASSERT_TRUE(f.reaches("mainMenu", 30));
    f.harness().advance(1.7);
    // Coins were set to 100 beforehand, so the gain is added to that; XP was not set, and the
    // label is expected to show the gain alone.
    EXPECT_EQ(f.find("Menu/TopBar/Coins/Value").getComponent<eng::Label>()->text,
              std::to_string(100 + g.GetGainedCoin()));
    EXPECT_EQ(f.find("Menu/TopBar/XP").getComponent<eng::Label>()->text, std::to_string(g.GetGainedXP()));
}

TEST(MainMenuScene, PlayWithoutEnergyOpensTheEnergyStoreAndStaysInTheMenu) {
    MainMenuFixture f("UPDATE UserProfile SET offlineEnergy = 0, offlineRefillEnergyCheckPoint = 0");
    // This confirms that opening the menu has not refilled any energy; otherwise the tap would
    // start a search and the test would check the wrong route.
    ASSERT_EQ(EnergyManager::instance->currentOfflineEnergy, 0);
    f.Tap("Menu/Pager/Content/MainPage/PlayPulse/PlayButton");
    f.harness().advanceFrames(2);
    EXPECT_EQ(f.sceneName(), "mainMenu");
    EXPECT_TRUE(f.isOpen(DialogTypes::HealthStore));
    EXPECT_FALSE(f.isOpen(DialogTypes::NoInternet));
}

TEST(MainMenuScene, PlayWithoutNetworkAsksToRetryAndTheRetryPlaysOnceTheNetworkIsBack) {
    MainMenuFixture f;
    // The fixture's reachability override reads this member at every query, so changing it takes
    // effect in the running menu without rebuilding anything.
    f.networkUp = false;
    f.Tap("Menu/Pager/Content/MainPage/PlayPulse/PlayButton");
    f.harness().advance(0.5);
    EXPECT_EQ(f.sceneName(), "mainMenu");
    ASSERT_TRUE(f.isOpen(DialogTypes::NoInternet));
    // The dialog is fetched anew on each call, so the helper does not depend on the same dialog
    // object surviving a failed retry.
    const auto retry = [&f] {
        f.Tap(MainMenuFixture::ScreenOf(*f.dialogs()
                                             .getActiveDialog(DialogTypes::NoInternet)
                                             ->_instantiatedGO->find("Panel/ConfirmButton")));
        f.harness().advanceFrames(2);
    };
    retry();
    EXPECT_TRUE(f.isOpen(DialogTypes::NoInternet)) << "still no network: the dialog stays";
    EXPECT_EQ(f.sceneName(), "mainMenu");
    f.networkUp = true;
    // The play button is not tapped again: confirming the dialog must by itself carry on to the
    // search.
    retry();
    EXPECT_TRUE(f.reaches("onlineSearch"));
}

}  // namespace dc::test
