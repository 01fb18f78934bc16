// The energy store and the coin store on a real working database: buying energy, the items' enabled
// state, the page's text, the advert item and the store button.
#include <gtest/gtest.h>

#include <stdexcept>

#include "economy/Store.h"
#include "economy/StoreButton.h"
#include "economy/StoreItem.h"
#include "platform/input/TapArea.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "support/MenuEconomy.h"

namespace {

std::string Profile(int coin, int energy) {
    return "update UserProfile set coin = " + std::to_string(coin) +
           ", offlineEnergy = " + std::to_string(energy);
}

// A life store page with two items for coins and one for an advert, built on a save given as SQL.
// The child names are the paths the text helpers below look up.
struct EnergyStore {
    explicit EnergyStore(const std::string& profile) : menu(profile) {
        menu.offerDialogs({DialogTypes::errorDialog, DialogTypes::CoinStore});
        eng::Node& page = menu.harness.root().createChild("HealthStore");
        store = &page.addComponent<Store>();
        store->storeType = StoreType::Life;
        page.createChild("GeneralText");
        page.createChild("Texts").createChild("FullText");
        one = &item(page, "One", StoreType::Life, 100, 1);
        five = &item(page, "Five", StoreType::Life, 400, 5);
        advert = &item(page, "Advert", StoreType::RewardAD, 0, 0);
        // Stands in for the advert and reports it as shown, so a tap can be counted.
        advert->showRewardAD = [this] {
            ++advertsShown;
            return true;
        };
        // Runs only after the items have their types and prices, so the page's first frame sees
        // them complete.
        menu.harness.advanceFrames(1);
    }

    StoreItem& item(eng::Node& page, const std::string& name, StoreType type, int price, int gain) {
        eng::Node& n = page.createChild(name);
        n.addComponent<eng::TapArea>();
        n.addComponent<eng::Button>();
        auto& i = n.addComponent<StoreItem>();
        i.type = type;
        i.neededCoin = price;
        i.gainAmount = gain;
        return i;
    }
    // Goes through the button as a player's tap does; tests that call ItemClicked directly go
    // round the button and its enabled state.
    void tap(StoreItem& i) { i.node().getComponent<eng::Button>()->click(); }
    bool generalTextShown() { return store->node().find("GeneralText")->activeSelf(); }
    bool fullTextShown() { return store->node().find("Texts/FullText")->activeSelf(); }
    int storedEnergy() { return static_cast<int>(menu.db.value("select offlineEnergy from UserProfile")); }

    // Declared first, so it is built before the page and destroyed last; the pointers below refer
    // to components in its scene.
    dc::test::MenuEconomy menu;
    Store* store = nullptr;
    StoreItem *one = nullptr, *five = nullptr, *advert = nullptr;
    int advertsShown = 0;
};

}  // namespace

TEST(StoreTest, BuyingEnergyWithExactlyThePriceLeavesNoCoins) {
    // The price equals the balance: 100 - 100 leaves 0 coins, and 2 + 1 makes 3 energy. Memory,
    // database and profile must all agree on it.
    EnergyStore shop(Profile(100, 2));
    shop.tap(*shop.one);
    EXPECT_EQ(shop.menu.storedCoin(), 0);
    EXPECT_EQ(shop.menu.playerOne().GetCoin(), 0);
    EXPECT_EQ(shop.menu.energy->currentOfflineEnergy, 3);
    EXPECT_EQ(shop.storedEnergy(), 3);
    EXPECT_EQ(shop.menu.playerOne().userProfile.offlineEnergy, 3);
    // What the player can no longer afford turns off at once.
    EXPECT_FALSE(shop.one->IsActive());
    EXPECT_FALSE(shop.five->IsActive());
    EXPECT_TRUE(shop.advert->IsActive());
}

TEST(StoreTest, EnergyIsCappedAtTheMaximumAndThePriceIsStillPaid) {
    struct Case {
        int energyBefore;
        const char* item;
        int energyAfter;
    };
    // At 5, one life more still gives 5 and leaves 900 coins. At 3, five more would give 8, which
    // is cut to 5, and 600 coins are left.
    for (Case c : {Case{5, "One", 5}, Case{3, "Five", 5}, Case{0, "Five", 5}}) {
        SCOPED_TRACE(std::to_string(c.energyBefore) + " " + c.item);
        EnergyStore shop(Profile(1000, c.energyBefore));
        StoreItem& item = *shop.store->node().find(c.item)->getComponent<StoreItem>();
        shop.tap(item);
        EXPECT_EQ(shop.menu.storedCoin(), 1000 - item.neededCoin);
        EXPECT_EQ(shop.menu.playerOne().GetCoin(), 1000 - item.neededCoin);
        EXPECT_EQ(shop.menu.energy->currentOfflineEnergy, c.energyAfter);
        EXPECT_EQ(shop.storedEnergy(), c.energyAfter);
    }
}

