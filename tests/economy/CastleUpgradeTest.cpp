// The castle page's rules on a real working database: the price and its colours, the upgrade paid and
// stored together, last-castle mode, coins arriving while the page is open, and a refused upgrade.
#include <gtest/gtest.h>

#include "economy/CastleUpgrade.h"
#include "economy/WriteFailureNotice.h"
#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "support/FailingVfs.h"
#include "support/MenuEconomy.h"

namespace {

// Drives a CastleUpgrade component on a menu with a working database and compares the page, the
// player held in memory and the stored rows. Profile() supplies the SQL for the starting coins and
// castle. CastlePage builds the nodes, hands them to the component and moves time past its start
// delay, so a test begins with a page that already shows its price. Upgrades then run through the
// button or, in one test, straight through its handler, while refused writes come from blocking
// one table or from a failing file layer.
const eng::Color kCanPay = eng::Color::fromBytes(0xFF, 0xFF, 0xFF);
// CastlePage gives the page these same two constants that the tests compare with, so what counts
// is that they differ.
const eng::Color kCannotPay = eng::Color::fromBytes(0xD9, 0x26, 0x26);

// Castle idx 1 costs 120, idx 2 140, idx 19 3190 (assets/db/30_castles.sql).
std::string Profile(int coin, int castleIdx) {
    // currentCastleId holds a row id, so the castle is looked up by its idx. The second statement
    // marks that castle and those below it as purchased; Profile(500, 0) thus marks just the
    // castle with idx 0.
    return "update UserProfile set coin = " + std::to_string(coin) +
           ", currentCastleId = (select id from Castle where idx = " + std::to_string(castleIdx) +
           "); update Castle set purchased = 1 where idx <= " + std::to_string(castleIdx);
}

// The page as the castle page builder wires it: a price label, the button on its backing, the lock, and
// one more part that goes away with the last castle.
struct CastlePage {
    explicit CastlePage(const std::string& profile) : menu(profile) {
        eng::Node& page = menu.harness.root().createChild("CastlePage");
        // The parts are handed over below before the clock moves, so they are in place when the
        // page initializes.
        upgrade = &page.addComponent<CastleUpgrade>();
        upgrade->priceTitleLabel = &page.createChild("Price").addComponent<eng::Label>();
        eng::Node& back = page.createChild("ButtonBack");
        eng::Node& buttonNode = back.createChild("UpgradeButton");
        // buttonLive() reads this tap area without a null check, so the button's node must carry
        // one.
        buttonNode.addComponent<eng::TapArea>();
        upgrade->upgradeButton = &buttonNode.addComponent<eng::Button>();
        upgrade->upgradeButtonBack = &back;
        upgrade->lockGO = &page.createChild("Lock");
        upgrade->priceLabelUnlockModeColor = kCanPay;
        upgrade->priceLabelLockModeColor = kCannotPay;
        nextPanel = &page.createChild("NextCastle");
        upgrade->disableTheseOnLastCastleMode = {nextPanel};
        // Makes the error dialog available to open, which the tests of refused upgrades look for.
        menu.offerDialogs({DialogTypes::errorDialog});
        menu.harness.advance(0.15);  // the page initializes 0.1 s after it starts
    }

    dc::test::MenuEconomy menu;
    CastleUpgrade* upgrade = nullptr;
    eng::Node* nextPanel = nullptr;

    eng::Label& price() { return *upgrade->priceTitleLabel; }
    // Both the button and its tap area must be on; a page that switched off only one of them
    // counts as not live.
    bool buttonLive() {
        return upgrade->upgradeButton->interactable() &&
               upgrade->upgradeButton->node().getComponent<eng::TapArea>()->enabled();
    }
    // Goes from the stored id back to idx, the number the tests reason in. It reads the database,
    // not the player in memory, so it shows what was really saved.
    int storedCastleIdx() {
        return static_cast<int>(
            menu.db.value("select idx from Castle where id = (select currentCastleId from UserProfile)"));
    }
};

}  // namespace

// Builds its own page, because CastlePage has already let the delay pass when its constructor
// returns. Only the label is set. At 0.05 s the text is still empty; at 0.15 s it shows 120, the
// price of castle idx 1 for a player at idx 0.
TEST(CastleUpgradeTest, ThePageWaitsATenthOfASecondBeforeItShowsThePrice) {
    dc::test::MenuEconomy menu(Profile(500, 0));
    eng::Node& page = menu.harness.root().createChild("CastlePage");
    auto& upgrade = page.addComponent<CastleUpgrade>();
    upgrade.priceTitleLabel = &page.createChild("Price").addComponent<eng::Label>();
    menu.harness.advance(0.05);
    EXPECT_EQ(upgrade.priceTitleLabel->text, "");
    menu.harness.advance(0.1);
    EXPECT_EQ(upgrade.priceTitleLabel->text, "120");
}

