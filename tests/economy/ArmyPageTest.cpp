// The army page on a real working database: the cards and their overlays, centring the player's army,
// the buttons of the centred card, buying after the confirmation, selecting, the bullets, and refused
// writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/ArmySymbol.h"
#include "economy/generateArmySymbols.h"
#include "economy/pagination.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/PreferredLocales.h"
#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/CenterOnTap.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ScrollView.h"
#include "support/MenuEconomy.h"
#include "ui/DialogAction.h"
#include "ui/LanguageManager.h"

namespace {

// The page's audio source gets this clip and the tests count its plays by the same path, so both
// sides must go on using this one constant.
constexpr const char* kCentred = "sounds/carousel_center.ogg";

// Armies (assets/db/10_armies.sql): id 1 Vikings bought; id 2 Ninjas 600 coins, level 1; id 3 Knights
// 1500, level 2; ids 4, 5 dearer still. The profile's army is id `army`.
std::string Profile(int coin, int army = 1) {
    // The statement has no where clause and changes every profile row. Army ids run one ahead of
    // the idx values that the tests use for cards: Profile(100, 3) names the Knights, which are
    // card 2.
    return "update UserProfile set coin = " + std::to_string(coin) +
           ", currentArmyId = " + std::to_string(army);
}

// Builds a complete army page for one test. The database is prepared first, then the dialogs and
// the language, then the template card and the page nodes; the clock runs last, so a test receives
// a page whose cards are built and whose scrolling has come to rest.
struct ArmyPage {
    explicit ArmyPage(const std::string& profile, const std::string& armySql = "") : menu(profile) {
        // These changes have to reach the database before the army component is added further
        // down, because the cards show what the Army rows hold when they are built.
        if (!armySql.empty()) {
            menu.db.exec(armySql);
        }
        menu.offerDialogs(
            {DialogTypes::ConfirmDialog, DialogTypes::notEnoughCoins, DialogTypes::errorDialog});
        menu.harness.root().createChild("Language").addComponent<LanguageManager>();
        menu.harness.advanceFrames(1);  // it takes the device's language when it starts
        // English is chosen only after that frame. Chosen earlier, it would be replaced by the
        // device's language, and checks for titles such as "Knights" would depend on that
        // language.
        LanguageManager::Get().SetCurrentLanguage(Languages::English);

        // The template card hangs under a node of its own and not under the harness root, so it is
        // no part of the page that the tests look at.
        eng::Node& card = templates.createChild("Card");
        card.addComponent<eng::Sprite>();
        card.addComponent<eng::TapArea>();
        card.addComponent<eng::CenterOnTap>();
        auto& symbol = card.addComponent<ArmySymbol>();
        // These strings must match the names of the child nodes created below. Both lock nodes
        // show for a locked army, the freeze node for one that is not bought, and an army can show
        // both kinds at once.
        symbol.lockGONames = {"Lock", "LockShade"};
        symbol.freezeGONames = {"Freeze"};
        card.createChild("Picture").addComponent<eng::Sprite>();
        card.createChild("RequiredLevel").addComponent<eng::Label>();
        card.createChild("Lock");
        card.createChild("LockShade");
        card.createChild("Freeze");
        eng::Node& bullet = templates.createChild("Bullet");
        bullet.addComponent<eng::Sprite>();

        eng::Node& page = menu.harness.root().createChild("ArmyPage");
        eng::Node& carousel = page.createChild("Carousel");
        scroll = &carousel.addComponent<eng::ScrollView>();
        eng::Node& content = carousel.createChild("Content");
        auto& grid = content.addComponent<eng::Grid>();
        grid.cellWidth = 300;
        eng::Node& bullets = page.createChild("Pagination");
        bullets.addComponent<eng::Grid>().cellWidth = 30;
        auto& dots = bullets.addComponent<pagination>();
        dots.pageBulletInstance = &bullet;
        dots.changePageAnimationTime = 0.3f;

        // Every reference is assigned before the clock is advanced again, so the component's first
        // frame finds the page fully wired. An advance placed among these lines would start it
        // half connected.
        army = &page.addComponent<generateArmySymbols>();
        // There is no main tab here; counting the calls is how the tests see whether the page
        // asked to be left.
        army->goToMainTab = [this] { ++mainTabVisits; };
        army->cardTemplate = &card;
        army->scrollView = scroll;
        army->gridParentGO = &content;
        army->priceTitleGO = &page.createChild("PriceBlock");
        // The label is a child of the price block, so hiding the block takes the text with it.
        // That is why the tests check the block for visibility and the label only for its text.
        army->priceTitleLabel = &army->priceTitleGO->createChild("Price").addComponent<eng::Label>();
        army->armyTitleLabel = &page.createChild("Title").addComponent<eng::Label>();
        army->doneButtonGO = &page.createChild("Done");
        army->purchaseButtonGO = &page.createChild("Purchase");
        army->paginationGO = &bullets;
        army->objectCenteredAudioSource = &page.addComponent<eng::AudioSource>();
        army->objectCenteredAudioSource->clip = kCentred;
        menu.harness.advance(1.5);  // built, the player's army centred after 0.3 s, springs settled
    }