TEST(StoreTest, TooFewStoredCoinsBuyNothingEvenWhenTheTapGetsThrough) {
    EnergyStore shop(Profile(99, 2));
    EXPECT_FALSE(shop.one->IsActive());
    // Calls the store directly, past the inactive item. The store has to compare the price with
    // the coins itself, and it declines without opening a dialog.
    shop.store->ItemClicked(*shop.one);
    EXPECT_EQ(shop.menu.storedCoin(), 99);
    EXPECT_EQ(shop.storedEnergy(), 2);
    EXPECT_TRUE(shop.menu.openDialogs().empty());
}

TEST(StoreTest, ItemsFollowTheCoinsWhenShownAgainOrWhenEnergyChanges) {
    EnergyStore shop(Profile(150, 2));
    EXPECT_TRUE(shop.one->IsActive());
    EXPECT_FALSE(shop.five->IsActive());
    // 150 + 300 makes 450, enough for the item at 400, but a change of coins alone does not
    // refresh the items. The energy event that follows does.
    shop.menu.playerOne().UpdateCoin(300, true);  // an advert's reward, say
    EXPECT_FALSE(shop.five->IsActive());          // not refreshed yet
    shop.menu.energy->IncreaseOfflineEnergy(1);
    EXPECT_TRUE(shop.five->IsActive());
    // 50 coins are left, and hiding and showing the page is the other way to have the items
    // checked again.
    shop.menu.playerOne().UpdateCoin(-400, true);
    shop.store->node().setActive(false);
    shop.store->node().setActive(true);
    EXPECT_FALSE(shop.five->IsActive());
}

TEST(StoreTest, TheTiredArmyTextShowsOnlyWhileEnergyIsBelowItsMaximum) {
    EnergyStore shop(Profile(1000, 4));
    EXPECT_TRUE(shop.generalTextShown());
    EXPECT_FALSE(shop.fullTextShown());
    // 4 + 1 reaches the maximum of 5, and the two texts change places without another frame being
    // run.
    shop.tap(*shop.one);
    EXPECT_FALSE(shop.generalTextShown());
    EXPECT_TRUE(shop.fullTextShown());
    shop.menu.energy->ReduceOfflineEnergy();
    EXPECT_TRUE(shop.generalTextShown());
    EXPECT_FALSE(shop.fullTextShown());
}

TEST(StoreTest, ARefusedPurchaseLeavesCoinsAndEnergyUnchangedAndTellsThePlayer) {
    EnergyStore shop(Profile(500, 2));
    int failures = 0;
    shop.store->onPurchaseFailed.add([&] { ++failures; });
    // Makes the database turn down the update itself, so the purchase fails before it gets as far
    // as a commit.
    shop.menu.refuseUpdatesOf("UserProfile");
    shop.tap(*shop.one);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(shop.menu.isOpen(DialogTypes::errorDialog));
    EXPECT_EQ(shop.menu.storedCoin(), 500);
    EXPECT_EQ(shop.menu.playerOne().GetCoin(), 500);
    EXPECT_EQ(shop.storedEnergy(), 2);
    EXPECT_EQ(shop.menu.energy->currentOfflineEnergy, 2);
}

