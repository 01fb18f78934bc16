// The adverts on the real engine and a real working database: the rewarded advert watched to its end or
// closed early, a tap before it has loaded, the failed load, the advert after a match, and the second
// edition that shows none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/GameplayManager.h"
#include "platform/net/Reachability.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "scenes/AdvertOverlay.h"
#include "shell/ADManager.h"
#include "support/HeadlessHarness.h"
#include "support/MatchScene.h"
#include "support/TestDatabase.h"

namespace {

// Drives the advert manager on a headless engine and compares the balance stored in the database
// with the one the player object holds. SetUp fixes the stored balance at 100 coins and routes the
// reachability check through a flag, so a test can cut the network. Each test calls Open first,
// because the helpers dereference the pointers it fills; it then loads an advert, shows it and
// moves engine time on through the harness until the overlay closes.
class ADManagerTest : public ::testing::Test {
protected:
    // Declared before db, so it is built first and destroyed last: the database closes while the
    // engine still exists.
    dc::test::HeadlessHarness harness{5};
    dc::test::TestDatabase db;
    GameplayManager* gameplay = nullptr;
    ADManager* ads = nullptr;
    bool network = true;

    void SetUp() override {
        // The lambda reads the flag at each call, so a change in mid-test counts from the next
        // check on. It holds this fixture's address, which is why TearDown must take it out again.
        eng::Reachability::setOverride([this] { return network; });
        db.exec("update UserProfile set coin = 100");
    }
    void TearDown() override { eng::Reachability::setOverride({}); }

