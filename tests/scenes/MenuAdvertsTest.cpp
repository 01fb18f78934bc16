// The rewarded advert from the real main menu's coin store, used with taps: watched to its end it pays
// 25 coins into the database at once; closed early it pays nothing; the next one is there without the
// menu loading again, and a tap that finds none says so.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "MainMenuFixture.h"
#include "platform/render/Label.h"
#include "shell/ADManager.h"
#include "ui/Dialog.h"
#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"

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

namespace dc::test {

namespace {

eng::Node& StorePanel(MainMenuFixture& f) {
    Dialog* store = f.dialogs().getActiveDialog(DialogTypes::CoinStore);
    if (store == nullptr) {
        throw std::runtime_error("the coin store is not open");
    }
    return *store->_instantiatedGO->find("Panel");
}

}  // namespace

TEST(MenuAdverts, AfterOneRewardedAdvertWatchAVideoWorksAgainWithoutTheMenuLoadingAnew) {
    CoinStore s;
    s.WatchButton();
    ASSERT_TRUE(s.advertShown());
    ASSERT_TRUE(s.f.harness().advanceUntil([&] { return !s.advertShown(); }, 20));
    ASSERT_EQ(s.coins(), 125);
    // In the same store, once the next one has loaded.
    s.f.harness().advance(2.0);
    s.WatchButton();
    ASSERT_TRUE(s.advertShown());
    ASSERT_TRUE(s.f.harness().advanceUntil([&] { return !s.advertShown(); }, 20));
    EXPECT_EQ(s.coins(), 150);
    // And after closing the shop and opening it again from the menu.
    s.f.dialogs().hideDialog(DialogTypes::CoinStore);
    s.f.harness().advance(1.0);
    s.f.Tap("Menu/Pager/Content/MainPage/StoreButton");
    s.f.harness().advance(2.0);
    s.WatchButton();
    ASSERT_TRUE(s.advertShown());
    ASSERT_TRUE(s.f.harness().advanceUntil([&] { return !s.advertShown(); }, 20));
    EXPECT_EQ(s.coins(), 175);
}

TEST(MenuAdverts, ATapBeforeTheVideoIsReadySaysSoInTheCaptionsPlaceUntilItIs) {
    struct Case {
        Languages language;
        std::string text;
    };
    for (const Case& c : {Case{Languages::English, "The video is not ready yet"},
                          Case{Languages::Persian, PersianShaper::Shape("ویدیو هنوز آماده نیست")}}) {
        SCOPED_TRACE(static_cast<int>(c.language));
        MainMenuFixture f("update UserProfile set coin = 100");
        LanguageManager::Get().SetCurrentLanguage(c.language);
        f.networkUp = false;  // the advert that the store button asked for cannot load
        f.harness().advance(3.0);
        f.Tap("Menu/Pager/Content/MainPage/StoreButton");
        f.harness().advance(1.0);
        eng::Node& panel = StorePanel(f);
        EXPECT_FALSE(panel.find("NotReady")->activeSelf());
        EXPECT_TRUE(panel.find("Caption")->activeSelf());

        f.networkUp = true;
        f.Tap(MainMenuFixture::ScreenOf(*panel.find("AdvertItem")));
        EXPECT_FALSE(ADManager::instance->rewardedAd->overlay->activeInHierarchy());
        ASSERT_TRUE(panel.find("NotReady")->activeInHierarchy());
        EXPECT_EQ(panel.find("NotReady")->getComponent<eng::Label>()->text, c.text);
        EXPECT_FALSE(panel.find("Caption")->activeSelf());

        // The tap asked for a video; once it has loaded the caption is back and a tap shows it.
        ASSERT_TRUE(f.harness().advanceUntil([&] { return panel.find("Caption")->activeSelf(); }, 5));
        EXPECT_FALSE(panel.find("NotReady")->activeSelf());
        f.Tap(MainMenuFixture::ScreenOf(*panel.find("AdvertItem")));
        EXPECT_TRUE(ADManager::instance->rewardedAd->overlay->activeInHierarchy());
        LanguageManager::Get().SetCurrentLanguage(Languages::English);
    }
}

}  // namespace dc::test