    // Members are destroyed in reverse order of declaration. With the templates declared first,
    // the scene inside menu goes before them, and the page never outlives the card and bullet it
    // points at.
    eng::Node templates{"Templates"};
    dc::test::MenuEconomy menu;
    // Both pointers refer to components on nodes of menu's scene and own nothing; the constructor
    // sets them before a test can use them.
    eng::ScrollView* scroll = nullptr;
    generateArmySymbols* army = nullptr;
    int mainTabVisits = 0;

    // The index is a position in the list of built cards, and at() throws when it is out of range.
    // It equals the army's idx only while no earlier army is disabled, so the tests that keep some
    // cards disable just the last one, idx 4.
    ArmySymbol& card(int idx) { return *army->armySpriteGOList.at(idx); }
    // Scrolling takes time, so the helper waits until the springs have settled. Only then has the
    // page received the new centred card and updated its title, price and buttons.
    void centre(int idx) {
        scroll->centerOn(card(idx).node());
        menu.harness.advance(1.5);
    }
    bool shown(eng::Node* n) { return n->activeSelf(); }
    int centredSounds() { return menu.harness.audio().timesPlayed(kCentred); }
    // Presses the confirm button of the open question by calling its action directly. ASSERT_NE
    // needs a function that returns void, and on failure it leaves this helper only, not the test
    // that called it.
    void confirm() {
        Dialog* d = menu.dialogs->getActiveDialog(DialogTypes::ConfirmDialog);
        ASSERT_NE(d, nullptr);
        d->_instantiatedGO->find("Panel/Confirm")->getComponent<DialogAction>()->OnClick();
    }
    // The current page's bullet has alpha 1 and the others 0.4. The fade takes 0.3 s, well within
    // the 1.5 s that the constructor and centre() wait, so the values read after them are final.
    float bulletAlpha(int i) {
        return army->paginationGO->getComponent<pagination>()
            ->pageBulletGOs.at(i)
            ->getComponent<eng::Sprite>()
            ->color.a;
    }
};

}  // namespace