TEST(CastleUpgradeTest, ThePriceColourAndTheButtonFollowWhetherThePlayerCanPay) {
    struct Case {
        int coin;
        bool canPay;
    };
    // 119 and 120 lie on either side of the price, so having exactly the price counts as being
    // able to pay. Each case gets a fresh page and database.
    for (Case c : {Case{119, false}, Case{120, true}, Case{5000, true}, Case{0, false}}) {
        CastlePage page(Profile(c.coin, 0));
        SCOPED_TRACE(c.coin);
        EXPECT_EQ(page.price().text, "120");
        EXPECT_TRUE(page.price().node().activeSelf());
        // The lock stays hidden even when the player cannot pay; it belongs to the last castle's
        // look.
        EXPECT_FALSE(page.upgrade->lockGO->activeSelf());
        EXPECT_EQ(page.buttonLive(), c.canPay);
        EXPECT_EQ(page.price().color, c.canPay ? kCanPay : kCannotPay);
    }
}

TEST(CastleUpgradeTest, UpgradingWithExactlyThePriceLeavesNoCoinsAndShowsTheFollowingPrice) {
    CastlePage page(Profile(120, 0));
    int coinEvents = 0, castleEvents = 0;
    // Subscribed after the page has settled, so the counters see only what the click causes.
    page.menu.playerOne().onCoinChanged.add([&] { ++coinEvents; });
    page.menu.playerOne().onCastleLevelChanged.add([&] { ++castleEvents; });

    page.upgrade->upgradeButton->click();

    EXPECT_EQ(page.menu.playerOne().GetCoin(), 0);
    // Memory and database are checked separately, since either could be updated without the other:
    // 120 - 120 leaves 0 in both.
    EXPECT_EQ(page.menu.storedCoin(), 0);
    EXPECT_EQ(page.storedCastleIdx(), 1);
    EXPECT_EQ(page.menu.db.value("select purchased from Castle where idx = 1"), 1);
    EXPECT_EQ(page.menu.playerOne().userProfile.castle.idx, 1);
    EXPECT_EQ(coinEvents, 1);
    EXPECT_EQ(castleEvents, 1);
    EXPECT_EQ(page.price().text, "140");
    // The page has moved on to castle idx 2 at 140, which 0 coins cannot pay, so the button goes
    // dead in the same step.
    EXPECT_FALSE(page.buttonLive());
    EXPECT_EQ(page.price().color, kCannotPay);
}

TEST(CastleUpgradeTest, ATapWithOneCoinTooFewChangesNothing) {
    CastlePage page(Profile(119, 0));
    page.upgrade->UpgradeCastleClicked();  // as a tap that got through the disabled button
    EXPECT_EQ(page.menu.playerOne().GetCoin(), 119);
    EXPECT_EQ(page.menu.storedCoin(), 119);
    EXPECT_EQ(page.storedCastleIdx(), 0);
    // Too few coins is not a failed write, so the player gets no error dialog.
    EXPECT_TRUE(page.menu.openDialogs().empty());
}

// Moves from idx 18 to 19 for 3190 coins, leaving 810. The page must then swap its parts: the lock
// appears, while the price, the button with its backing and the listed extra panel go away.
TEST(CastleUpgradeTest, BuyingTheLastCastleSwitchesThePageToItsFinalLook) {
    CastlePage page(Profile(4000, 18));
    ASSERT_EQ(page.price().text, "3190");
    page.upgrade->upgradeButton->click();

    EXPECT_EQ(page.storedCastleIdx(), 19);
    EXPECT_EQ(page.menu.storedCoin(), 4000 - 3190);
    EXPECT_TRUE(page.upgrade->InLastCastleMode());
    EXPECT_TRUE(page.upgrade->lockGO->activeSelf());
    EXPECT_FALSE(page.price().node().activeSelf());
    EXPECT_FALSE(page.upgrade->upgradeButton->node().activeSelf());
    EXPECT_FALSE(page.upgrade->upgradeButtonBack->activeSelf());
    EXPECT_FALSE(page.nextPanel->activeSelf());

    // Coins that arrive later do not bring the button back.
    page.menu.playerOne().UpdateCoin(10000, true);
    EXPECT_FALSE(page.upgrade->upgradeButtonBack->activeSelf());
}

// No purchase happens here, so the final look has to come from the page's own initialization and
// not from the upgrade step.
TEST(CastleUpgradeTest, APageOpenedWithTheLastCastleShowsTheFinalLookAtOnce) {
    CastlePage page(Profile(9999, 19));
    EXPECT_TRUE(page.upgrade->InLastCastleMode());
    EXPECT_FALSE(page.upgrade->upgradeButtonBack->activeSelf());
    EXPECT_FALSE(page.nextPanel->activeSelf());
}