    void Open(GameDownloadType edition = GameDownloadType::GooglePlay) {
        gameplay = &harness.root().createChild("GameplayManager").addComponent<GameplayManager>();
        // Set before the overlay is created and the first frame runs, so the manager meets the
        // chosen edition from its start.
        gameplay->gameDownloadType = edition;
        ads = &AdvertOverlay::Create(harness.root());
        harness.advanceFrames(1);
    }
    eng::Advert& rewarded() { return *ads->rewardedAd; }
    // Every advert unit of the overlay, shown or not.
    std::vector<eng::Advert*> units() { return ads->node().getComponents<eng::Advert>(); }
    bool shown(eng::Advert& advert) { return advert.overlay->activeInHierarchy(); }
    // Reads the row by SQL, past the player object, so a reward kept only in memory would not show
    // here.
    int64_t storedCoins() { return db.value("select coin from UserProfile"); }
    int memoryCoins() { return gameplay->GetPlayer(PlayersSide::PlayerOne)->userProfile.coin; }
    // Returns void because ASSERT_TRUE can only be used in such a function.
    void LoadAndWait() {
        ads->LoadRewardAD();
        ASSERT_TRUE(harness.advanceUntil([&] { return rewarded().isLoaded(); }, 5));
    }
    void CloseButton(eng::Advert& advert) { advert.closeButton->getComponent<eng::Button>()->click(); }
};

TEST_F(ADManagerTest, ARewardedAdvertWatchedToItsEndAddsTwentyFiveCoinsAndStoresThemAtOnce) {
    Open();
    LoadAndWait();
    int raised = 0;
    gameplay->onGainedCoinChanged.add([&] { ++raised; });
    ads->ShowRewardAD();
    ASSERT_TRUE(shown(rewarded()));
    EXPECT_EQ(rewarded().countDownLabel->text, "15");
    // After 14.5 of 15 seconds half a second is left and the label reads 1, not 0: the remaining
    // time is rounded up.
    harness.advance(14.5);
    EXPECT_TRUE(shown(rewarded()));
    EXPECT_EQ(rewarded().countDownLabel->text, "1");
    EXPECT_EQ(storedCoins(), 100);  // nothing before the end

    ASSERT_TRUE(harness.advanceUntil([&] { return !shown(rewarded()); }, 1));
    EXPECT_EQ(storedCoins(), 125);  // in the frame the count-down ended
    EXPECT_EQ(memoryCoins(), 125);
    EXPECT_EQ(raised, 1);
    // Longer than a whole count-down, so a second payment by one that kept running would show.
    harness.advance(20);
    EXPECT_EQ(storedCoins(), 125);  // once only
}

TEST_F(ADManagerTest, ARewardedAdvertClosedBeforeItsEndAddsNothing) {
    Open();
    LoadAndWait();
    ads->ShowRewardAD();
    // This leaves 0.2 seconds. The 5 seconds after the close outlast them, so a count-down still
    // running behind the closed overlay would pay and be noticed.
    harness.advance(14.8);
    CloseButton(rewarded());
    EXPECT_FALSE(shown(rewarded()));
    harness.advance(5);
    EXPECT_EQ(storedCoins(), 100);
    EXPECT_EQ(memoryCoins(), 100);
}

TEST_F(ADManagerTest, ATapBeforeTheAdvertHasLoadedDoesNothingAndOneTapAfterwardsShowsItOnce) {
    Open();
    dc::test::LogCapture log;
    ads->LoadRewardAD();
    ads->ShowRewardAD();  // still loading
    EXPECT_FALSE(shown(rewarded()));
    EXPECT_TRUE(log.Contains("has not loaded yet"));
    ASSERT_TRUE(harness.advanceUntil([&] { return rewarded().isLoaded(); }, 5));
    ads->ShowRewardAD();
    EXPECT_TRUE(shown(rewarded()));
    ads->ShowRewardAD();  // a second tap while it runs changes nothing
    ASSERT_TRUE(harness.advanceUntil([&] { return !shown(rewarded()); }, 16));
    // One payment, 100 + 25; had both accepted taps paid, it would be 150.
    EXPECT_EQ(storedCoins(), 125);
}

TEST_F(ADManagerTest, AShownAdvertIsSpentAndTheNextOneLoadsAsSoonAsItCloses) {
    // The store button stays on screen under the coin store, so nothing else would ask for the next one.
    struct Case {
        const char* how;
        bool watchedToTheEnd;
        int64_t coinsAfter;
    };
    Open();
    // The rows share one database and their order matters: the first takes 100 to 125, the second
    // is closed early and must leave 125 as it was.
    for (const Case& c : {Case{"watched to its end", true, 125}, Case{"closed early", false, 125}}) {
        SCOPED_TRACE(c.how);
        LoadAndWait();
        ASSERT_TRUE(ads->ShowRewardAD());
        if (c.watchedToTheEnd) {
            ASSERT_TRUE(harness.advanceUntil([&] { return !shown(rewarded()); }, 16));
        } else {
            CloseButton(rewarded());
        }
        EXPECT_FALSE(ads->ShowRewardAD()) << "spent: the next one is still loading";
        EXPECT_FALSE(shown(rewarded()));
        ASSERT_TRUE(harness.advanceUntil([&] { return ads->IsRewardADReady(); }, 5));
        EXPECT_TRUE(ads->ShowRewardAD());
        EXPECT_TRUE(shown(rewarded()));
        // Closing the follow-up advert early pays nothing, so coinsAfter reflects just the first
        // advert of the row.
        CloseButton(rewarded());
        EXPECT_EQ(storedCoins(), c.coinsAfter);
    }
}

TEST_F(ADManagerTest, ATapThatFindsNoAdvertReportsItAndAsksForOneAfterAFailedLoad) {
    Open();
    network = false;
    ads->LoadRewardAD();
    harness.advance(3);
    ASSERT_EQ(rewarded().state(), eng::Advert::State::NotLoaded);
    network = true;
    // The refused tap itself starts the load: the state goes from NotLoaded to Loading with no
    // LoadRewardAD call and no frame in between.
    EXPECT_FALSE(ads->ShowRewardAD());
    EXPECT_EQ(rewarded().state(), eng::Advert::State::Loading);
    ASSERT_TRUE(harness.advanceUntil([&] { return ads->IsRewardADReady(); }, 5));
    EXPECT_TRUE(ads->ShowRewardAD());
}

TEST_F(ADManagerTest, ARewardTheFileRefusesToStoreCreditsNothingAndKeepsTheGameRunning) {
    Open();
    LoadAndWait();
    // Created after SetUp has written the 100 coins, because from here on the trigger aborts each
    // update of a UserProfile row. Reads still work, so storedCoins can confirm that the row is
    // unchanged.
    db.exec("create trigger refuse before update on UserProfile begin select raise(abort, 'disk refused'); end");
    dc::test::LogCapture log;
    ads->ShowRewardAD();
    ASSERT_TRUE(harness.advanceUntil([&] { return !shown(rewarded()); }, 16));
    EXPECT_TRUE(log.Contains("could not be stored: disk refused"));
    EXPECT_EQ(storedCoins(), 100);
    EXPECT_EQ(memoryCoins(), 100);
}

TEST_F(ADManagerTest, TheCountDownRunsInRealTimeWhileTheGameIsPaused) {
    Open();
    LoadAndWait();
    // A scale of 0 stops scaled game time, so the advert can close and pay within 16 seconds only
    // if its count-down ignores that scale.
    harness.engine().clock().setTimeScale(0);
    ads->ShowRewardAD();
    ASSERT_TRUE(harness.advanceUntil([&] { return !shown(rewarded()); }, 16));
    EXPECT_EQ(storedCoins(), 125);
}

TEST_F(ADManagerTest, ALoadThatFailsShowsNothingAndTheNextLoadMayWork) {
    struct Case {
        const char* reason;
        bool network;
        std::string unit;
    };
    const Case cases[] = {{"no network", false, "unit"}, {"no advert unit identifier", true, ""}};
    Open();
    for (const Case& c : cases) {
        network = c.network;
        rewarded().unitId = c.unit;
        dc::test::LogCapture log;
        ads->LoadRewardAD();
        harness.advance(3);
        EXPECT_EQ(rewarded().state(), eng::Advert::State::NotLoaded) << c.reason;
        EXPECT_TRUE(log.Contains(c.reason)) << c.reason;
        ads->ShowRewardAD();
        EXPECT_FALSE(shown(rewarded())) << c.reason;

        // Both conditions are put right, whichever the row spoiled, to show that a failed load
        // does not block the next one.
        network = true;
        rewarded().unitId = "unit";
        ads->LoadRewardAD();
        EXPECT_TRUE(harness.advanceUntil([&] { return rewarded().isLoaded(); }, 5)) << c.reason;
        ads->ShowRewardAD();
        // Closed in the frame it was shown, so no reward falls due and the balance is still 100
        // after both rows.
        CloseButton(rewarded());
    }
    EXPECT_EQ(storedCoins(), 100);
}

TEST_F(ADManagerTest, TheSecondEditionLoadsAndShowsNoAdvertAtAll) {
    Open(GameDownloadType::Direct);
    ads->LoadRewardAD();
    harness.advance(5);
    EXPECT_EQ(rewarded().state(), eng::Advert::State::NotLoaded);
    ads->ShowRewardAD();
    int reachedMenu = 0;
    ads->ShowGameFinishAD([&] { ++reachedMenu; });
    // No frame has run since the call, so the callback must have been invoked from within
    // ShowGameFinishAD.
    EXPECT_EQ(reachedMenu, 1);
    EXPECT_FALSE(shown(rewarded()));
    harness.advance(20);
    EXPECT_EQ(storedCoins(), 100);
}

TEST_F(ADManagerTest, NoAdvertFollowsAMatchTheWayToTheMenuRunsAtOnceAndPaysNothing) {
    Open();
    LoadAndWait();  // even with the store's video ready
    int reachedMenu = 0;
    ads->ShowGameFinishAD([&] { ++reachedMenu; });
    EXPECT_EQ(reachedMenu, 1);
    for (int second = 0; second < 8; ++second) {
        harness.advance(1);
        for (eng::Advert* unit : units()) {
            ASSERT_FALSE(shown(*unit)) << "an advert covers the screen " << second << " s after a match";
        }
    }
    EXPECT_EQ(units().size(), 1u) << "the coin store's rewarded advert is the only unit";
    EXPECT_EQ(storedCoins(), 100);
    // Asked again 8 seconds later to catch a callback that runs a second time.
    EXPECT_EQ(reachedMenu, 1);
}

TEST_F(ADManagerTest, TheAdvertsSurviveASceneChangeAndALaterCopyRemovesItself) {
    Open();
    LoadAndWait();
    // The new scene brings its own ADManager. After one frame the first must still be the instance
    // and the newcomer's node must be gone.
    harness.loadScene(
        "next", [](eng::Scene& scene) { scene.root().createChild("ADManager").addComponent<ADManager>(); });
    harness.advanceFrames(1);
    EXPECT_EQ(ADManager::instance, ads);
    EXPECT_EQ(harness.root().find("ADManager"), nullptr);
    // Uses the advert loaded before the scene change, with no new load in between.
    ads->ShowRewardAD();
    EXPECT_TRUE(shown(rewarded()));
}

}  // namespace