// Of the five armies idx 4 is disabled, which leaves four cards.
TEST(ArmyPageTest, EveryEnabledArmyGetsACardWithItsPictureRequiredLevelAndOverlays) {
    ArmyPage page(Profile(100),
                  "update Army set unlocked = 1 where idx = 1; update Army set enabled = 0 where idx = 4");
    ASSERT_EQ(page.army->armySpriteGOList.size(), 4u);
    // The level text is not the stored level: Ninjas have level 1 and show 3, Knights have 2 and
    // show 5, which is twice the level plus one. The lock depends on unlocked and the freeze on
    // purchased, independently: unlocked but unbought Ninjas show only the freeze.
    struct Case {
        int idx;
        const char* picture;
        const char* level;
        bool lock, freeze;
    };
    for (Case c : {Case{0, "vikings", "1", false, false}, Case{1, "ninjas", "3", false, true},
                   Case{2, "knights", "5", true, true}, Case{3, "vildings", "7", true, true}}) {
        SCOPED_TRACE(c.idx);
        ArmySymbol& card = page.card(c.idx);
        EXPECT_EQ(card.node().find("Picture")->getComponent<eng::Sprite>()->picture, c.picture);
        EXPECT_EQ(card.requiredLevel()->text, c.level);
        EXPECT_EQ(card.node().find("Lock")->activeSelf(), c.lock);
        EXPECT_EQ(card.node().find("LockShade")->activeSelf(), c.lock);
        EXPECT_EQ(card.node().find("Freeze")->activeSelf(), c.freeze);
    }
    // Bullets are counted by cards built, not by rows in the Army table.
    EXPECT_EQ(page.army->paginationGO->getComponent<pagination>()->pageBulletGOs.size(), 4u);
}

