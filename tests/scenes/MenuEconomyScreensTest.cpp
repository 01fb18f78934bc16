// The economy screens of the real main menu, used with taps: the daily reward offered on opening, the
// castle upgrade, buying and selecting an army, and buying energy in the store; afterwards the working
// database holds exactly what the player did.
#include <gtest/gtest.h>

#include "MainMenuFixture.h"
#include "economy/ArmySymbol.h"
#include "economy/generateArmySymbols.h"
#include "platform/render/Label.h"
#include "platform/ui/ScrollView.h"
#include "ui/Dialog.h"
#include "ui/LanguageManager.h"

namespace dc::test {

namespace {

constexpr const char* kCastlePage = "Menu/Pager/Content/CastlePage";
constexpr const char* kArmyPage = "Menu/Pager/Content/ArmyPage";

// The menu with a profile arranged for shopping, on the given tab once its pages have settled.
struct Shopping {
    explicit Shopping(const std::string& arrange) : f(arrange) { f.harness().advance(1.0); }
    void GoTo(const char* tabButton) {
        f.Tap(std::string("Menu/TabBar/") + tabButton);
        f.harness().advance(1.0);
    }
    // The dialog must be open already. A fatal assertion leaves only this helper, so the calling
    // test runs on after a failure here. The half second lets the dialog react before the caller
    // reads the database or asks which dialogs are open.
    void TapInDialog(DialogTypes type, const char* path) {
        Dialog* d = f.dialogs().getActiveDialog(type);
        ASSERT_NE(d, nullptr) << static_cast<int>(type);
        f.Tap(MainMenuFixture::ScreenOf(*d->_instantiatedGO->find(path)));
        f.harness().advance(0.5);
    }
    // Reads the working database and not a label, so a purchase that only changed the screen would
    // fail the checks.
    std::int64_t Stored(const std::string& column) {
        return f.database().value("select " + column + " from UserProfile");
    }
    MainMenuFixture f;
};

}  // namespace

TEST(MenuEconomyScreens, AFirstVisitOffersTheDailyRewardAndTheClaimIsStoredAtOnce) {
    // A claim time of 0 makes the reward due when the menu opens, and the known 100 coins let the
    // amount won be told from the balance.
    MainMenuFixture f("update UserProfile set coin = 100, dailyRewardClaimedTime = 0");
    f.harness().advance(1.0);
    ASSERT_TRUE(f.isOpen(DialogTypes::dailyReward));
    Dialog& d = *f.dialogs().getActiveDialog(DialogTypes::dailyReward);
    f.Tap(MainMenuFixture::ScreenOf(*d._instantiatedGO->find("Panel/ClaimButton")));
    const std::int64_t coins = f.database().value("select coin from UserProfile");
    // The balance started at 100, so these bounds allow a reward of 100 to 499 coins. A range is
    // checked because the test does not fix the amount.
    EXPECT_GE(coins, 200);
    EXPECT_LE(coins, 599);
    // Compared tick for tick, so it has to be read before the harness advances the clock any
    // further.
    EXPECT_EQ(f.database().value("select dailyRewardClaimedTime from UserProfile"),
              f.engine().wallClock().nowTicks());
    // The background closes it once the box has had its moment.
    f.harness().advance(3.0);
    f.Tap(eng::Vec2{60, 360});
    f.harness().advance(0.5);
    EXPECT_FALSE(f.isOpen(DialogTypes::dailyReward));
}

TEST(MenuEconomyScreens, TheUpgradeButtonOfTheCastlePageBuysTheNextCastle) {
    // Enough for one upgrade and no more: the first costs 120 and leaves 10, and the next one
    // costs 140.
    Shopping s("update UserProfile set coin = 130");
    s.GoTo("CastleTabButton");
    s.f.Tap(std::string(kCastlePage) + "/UpgradeButton");
    EXPECT_EQ(s.Stored("coin"), 10);
    // The profile stores the castle's id, while the order of the castles is in idx, so the query
    // goes through the Castle table. An idx of 1 is the second castle, which the page below shows
    // as level 2.
    EXPECT_EQ(
        s.f.database().value("select idx from Castle where id = (select currentCastleId from UserProfile)"),
        1);
    // The purchase is in the database at once, but the page gets a second to show the new castle,
    // its successor and the next price.
    s.f.harness().advance(1.0);
    eng::Node& page = s.f.find(kCastlePage);
    EXPECT_EQ(page.find("PriceBoard/Price")->getComponent<eng::Label>()->text, "140");
    EXPECT_EQ(page.find("CurrentCastle/Level/Value")->getComponent<eng::Label>()->text, "2");
    EXPECT_EQ(page.find("NextCastle/Level/Value")->getComponent<eng::Label>()->text, "3");
    // Ten coins buy nothing more.
    s.f.Tap(std::string(kCastlePage) + "/UpgradeButton");
    EXPECT_EQ(s.Stored("coin"), 10);
}

TEST(MenuEconomyScreens, AnArmyIsBoughtAfterTheQuestionAndSelectedWithItsButton) {
    // Unlocking makes the army available for purchase without buying it. It costs 600, so 650
    // coins leave 50.
    Shopping s("update UserProfile set coin = 650; update Army set unlocked = 1 where idx = 1");
    // Set before the army page is opened, so the question on screen and the texts looked up for
    // comparison are in the same language.
    LanguageManager::Get().SetCurrentLanguage(Languages::English);
    s.GoTo("ArmyTabButton");
    eng::Node& page = s.f.find(kArmyPage);
    auto& army = *page.getComponent<generateArmySymbols>();
    ASSERT_EQ(army.armySpriteGOList.size(), 5u);
    s.f.Tap(MainMenuFixture::ScreenOf(army.armySpriteGOList[1]->node()));  // tap the Ninjas' card
    s.f.harness().advance(1.5);
    // The purchase button deals with the card in the centre, and the tap on the card only scrolls
    // it there. If the scroll had not ended on this card, the steps below would be about another
    // army, so the test stops here.
    ASSERT_EQ(army.latestCenteredObject, army.armySpriteGOList[1]);
    s.f.Tap(std::string(kArmyPage) + "/PurchaseButton");
    s.f.harness().advance(0.5);
    // The question names the army, and keeps naming it once the dialog's labels have started.
    Dialog* question = s.f.dialogs().getActiveDialog(DialogTypes::ConfirmDialog);
    ASSERT_NE(question, nullptr);
    const std::string asked =
        question->_instantiatedGO->find("Panel/TitleLabel")->getComponent<eng::Label>()->text;
    // Two checks on the title: it is not the dialog's general one, which a label starting late
    // could have written over the question, and it contains this army's own text.
    EXPECT_NE(asked, LanguageManager::Get().GetLanguageTextText(TextType::Dialog_Confirm_Title));
    EXPECT_NE(asked.find(LanguageManager::Get().GetLanguageTextText(
                  TextType::FromCode_ArmyPageConfirmArmyType_ToBuy)),
              std::string::npos)
        << asked;
    s.TapInDialog(DialogTypes::ConfirmDialog, "Panel/ConfirmButton");
    EXPECT_EQ(s.Stored("coin"), 50);
    EXPECT_EQ(s.f.database().value("select purchased from Army where idx = 1"), 1);
    // This column holds an id and not an idx: the army with idx 1 has id 2, so a 1 here is still
    // the army selected before the purchase.
    EXPECT_EQ(s.Stored("currentArmyId"), 1) << "buying does not select";
    s.f.Tap(std::string(kArmyPage) + "/DoneButton");
    EXPECT_EQ(s.Stored("currentArmyId"), 2);
    s.f.harness().advance(1.0);
    // The done button does two things: it stores the selection and leads back to the main tab.
    EXPECT_EQ(s.f.tabs().getActiveTab(), tabManager::kMainTab);
}

TEST(MenuEconomyScreens, TooFewCoinsForAnArmySayNotEnoughCoins) {
    // One coin short of the price of 600, so a comparison that is off by one would let the
    // purchase through.
    Shopping s("update UserProfile set coin = 599; update Army set unlocked = 1 where idx = 1");
    s.GoTo("ArmyTabButton");
    auto& army = *s.f.find(kArmyPage).getComponent<generateArmySymbols>();
    // The card is centred through the scroll view, since the tap on a card has its own test above;
    // the wait lets the scroll settle.
    army.scrollView->centerOn(army.armySpriteGOList[1]->node());
    s.f.harness().advance(1.5);
    s.f.Tap(std::string(kArmyPage) + "/PurchaseButton");
    s.f.harness().advance(0.5);
    EXPECT_TRUE(s.f.isOpen(DialogTypes::notEnoughCoins));
    // The lack of coins is reported instead of the question, so the player is never asked to
    // confirm what cannot be paid.
    EXPECT_FALSE(s.f.isOpen(DialogTypes::ConfirmDialog));
    s.TapInDialog(DialogTypes::notEnoughCoins, "Panel/ConfirmButton");
    EXPECT_FALSE(s.f.isOpen(DialogTypes::notEnoughCoins));
    EXPECT_EQ(s.Stored("coin"), 599);
}

TEST(MenuEconomyScreens, TheEnergyStoreSellsLivesForCoinsUntilThePlayerCannotPay) {
    // 60 coins pay for one life at 50 and leave 10, too few for a second, so the same item can be
    // tapped once with effect and once without.
    Shopping s("update UserProfile set coin = 60, offlineEnergy = 2");
    s.f.dialogs().showDialog(DialogTypes::HealthStore, true);
    s.f.harness().advance(1.0);
    s.TapInDialog(DialogTypes::HealthStore, "Panel/Item0");  // one life for 50 coins
    EXPECT_EQ(s.Stored("coin"), 10);
    EXPECT_EQ(s.Stored("offlineEnergy"), 3);
    s.TapInDialog(DialogTypes::HealthStore, "Panel/Item0");  // the item is off now
    EXPECT_EQ(s.Stored("coin"), 10);
    EXPECT_EQ(s.Stored("offlineEnergy"), 3);
    ASSERT_TRUE(s.f.isOpen(DialogTypes::HealthStore)) << "a tap on an item that is off keeps the store open";
    Dialog& d = *s.f.dialogs().getActiveDialog(DialogTypes::HealthStore);
    EXPECT_TRUE(d._instantiatedGO->find("Panel/GeneralText")->activeSelf());
    EXPECT_FALSE(d._instantiatedGO->find("Panel/FullText")->activeSelf());
    // Beside the panel the background closes the store.
    s.f.Tap(eng::Vec2{60, 360});
    s.f.harness().advance(0.5);
    EXPECT_FALSE(s.f.isOpen(DialogTypes::HealthStore));
}

}  // namespace dc::test
