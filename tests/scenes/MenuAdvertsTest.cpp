// The rewarded advert from the real main menu's coin store, used with taps: watched to its end it pays
// 25 coins into the database at once; closed early it pays nothing.
#include <gtest/gtest.h>

#include "MainMenuFixture.h"
#include "shell/ADManager.h"
#include "ui/Dialog.h"

namespace dc::test {

namespace {

struct CoinStore {
    CoinStore() : f("update UserProfile set coin = 100") {
        f.harness().advance(1.0);
        // The daily reward may greet a first visit; it is not what this is about.
        f.dialogs().hideDialog(DialogTypes::dailyReward);
        f.harness().advance(3.0);  // the store button asked for an advert when the menu opened
        f.Tap("Menu/Pager/Content/MainPage/StoreButton");
        f.harness().advance(1.0);
    }
    void WatchButton() {
        Dialog* store = f.dialogs().getActiveDialog(DialogTypes::CoinStore);
        ASSERT_NE(store, nullptr);
        eng::Node* item = store->_instantiatedGO->find("Panel/AdvertItem");
        ASSERT_NE(item, nullptr);
        f.Tap(MainMenuFixture::ScreenOf(*item));
    }
    bool advertShown() { return ADManager::instance->rewardedAd->overlay->activeInHierarchy(); }
    std::int64_t coins() { return f.database().value("select coin from UserProfile"); }
    MainMenuFixture f;
};

}  // namespace

TEST(MenuAdverts, TheCoinStoresAdvertWatchedToItsEndPaysTwentyFiveCoinsAtOnce) {
    CoinStore s;
    s.WatchButton();
    ASSERT_TRUE(s.advertShown());
    ASSERT_TRUE(s.f.harness().advanceUntil([&] { return !s.advertShown(); }, 20));
    EXPECT_EQ(s.coins(), 125);
}

TEST(MenuAdverts, TheCoinStoresAdvertClosedEarlyPaysNothing) {
    CoinStore s;
    s.WatchButton();
    ASSERT_TRUE(s.advertShown());
    s.f.harness().advance(5);
    s.f.Tap(MainMenuFixture::ScreenOf(*ADManager::instance->rewardedAd->closeButton));
    EXPECT_FALSE(s.advertShown());
    s.f.harness().advance(20);
    EXPECT_EQ(s.coins(), 100);
}

}  // namespace dc::test

namespace dc::test {

TEST(MenuAdverts, TheBackKeyClosesTheAdvertWithoutPayingAndReachesNothingBehindIt) {
    CoinStore s;
    s.WatchButton();
    ASSERT_TRUE(s.advertShown());
    s.f.harness().advance(3);
    s.f.engine().input().pressBackKey();
    s.f.harness().advanceFrames(2);
    EXPECT_FALSE(s.advertShown());
    EXPECT_EQ(s.f.dialogs().getActiveDialog(DialogTypes::ExitFromApp), nullptr);
    s.f.harness().advance(20);
    EXPECT_EQ(s.coins(), 100);
    // With the advert gone the back key closes the store under it, and then asks about leaving again.
    ASSERT_NE(s.f.dialogs().getActiveDialog(DialogTypes::CoinStore), nullptr);
    s.f.engine().input().pressBackKey();
    s.f.harness().advanceFrames(2);
    EXPECT_EQ(s.f.dialogs().getActiveDialog(DialogTypes::CoinStore), nullptr);
    EXPECT_EQ(s.f.dialogs().getActiveDialog(DialogTypes::ExitFromApp), nullptr);
    s.f.harness().advance(1);
    s.f.engine().input().pressBackKey();
    s.f.harness().advanceFrames(2);
    EXPECT_NE(s.f.dialogs().getActiveDialog(DialogTypes::ExitFromApp), nullptr);
}

}  // namespace dc::test