// Army id 3 is card 2, so a page that took the id for an index would centre the wrong card here.
// The sound count of one shows that the centring at the start is reported once, although the card
// scrolls for several frames.
TEST(ArmyPageTest, ThePlayersArmyIsCentredAfterTheStartWithItsTitleAndBullet) {
    ArmyPage page(Profile(100, 3), "update Army set purchased = 1, unlocked = 1 where idx = 2");
    ASSERT_EQ(page.army->latestCenteredObject, &page.card(2));
    EXPECT_EQ(page.scroll->centeredChild(), &page.card(2).node());
    EXPECT_EQ(page.army->armyTitleLabel->text, "Knights");
    EXPECT_FLOAT_EQ(page.card(2).node().localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(page.card(0).node().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(page.bulletAlpha(2), 1.0f);
    EXPECT_FLOAT_EQ(page.bulletAlpha(0), 0.4f);
    EXPECT_EQ(page.centredSounds(), 1);

    // A change of language renames the centred army at once.
    LanguageManager::Get().SetCurrentLanguage(Languages::Persian);
    EXPECT_EQ(page.army->armyTitleLabel->text,
              LanguageManager::Get().GetLanguageTextText("FromDB_ArmyTitle_Type3"));
    // Without this check the one above would also pass if the lookup fell back to the English
    // name.
    EXPECT_NE(page.army->armyTitleLabel->text, "Knights");
}

// Army id 5 is idx 4, exactly the one disabled, so the profile names an army that has no card. The
// page must neither pick a substitute nor play the sound.
TEST(ArmyPageTest, AnArmyOfTheProfileThatIsNotOfferedCentresNothing) {
    ArmyPage page(Profile(100, 5), "update Army set enabled = 0 where idx = 4");
    EXPECT_EQ(page.army->latestCenteredObject, nullptr);
    EXPECT_EQ(page.centredSounds(), 0);
}

TEST(ArmyPageTest, WithNoEnabledArmiesThereAreNoCardsNoBulletsAndNothingCentred) {
    ArmyPage page(Profile(100), "update Army set enabled = 0");
    EXPECT_TRUE(page.army->armySpriteGOList.empty());
    EXPECT_TRUE(page.army->paginationGO->getComponent<pagination>()->pageBulletGOs.empty());
    EXPECT_EQ(page.army->latestCenteredObject, nullptr);
}

// The price shows while an army is not bought, whether locked or not. The purchase button also
// needs it unlocked, and the done button needs it both bought and unlocked, so a bought but locked
// army shows none of the three.
TEST(ArmyPageTest, TheCentredCardDecidesPriceAndButtons) {
    // Vikings bought; Ninjas unlocked not bought; Knights locked; Wildlings bought but locked.
    ArmyPage page(Profile(100),
                  "update Army set unlocked = 1 where idx = 1; update Army set purchased = 1 where idx = 3");
    struct Case {
        int idx;
        bool price, purchase, done;
        const char* priceText;
    };
    // Vikings are already centred after the start, and a repeated report leaves the page as it is.
    // Beginning with idx 1 makes each pass a real change of card. A null price text means the
    // block is hidden and its text does not matter.
    for (Case c : {Case{1, true, true, false, "600"}, Case{0, false, false, true, nullptr},
                   Case{2, true, false, false, "1500"}, Case{3, false, false, false, nullptr}}) {
        SCOPED_TRACE(c.idx);
        page.centre(c.idx);
        EXPECT_EQ(page.shown(page.army->priceTitleGO), c.price);
        EXPECT_EQ(page.shown(page.army->purchaseButtonGO), c.purchase);
        EXPECT_EQ(page.shown(page.army->doneButtonGO), c.done);
        if (c.priceText != nullptr) {
            EXPECT_EQ(page.army->priceTitleLabel->text, c.priceText);
        }
    }
}

// The title is overwritten by hand so that a full refresh would give itself away by bringing back
// "Vikings".
TEST(ArmyPageTest, TheSameCardReportedAgainOnlyPlaysTheSoundAgain) {
    ArmyPage page(Profile(100));
    const int before = page.centredSounds();
    page.army->setArmyTitle("changed");
    page.army->centerCallback(page.card(0).node());
    EXPECT_EQ(page.centredSounds(), before + 1);
    EXPECT_EQ(page.army->armyTitleLabel->text, "changed");
}

// 600 is the price of the Ninjas, so the two amounts lie on either side of the limit: an equal
// amount is enough, one less opens the other dialog.
TEST(ArmyPageTest, PurchaseAsksForConfirmationWithExactlyThePriceAndRefusesOneCoinLess) {
    for (int coin : {600, 599}) {
        SCOPED_TRACE(coin);
        ArmyPage page(Profile(coin), "update Army set unlocked = 1 where idx = 1");
        page.centre(1);
        page.army->PurchasedButtonClicked();
        EXPECT_EQ(page.menu.isOpen(DialogTypes::ConfirmDialog), coin == 600);
        EXPECT_EQ(page.menu.isOpen(DialogTypes::notEnoughCoins), coin == 599);
        EXPECT_EQ(page.menu.storedCoin(), coin);  // asking changes nothing
        EXPECT_EQ(page.menu.db.value("select purchased from Army where idx = 1"), 0);
        if (coin == 600) {
            // The question names the army once, in reading order.
            const std::string title = page.menu.dialogs->getActiveDialog(DialogTypes::ConfirmDialog)->title;
            EXPECT_NE(title.find("Ninjas"), std::string::npos) << title;
        }
    }
}

// Buying and selecting are separate steps. The purchase takes 700 - 600 = 100 coins into the
// profile and marks the army, while the current army stays id 1 until the done button is pressed.
TEST(ArmyPageTest, AConfirmedPurchaseStoresArmyAndCoinsButKeepsThePreviousArmySelected) {
    ArmyPage page(Profile(700), "update Army set unlocked = 1 where idx = 1");
    int purchasedEvents = 0, armyChanges = 0;
    page.menu.playerOne().onArmyPurchased.add([&] { ++purchasedEvents; });
    page.menu.playerOne().onCurrentArmyChange.add([&] { ++armyChanges; });
    page.centre(1);
    page.army->PurchasedButtonClicked();
    page.confirm();

    EXPECT_EQ(page.menu.db.value("select purchased from Army where idx = 1"), 1);
    EXPECT_EQ(page.menu.storedCoin(), 100);
    EXPECT_EQ(page.menu.playerOne().GetCoin(), 100);
    // The card stays centred and is not reported again, so the purchase itself has to refresh its
    // overlay, the price and the buttons.
    EXPECT_FALSE(page.card(1).node().find("Freeze")->activeSelf());
    EXPECT_FALSE(page.shown(page.army->priceTitleGO));
    EXPECT_FALSE(page.shown(page.army->purchaseButtonGO));
    EXPECT_TRUE(page.shown(page.army->doneButtonGO));
    EXPECT_EQ(purchasedEvents, 1);
    EXPECT_EQ(armyChanges, 0);
    EXPECT_EQ(page.menu.db.value("select currentArmyId from UserProfile"), 1);

    // Done selects it and goes back to the main tab.
    page.army->DoneButtonClicked();
    EXPECT_EQ(page.menu.db.value("select currentArmyId from UserProfile"), 2);
    EXPECT_EQ(page.menu.playerOne().userProfile.currentArmyId, 2);
    EXPECT_EQ(page.menu.playerOne().userProfile.armyType, ArmyType::Ninjas);
    EXPECT_EQ(armyChanges, 1);
    EXPECT_EQ(page.mainTabVisits, 1);
}

// A purchase writes to two tables, and each pass makes one of them refuse. The results must be the
// same in both: if either write fails, the other may not remain stored.
TEST(ArmyPageTest, ARefusedPurchaseLeavesCoinsAndArmyUnchangedAndTellsThePlayer) {
    for (const char* table : {"Army", "UserProfile"}) {
        SCOPED_TRACE(table);
        ArmyPage page(Profile(700), "update Army set unlocked = 1 where idx = 1");
        int failures = 0, purchasedEvents = 0;
        page.army->onStoreFailed.add([&] { ++failures; });
        page.menu.playerOne().onArmyPurchased.add([&] { ++purchasedEvents; });
        page.centre(1);
        page.army->PurchasedButtonClicked();
        // Refusing starts only after the question has been opened, so the failure strikes at the
        // confirmation, where the writes happen.
        page.menu.refuseUpdatesOf(table);
        page.confirm();

        EXPECT_EQ(failures, 1);
        EXPECT_EQ(purchasedEvents, 0);
        EXPECT_TRUE(page.menu.isOpen(DialogTypes::errorDialog));
        EXPECT_EQ(page.menu.db.value("select purchased from Army where idx = 1"), 0);
        EXPECT_EQ(page.menu.storedCoin(), 700);
        EXPECT_EQ(page.menu.playerOne().GetCoin(), 700);
        // The card's own army record must stay unbought too; otherwise the page would offer an
        // army that the database does not count as owned.
        EXPECT_FALSE(page.card(1).army->purchased);
        EXPECT_TRUE(page.card(1).node().find("Freeze")->activeSelf());
        EXPECT_TRUE(page.shown(page.army->purchaseButtonGO));
        EXPECT_FALSE(page.shown(page.army->doneButtonGO));
    }
}

// The Ninjas are already bought, so the done button is the right one for them and only the profile
// write can fail. The army in memory must then still match the stored one, and the page must not
// be left.
TEST(ArmyPageTest, ARefusedSelectionKeepsThePreviousArmyAndStaysOnThePage) {
    ArmyPage page(Profile(100), "update Army set unlocked = 1, purchased = 1 where idx = 1");
    int armyChanges = 0;
    page.menu.playerOne().onCurrentArmyChange.add([&] { ++armyChanges; });
    page.centre(1);
    page.menu.refuseUpdatesOf("UserProfile");
    page.army->DoneButtonClicked();
    EXPECT_EQ(page.menu.db.value("select currentArmyId from UserProfile"), 1);
    EXPECT_EQ(page.menu.playerOne().userProfile.currentArmyId, 1);
    EXPECT_EQ(page.menu.playerOne().userProfile.armyType, ArmyType::Vikings);
    EXPECT_EQ(armyChanges, 0);
    EXPECT_EQ(page.mainTabVisits, 0);
    EXPECT_TRUE(page.menu.isOpen(DialogTypes::errorDialog));
}

// Five armies give bullets 0 to 4, so 5 is the first index without a bullet.
TEST(ArmyPageTest, ABulletPastTheLastLeavesTheBulletsAsTheyWere) {
    ArmyPage page(Profile(100));
    auto& dots = *page.army->paginationGO->getComponent<pagination>();
    dots.setCurrentPageIndex(5);
    EXPECT_FLOAT_EQ(page.bulletAlpha(0), 1.0f);
    for (int i = 1; i < 5; ++i) {
        EXPECT_FLOAT_EQ(page.bulletAlpha(i), 0.4f);
    }
}
