// The daily reward on a real working database and the harness's local clock: the rolling 24 hours, the
// dialog offered when the menu loads, the claim with its box, texts, sound and stored coins, and a
// refused write.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "economy/DailyRewardDialog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Ticks.h"
#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "support/MenuEconomy.h"
#include "ui/DialogAction.h"

namespace {

using eng::Ticks::perHour;
using eng::Ticks::perMinute;

// Plays the daily reward from the store's check whether it is due to the claim button's writes,
// with time taken from the harness's wall clock in ticks. SetUp builds the dialog's template and
// background by hand and registers them; tests reach the opened copy through record. A test first
// stores a claim time, then moves the clock if it needs to, and only then asks the store. Claiming
// also needs the dialog open and one frame passed before the click, an order that openAndClaim()
// keeps.
struct DailyReward : ::testing::Test {
    // The starting figures that later sums build on: coins must end at 50 plus the reward, and XP
    // must still be 30.
    dc::test::MenuEconomy menu{"update UserProfile set coin = 50, XP = 30"};
    // Not owned here: the dialog manager takes over the Dialog in SetUp. Its instantiated nodes
    // can be used only after the dialog has been opened.
    Dialog* record = nullptr;

    void SetUp() override {
        // tapBackground() fetches the DialogAction from the opened copy of this node without a
        // null check, so the template must carry one.
        eng::Node& bg = menu.templates.createChild("Background");
        bg.addComponent<eng::Sprite>();
        bg.addComponent<eng::TapArea>();
        bg.addComponent<DialogAction>();
        menu.dialogs->backgroundTemplate = &bg;
        eng::Node& templ = menu.templates.createChild("DailyReward");
        templ.addComponent<eng::AudioSource>();
        eng::Node& panel = templ.createChild("Panel");
        panel.addComponent<DailyRewardDialog>();
        eng::Node& claim = panel.createChild("ClaimButton");
        claim.addComponent<eng::TapArea>();
        claim.addComponent<eng::Button>();
        // The names of the nodes matter: no part is handed to the dialog component by pointer, and
        // the tests find the parts by paths such as "Rewards/CoinText".
        eng::Node& rewards = panel.createChild("Rewards");
        rewards.createChild("CoinText").addComponent<eng::Label>();
        rewards.createChild("XPText").addComponent<eng::Label>();
        panel.createChild("RewardBox").addComponent<eng::SkeletonAnimation>().skeleton = "rewardBox";
        auto d = std::make_unique<Dialog>();
        d->Template = &templ;
        d->Type = DialogTypes::dailyReward;
        d->WithBackground = true;
        d->OpenSFX = "sounds/dialog_open.ogg";
        // Tied to the node by its name: the Rewards node grows from scale 0 to full size within
        // half a second.
        d->dialogElementTweens.push_back({.elementName = "Rewards",
                                          .start = {0, 0, 0},
                                          .end = {1, 1, 1},
                                          .tweenType = TweenType::Scale,
                                          .duration = 0.5f});
        // The move leaves d empty, so the returned reference is what the tests keep.
        record = &menu.dialogs->AddDialog(std::move(d));
        menu.offerDialogs({DialogTypes::errorDialog});
    }

    int64_t now() { return menu.harness.engine().wallClock().nowTicks(); }
    // Writes straight to the database behind the store's back. Later checks see the new value, so
    // the claim time is read afresh and not kept from the start. Zero stands for never claimed.
    void lastClaim(int64_t ticks) {
        menu.db.exec("update UserProfile set dailyRewardClaimedTime = " + std::to_string(ticks));
    }
    int64_t storedClaim() { return menu.db.value("select dailyRewardClaimedTime from UserProfile"); }
    // Dereferences the opened copy, so call it only after the dialog has been opened.
    eng::Node& panel() { return *record->_instantiatedGO->find("Panel"); }
    std::string text(const char* path) { return panel().find(path)->getComponent<eng::Label>()->text; }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test's next
    // lines still run.
    void openAndClaim() {
        menu.store->CheckForDailyReward();
        ASSERT_TRUE(menu.isOpen(DialogTypes::dailyReward));
        // Gives the freshly opened dialog one frame before its button is clicked.
        menu.harness.advanceFrames(1);
        panel().find("ClaimButton")->getComponent<eng::Button>()->click();
    }
    void tapBackground() { record->_instantiatedBackgroundGO->getComponent<DialogAction>()->OnClick(); }
};

}  // namespace