TEST(StoreTest, ACommitRefusedAtTheEndLeavesMemoryAndScreensAsTheFileIs) {
    EnergyStore shop(Profile(500, 2));
    int energyEvents = 0, coinEvents = 0;
    shop.menu.energy->onEnergyChanged.add([&] { ++energyEvents; });
    shop.menu.playerOne().onCoinChanged.add([&] { ++coinEvents; });
    // Here the failure comes only at the commit, after the purchase has made its updates. Memory
    // may change and events may fire only once the commit has succeeded, or the screens would show
    // a life that the file lacks.
    shop.menu.failCommits(true);
    shop.tap(*shop.one);
    EXPECT_TRUE(shop.menu.isOpen(DialogTypes::errorDialog));
    EXPECT_EQ(shop.menu.storedCoin(), 500);
    EXPECT_EQ(shop.storedEnergy(), 2);
    EXPECT_EQ(shop.menu.energy->currentOfflineEnergy, 2) << "memory is not ahead of the file";
    EXPECT_EQ(shop.menu.playerOne().userProfile.offlineEnergy, 2);
    EXPECT_EQ(shop.menu.playerOne().GetCoin(), 500);
    EXPECT_EQ(energyEvents, 0);
    EXPECT_EQ(coinEvents, 0);
    shop.menu.failCommits(false);
    // The same tap works as soon as commits do, so the failed attempt left nothing behind that
    // blocks the next. The counters reach 1 because the first try fired no event.
    shop.tap(*shop.one);
    EXPECT_EQ(shop.menu.energy->currentOfflineEnergy, 3);
    EXPECT_EQ(shop.storedEnergy(), 3);
    EXPECT_EQ(energyEvents, 1);
    EXPECT_EQ(coinEvents, 1);
}

TEST(StoreTest, ALifeBoughtOnASaveWithEnergyBelowZeroLetsThePlayerPlay) {
    // The stored -3 counts as 0 from the start. Added to the raw value, the bought life would give
    // -2 and the player still could not play.
    EnergyStore shop(Profile(500, -3));
    EXPECT_EQ(shop.menu.energy->currentOfflineEnergy, 0);
    shop.tap(*shop.one);
    EXPECT_EQ(shop.menu.energy->currentOfflineEnergy, 1);
    EXPECT_TRUE(shop.menu.energy->OfflineEnergyLeft());
    EXPECT_EQ(shop.storedEnergy(), 1);
    EXPECT_EQ(shop.menu.storedCoin(), 400);
}

TEST(StoreTest, TheAdvertItemIsAlwaysActiveAndShowsTheAdvert) {
    EnergyStore shop(Profile(0, 5));
    EXPECT_TRUE(shop.advert->IsActive());
    shop.tap(*shop.advert);
    EXPECT_EQ(shop.advertsShown, 1);
    EXPECT_EQ(shop.menu.storedCoin(), 0);
    // The tap above reached the advert hook without passing through ItemClicked, which accepts no
    // advert items and throws for them.
    EXPECT_THROW(shop.store->ItemClicked(*shop.advert), std::out_of_range);
}

TEST(StoreTest, AnItemOfAPageKindIsAProgrammingError) {
    EnergyStore shop(Profile(0, 5));
    // Coin is the kind of a whole page, so an item carrying it has no rule for being active and
    // the check throws.
    shop.one->type = StoreType::Coin;
    EXPECT_THROW(shop.one->CheckActiveness(), std::out_of_range);
}

TEST(StoreTest, TheStoreButtonLoadsAnAdvertEachTimeItShowsAndOpensTheCoinStore) {
    EnergyStore shop(Profile(0, 5));
    eng::Node& node = shop.menu.harness.root().createChild("StoreButton");
    // Kept inactive while it is put together, so that the hook is already set when the button is
    // first shown.
    node.setActive(false);
    node.addComponent<eng::TapArea>();
    auto& button = node.addComponent<eng::Button>();
    int loads = 0;
    node.addComponent<StoreButton>().loadRewardAD = [&] { ++loads; };
    node.setActive(true);
    shop.menu.harness.advanceFrames(1);
    // Being shown and running the first frame together ask for one advert, not two.
    EXPECT_EQ(loads, 1);
    node.setActive(false);
    node.setActive(true);
    EXPECT_EQ(loads, 2);
    button.click();
    EXPECT_TRUE(shop.menu.isOpen(DialogTypes::CoinStore));
}

TEST(StoreTest, AStoreButtonWhoseHookIsSetAfterItWasAddedStillAsksOnItsFirstShowing) {
    EnergyStore shop(Profile(0, 5));
    eng::Node& node = shop.menu.harness.root().createChild("StoreButton");
    node.addComponent<eng::TapArea>();
    node.addComponent<eng::Button>();
    int loads = 0;
    // The node is active, so the first showing passes before there is a hook to call. The request
    // has to be made up for on a later frame, and the second frame shows that it is not repeated.
    node.addComponent<StoreButton>().loadRewardAD = [&] { ++loads; };  // onEnable has run already
    shop.menu.harness.advanceFrames(2);
    EXPECT_EQ(loads, 1);
}