// The page is neither reopened nor advanced between the gains: 100 + 19 = 119 leaves the button
// dead, and one more coin turns it live at once.
TEST(CastleUpgradeTest, CoinsGainedWhileThePageIsOpenEnableTheButtonWhenTheyReachThePrice) {
    CastlePage page(Profile(100, 0));
    ASSERT_FALSE(page.buttonLive());
    page.menu.playerOne().UpdateCoin(19, true);
    EXPECT_FALSE(page.buttonLive());
    page.menu.playerOne().UpdateCoin(1, true);  // 120: exactly the price
    EXPECT_TRUE(page.buttonLive());
    EXPECT_EQ(page.price().color, kCanPay);
}

TEST(CastleUpgradeTest, ARefusedWriteLeavesCoinsAndCastleUnchangedAndTellsThePlayer) {
    // Either write may fail: the coins or the castle; neither may be stored without the other.
    for (const char* table : {"UserProfile", "Castle"}) {
        SCOPED_TRACE(table);
        CastlePage page(Profile(500, 0));
        int failures = 0, coinEvents = 0;
        page.upgrade->onUpgradeFailed.add([&] { ++failures; });
        page.menu.playerOne().onCoinChanged.add([&] { ++coinEvents; });
        // Blocked only now, because the starting profile itself updates both tables.
        page.menu.refuseUpdatesOf(table);

        page.upgrade->upgradeButton->click();

        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(page.menu.isOpen(DialogTypes::errorDialog));
        EXPECT_EQ(page.menu.playerOne().GetCoin(), 500);
        EXPECT_EQ(page.menu.storedCoin(), 500);
        EXPECT_EQ(page.storedCastleIdx(), 0);
        // Still only the starting castle, idx 0, which Profile(500, 0) marked as purchased.
        EXPECT_EQ(page.menu.db.value("select count(*) from Castle where purchased = 1"), 1);
        EXPECT_EQ(page.menu.playerOne().userProfile.castle.idx, 0);
        // Listeners must not hear of a coin change that was never stored.
        EXPECT_EQ(coinEvents, 0);
        EXPECT_EQ(page.price().text, "120");
        // 500 coins still cover 120, so the button stays usable and the player can try again.
        EXPECT_TRUE(page.buttonLive());

        // Once the file takes writes again the same tap works.
        page.menu.acceptUpdatesOf(table);
        page.upgrade->upgradeButton->click();
        EXPECT_EQ(page.storedCastleIdx(), 1);
        // 500 - 120: the price is taken once, with nothing left over from the refused attempt.
        EXPECT_EQ(page.menu.storedCoin(), 380);
    }
}

// No castle row has the id 99. The page treats the player as standing at idx 0, so the price is
// 120 and the upgrade leads to idx 1, after which the stored id points at an existing row.
TEST(CastleUpgradeTest, AProfileWhoseCastleIsMissingUpgradesFromTheFirstCastle) {
    CastlePage page("update UserProfile set coin = 500, currentCastleId = 99");
    EXPECT_EQ(page.price().text, "120");
    page.upgrade->upgradeButton->click();
    EXPECT_EQ(page.menu.storedCoin(), 380);
    EXPECT_EQ(page.storedCastleIdx(), 1) << "the profile names a real castle again";
    EXPECT_EQ(page.price().text, "140");
}

// The notice names a full disk and a read-only one (before: "Something went wrong" for every cause).
TEST(CastleUpgradeTest, AnUpgradeRefusedByAFullOrReadOnlyDiskIsNoticedWithThatCause) {
    const std::pair<dc::test::FailingVfs::Failure, StorageProblem> cases[] = {
        {dc::test::FailingVfs::Failure::DiskFull, StorageProblem::DiskFull},
        {dc::test::FailingVfs::Failure::ReadOnlyDisk, StorageProblem::ReadOnly},
    };
    for (const auto& [failure, problem] : cases) {
        SCOPED_TRACE(StorageProblemName(problem));
        dc::test::FailingVfs vfs;  // before the page opens its database
        CastlePage page(Profile(500, 0));
        // Switched on after the page is built, so that setting up its database does not fail.
        vfs.fail(failure);
        page.upgrade->upgradeButton->click();
        // Switched off before the checks, so the reads below and the teardown of the page run
        // without the simulated failure.
        vfs.fail(dc::test::FailingVfs::Failure::None);
        EXPECT_TRUE(page.menu.isOpen(DialogTypes::errorDialog));
        // LastProblem() is asked without any page object, so a value could outlast one case. The
        // two cases expect different causes, so a leftover from the first would fail the second.
        EXPECT_EQ(WriteFailureNotice::LastProblem(), problem);
        EXPECT_EQ(page.menu.storedCoin(), 500);
        EXPECT_EQ(page.storedCastleIdx(), 0);
    }
}