TEST_F(DailyReward, TheRewardIsDueTwentyFourHoursAfterTheLastClaimOnTheLocalClock) {
    struct Case {
        const char* what;
        int64_t claimAgo;  // ticks before now; a negative value lies in the future
        bool eligible;
    };
    for (Case c :
         {Case{"23 h 59 min", 23 * perHour + 59 * perMinute, false}, Case{"exactly 24 h", 24 * perHour, true},
          Case{"three days", 72 * perHour, true}, Case{"just now", 0, false},
          Case{"the clock was set back an hour after the claim", -perHour, false}}) {
        SCOPED_TRACE(c.what);
        // A negative claimAgo lands in the future: now minus -1 h is an hour ahead, as after a
        // clock set back. The reward is then not due.
        lastClaim(now() - c.claimAgo);
        EXPECT_EQ(menu.store->CanClaimDailyRewardForToday(), c.eligible);
    }
    lastClaim(0);
    EXPECT_TRUE(menu.store->CanClaimDailyRewardForToday()) << "never claimed";
}

TEST_F(DailyReward, SettingTheClockBackMakesThePlayerWaitLongerAndForwardSooner) {
    const int64_t claim = now();
    lastClaim(claim);
    // Set back two hours right after the claim: 24 hours later on the device's own count it is not due.
    menu.harness.setWallTicks(claim - 2 * perHour + 24 * perHour);
    // The clock reads claim + 22 h here, two hours short, although 24 hours have really passed.
    EXPECT_FALSE(menu.store->CanClaimDailyRewardForToday());
    menu.harness.setWallTicks(claim + 24 * perHour);
    EXPECT_TRUE(menu.store->CanClaimDailyRewardForToday());
    // Set forward a day an hour after the claim: due at once.
    lastClaim(claim);
    // The clock reads claim + 25 h after only one real hour. The rule compares clock readings and
    // does not measure elapsed time.
    menu.harness.setWallTicks(claim + perHour + 24 * perHour);
    EXPECT_TRUE(menu.store->CanClaimDailyRewardForToday());
}

TEST_F(DailyReward, AClaimFarInTheFutureOfADamagedSaveCountsAsMadeNowAndTheNextComesADayLater) {
    // Adding 24 hours to the first value would overflow int64_t. Both values are worked out before
    // the loop starts, and the first pass moves the clock on by a day, so in the second pass the
    // claim lies 29 days ahead, not 30.
    for (int64_t claim : {std::numeric_limits<int64_t>::max(), now() + 30 * 24 * perHour}) {
        SCOPED_TRACE(claim);
        // Taken before the check, because the mended claim time must equal the moment at which the
        // damaged one was read.
        const int64_t readAt = now();
        lastClaim(claim);
        menu.store->CheckForDailyReward();
        EXPECT_FALSE(menu.isOpen(DialogTypes::dailyReward));
        EXPECT_EQ(storedClaim(), readAt) << "the save is mended";
        // One minute short of a day after the mending is still too early; the full day is enough.
        menu.harness.setWallTicks(readAt + 24 * perHour - perMinute);
        EXPECT_FALSE(menu.store->CanClaimDailyRewardForToday());
        menu.harness.setWallTicks(readAt + 24 * perHour);
        EXPECT_TRUE(menu.store->CanClaimDailyRewardForToday());
    }
}

TEST_F(DailyReward, TheMenuOffersTheDialogOnlyWhenTheRewardIsDue) {
    lastClaim(now() - 23 * perHour);
    menu.store->CheckForDailyReward();
    EXPECT_FALSE(menu.isOpen(DialogTypes::dailyReward));
    lastClaim(now() - 24 * perHour);
    menu.store->CheckForDailyReward();
    EXPECT_TRUE(menu.isOpen(DialogTypes::dailyReward));
    // A second check while it is open (two callers on one visit) does not open it again.
    menu.harness.advanceFrames(1);
    menu.store->CheckForDailyReward();
    menu.harness.advanceFrames(1);
    // The opening sound serves as the counter, since isOpen() would be true after one opening or
    // two.
    EXPECT_EQ(menu.harness.audio().timesPlayed("sounds/dialog_open.ogg"), 1);
}

TEST_F(DailyReward, AClaimStoresTheCoinsAndTheMomentAndShowsTheReward) {
    lastClaim(0);
    int coinEvents = 0;
    menu.playerOne().onCoinChanged.add([&] { ++coinEvents; });
    openAndClaim();
    // The clock has not moved since the click, so this equals the moment the claim was made and
    // can be compared exactly with the stored one.
    const int64_t claimedAt = now();

    // The amounts are random, so the expected sums use what the dialog holds: a reward of 120, for
    // example, must leave 170 coins.
    auto& dialog = *panel().getComponent<DailyRewardDialog>();
    EXPECT_GE(dialog.rewardAmountCoin, 100);
    EXPECT_LE(dialog.rewardAmountCoin, 499);
    EXPECT_GE(dialog.rewardAmountXP, 100);
    EXPECT_LE(dialog.rewardAmountXP, 499);
    EXPECT_EQ(text("Rewards/CoinText"), std::to_string(dialog.rewardAmountCoin));
    EXPECT_EQ(text("Rewards/XPText"), std::to_string(dialog.rewardAmountXP));
    EXPECT_EQ(menu.storedCoin(), 50 + dialog.rewardAmountCoin);
    EXPECT_EQ(menu.playerOne().GetCoin(), 50 + dialog.rewardAmountCoin);
    EXPECT_EQ(coinEvents, 1);
    EXPECT_EQ(menu.db.value("select XP from UserProfile"), 30) << "the XP figure is only shown";
    EXPECT_EQ(storedClaim(), claimedAt);
    EXPECT_FALSE(panel().find("ClaimButton")->activeSelf());
    EXPECT_EQ(panel().find("RewardBox")->getComponent<eng::SkeletonAnimation>()->currentAnimation(), "open");
    EXPECT_EQ(menu.harness.audio().timesPlayed("sounds/reward_open.ogg"), 1);
    EXPECT_FALSE(menu.store->CanClaimDailyRewardForToday());

    // A second tap (the button is gone, but a queued tap may still arrive) changes nothing.
    dialog.DailyRewardClaimButtonClicked();
    EXPECT_EQ(menu.storedCoin(), 50 + dialog.rewardAmountCoin);
}

// The same tap is tried at 2.4 s and at 2.6 s after the claim, on either side of the limit; the
// first must be ignored and the second must close the dialog.
TEST_F(DailyReward, TheBackgroundClosesTheDialogOnlyTwoAndAHalfSecondsAfterTheClaim) {
    lastClaim(0);
    openAndClaim();
    menu.harness.advance(2.4);
    tapBackground();
    EXPECT_TRUE(menu.isOpen(DialogTypes::dailyReward));
    menu.harness.advance(0.2);
    tapBackground();
    EXPECT_FALSE(menu.isOpen(DialogTypes::dailyReward));
}

TEST_F(DailyReward, ARefusedWriteKeepsCoinsAndClaimTimeAndOffersTheRewardAgain) {
    lastClaim(0);
    // Must follow lastClaim(), which itself updates UserProfile and would be refused too.
    menu.refuseUpdatesOf("UserProfile");
    openAndClaim();
    EXPECT_EQ(menu.storedCoin(), 50);
    EXPECT_EQ(menu.playerOne().GetCoin(), 50);
    // The claim time stays 0 along with the coins, so the reward remains due. The reward dialog
    // gives way to the error dialog, and the player can claim later.
    EXPECT_EQ(storedClaim(), 0);
    EXPECT_TRUE(menu.isOpen(DialogTypes::errorDialog));
    EXPECT_FALSE(menu.isOpen(DialogTypes::dailyReward));
    menu.acceptUpdatesOf("UserProfile");
    EXPECT_TRUE(menu.store->CanClaimDailyRewardForToday());
}

TEST_F(DailyReward, TheAmountsSpanTheirWholeRangesAndTheEditionWithoutAdvertsShowsLessXP) {
    std::set<int> coins, xp;
    // With even draws, a given one of the 400 amounts is missed in 5000 tries about 4 times in a
    // million, so finding all 400 coin amounts fails by chance in roughly 0.15 % of runs.
    for (int i = 0; i < 5000; ++i) {
        coins.insert(menu.store->ComputeDailyRewardCoin());
        xp.insert(menu.store->ComputeDailyRewardXP());
    }
    // The set is sorted, so its first and last elements are the smallest and largest amounts
    // drawn; both ends, 100 and 499, are included.
    EXPECT_EQ(*coins.begin(), 100);
    EXPECT_EQ(*coins.rbegin(), 499);
    EXPECT_EQ(coins.size(), 400u);
    EXPECT_EQ(*xp.begin(), 100);
    EXPECT_EQ(*xp.rbegin(), 499);
    // Switches the edition on the running menu, so the store has to look at it on each call. The
    // XP range drops to a tenth, 10 to 49.
    menu.gameplay->gameDownloadType = GameDownloadType::Direct;
    std::set<int> lessXp;
    for (int i = 0; i < 2000; ++i) {
        lessXp.insert(menu.store->ComputeDailyRewardXP());
    }
    EXPECT_EQ(*lessXp.begin(), 10);
    EXPECT_EQ(*lessXp.rbegin(), 49);
}
