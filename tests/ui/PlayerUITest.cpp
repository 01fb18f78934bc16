// Player value bindings on the real engine: counting labels, bars, the two-stage XP bar, the life bar and
// its timer, castle figures, and the subscriptions' life, with a real database and the run's managers.
#include "ui/PlayerUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "battle/CastleObject.h"
#include "data/Player.h"
#include "economy/EnergyManager.h"
#include "match/GameplayManager.h"
#include "platform/core/Ticks.h"
#include "platform/input/TapArea.h"
#include "platform/render/Canvas.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "scenes/RunManagers.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"
#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"

namespace dc::test {

// Each test gets its own engine, database, managers and canvas. A test usually builds a binding
// with Bind or BindFill, lets its first binding pass with Settle, changes the player or a manager,
// raises the event unless the setter does so, and reads the label or fill back. Members are
// destroyed in reverse order, so the harness, which holds the node tree, goes last.
class PlayerUITest : public testing::Test {
protected:
    PlayerUITest() {
        // The database has to stand before the managers start, because the profile they read in
        // the first frame comes from it.
        database_ = std::make_unique<TestDatabase>();
        RunManagers::Create(h.root());
        h.advanceFrames(1);  // the managers start; the match controller reads the player from the profile
        canvas_ = &h.root().createChild("Canvas");
        canvas_->addComponent<eng::Canvas>();
    }

    // The player is looked up again on each call, because InitializePlayers builds new ones. A
    // reference kept across that call belongs to the replaced player.
    Player& one() { return *GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne); }

    // A binding on a new node with a label (showing `text`), a fill sprite, or neither.
    PlayerUI& Bind(PlayerUIItems item, const std::string& text = "0",
                   PlayersSide side = PlayersSide::PlayerOne) {
        // Both helpers draw on one counter, so the names of nodes made in one test do not repeat.
        eng::Node& node = canvas_->createChild("Binding" + std::to_string(++count_));
        // The text is set before the binding exists, since a counting label starts from the number
        // it already shows. That is why the default is "0" and not an empty string.
        node.addComponent<eng::Label>().text = text;
        return Finish(node, item, side);
    }
    PlayerUI& BindFill(PlayerUIItems item, float fill = 0) {
        eng::Node& node = canvas_->createChild("Bar" + std::to_string(++count_));
        node.addComponent<eng::FillSprite>().fillAmount = fill;
        return Finish(node, item, PlayersSide::PlayerOne);
    }
    // The item and side are set after the component is added. This is early enough because a
    // binding reads the player only a tenth of a second later, so both must be set before time is
    // advanced.
    PlayerUI& Finish(eng::Node& node, PlayerUIItems item, PlayersSide side) {
        auto& ui = node.addComponent<PlayerUI>();
        ui.dataType = item;
        ui.playersSide = side;
        return ui;
    }
    // Past the 0.1 s of the first binding.
    void Settle() { h.advance(0.12); }

    // Text needs a node with a label and Fill one with a fill sprite. The component pointer is
    // used unchecked, so a bar from BindFill must not be passed to Text.
    static std::string Text(PlayerUI& ui) { return ui.node().getComponent<eng::Label>()->text; }
    static float Fill(PlayerUI& ui) { return ui.node().getComponent<eng::FillSprite>()->fillAmount; }
    // std::stoi throws on an empty text or one that starts with a percent sign, so this suits only
    // labels that already show a plain number. "+12" would read as 12.
    static int Number(PlayerUI& ui) { return std::stoi(Text(ui)); }

    HeadlessHarness h{11};
    std::unique_ptr<TestDatabase> database_;
    eng::Node* canvas_ = nullptr;
    int count_ = 0;
};

TEST_F(PlayerUITest, BindsOnlyATenthOfASecondAfterItIsEnabled) {
    one().userProfile.nickname = "Rostam";
    PlayerUI& ui = Bind(PlayerUIItems::nickname, "");
    // Three frames must stay below the 0.1 s delay, or the two checks after them would meet a
    // binding that is already made.
    h.advanceFrames(3);
    EXPECT_EQ(ui.player, nullptr);
    EXPECT_EQ(Text(ui), "");
    Settle();
    EXPECT_EQ(ui.player, &one());
    EXPECT_EQ(Text(ui), "Rostam");
    one().userProfile.nickname = "Sohrab";
    // Writing the field tells nobody, so the event is raised by hand. The check follows with no
    // frame between, so the label has to change inside the raise.
    one().onNickNameChanged.raise();
    EXPECT_EQ(Text(ui), "Sohrab") << "the nickname follows its event";
}

TEST_F(PlayerUITest, BindingsFollowTheNewPlayersWhenTheMatchControllerBuildsThemAgain) {
    // Bound before the opponent exists (a match scene that loads before its players are built).
    PlayerUI& mine = Bind(PlayerUIItems::nickname, "");
    PlayerUI& theirs = Bind(PlayerUIItems::nickname, "", PlayersSide::PlayerTwo);
    Settle();
    Player* before = &one();
    EXPECT_EQ(mine.player, before);
    EXPECT_EQ(theirs.player, nullptr);
    // No time is advanced after this call, so both bindings must move to the new players during it
    // and not after another 0.1 s wait.
    GameplayManager::instance->InitializePlayers();
    Player& two = *GameplayManager::instance->GetPlayer(PlayersSide::PlayerTwo);
    EXPECT_EQ(mine.player, &one()) << "never the player that was replaced";
    EXPECT_EQ(theirs.player, &two);
    // Shape gives text without Persian letters back unchanged, so this comparison holds whether
    // the opponent's name is Latin or Persian.
    EXPECT_EQ(Text(theirs), PersianShaper::Shape(two.userProfile.nickname));
    two.userProfile.nickname = "Bad Guy";
    two.onNickNameChanged.raise();
    EXPECT_EQ(Text(theirs), "Bad Guy");
    // And again: the subscriptions of the replaced players are not left behind or doubled.
    GameplayManager::instance->InitializePlayers();
    EXPECT_EQ(theirs.player, GameplayManager::instance->GetPlayer(PlayersSide::PlayerTwo));
    // "Bad Guy" was written only to the player that has now been replaced, so a label still
    // showing it would mean the binding had not read the new one.
    EXPECT_NE(Text(theirs), "Bad Guy");
}

// A name too wide for its label wraps: a Persian one from its right end, so its first word stays on the
// top line, where a Persian reader starts; a Latin one from its left end.
TEST_F(PlayerUITest, ANicknameWrapsFromTheEndItIsReadFrom) {
    one().userProfile.nickname = "محمد رضا حسینی زاده";
    PlayerUI& ui = Bind(PlayerUIItems::nickname, "");
    Settle();
    const eng::Label& label = *ui.node().getComponent<eng::Label>();
    // The profile keeps the name in reading order, while the label holds it in display order with
    // joined letter forms. The expected text therefore has to go through Shape as well.
    EXPECT_EQ(label.text, PersianShaper::Shape("محمد رضا حسینی زاده"));
    EXPECT_TRUE(label.wrapFromRightEnd);
    // The same label is used again on purpose: the wrap flag must be cleared for a Latin name, not
    // just set for a Persian one.
    one().userProfile.nickname = "Anna Maria de la Paz";
    one().onNickNameChanged.raise();
    EXPECT_EQ(label.text, "Anna Maria de la Paz");
    EXPECT_FALSE(label.wrapFromRightEnd);
}

TEST_F(PlayerUITest, APlayerWithoutANicknameIsShownAsTheSideInTheCurrentLanguage) {
    one().userProfile.nickname = "";
    // The language is set explicitly, so the expected "You" does not depend on the language the
    // run starts in.
    LanguageManager::Get().SetCurrentLanguage(Languages::English);
    PlayerUI& ui = Bind(PlayerUIItems::nickname, "");
    Settle();
    EXPECT_EQ(Text(ui), "You");
    // No player event is raised here. The label has to follow the change of language by itself.
    LanguageManager::Get().SetCurrentLanguage(Languages::Persian);
    EXPECT_EQ(Text(ui), PersianShaper::Shape("شما"));
    one().userProfile.nickname = "Kaveh";
    one().onNickNameChanged.raise();
    EXPECT_EQ(Text(ui), "Kaveh");
}

TEST_F(PlayerUITest, ACoinLabelCountsFromTheNumberItShowsToTheCoinsInOneAndAHalfSeconds) {
    struct Case {
        const char* shown;
        int coins;
    };
    for (const Case& c : {Case{"120", 95}, Case{"0", 250}, Case{"95", 95}}) {
        PlayerUI& ui = Bind(PlayerUIItems::coins, c.shown);
        Settle();
        // By now the binding has begun its own count towards the coins the player had before.
        // Overwriting the text gives the next count a known start, because SetCoin makes it begin
        // from the number on the label.
        ui.node().getComponent<eng::Label>()->text = c.shown;  // as if the binding had shown it before
        one().SetCoin(c.coins);
        h.advanceFrames(1);
        const int start = std::stoi(c.shown);
        // The margin allows one frame of movement, 5% of the way, plus half a coin for rounding.
        // From 120 to 95 that is 25 * 0.05 + 0.5 = 1.75.
        EXPECT_NEAR(Number(ui), start, std::abs(c.coins - start) * 0.05 + 0.5)
            << c.shown << " to " << c.coins;
        h.advance(0.75);
        const int mid = Number(ui);
        // With 95 shown and 95 coins there is no way to go, so neither strict comparison could
        // hold. For 0 to 250, half the time gives about 0.71 * 250 = 177, well past 125.
        if (c.coins != start) {
            // ease-out-sine: past the middle of the way at half the time
            EXPECT_GT(std::abs(mid - start), std::abs(c.coins - start) / 2) << c.shown << " to " << c.coins;
            EXPECT_NE(mid, c.coins) << c.shown << " to " << c.coins;
        }
        h.advance(0.76);
        EXPECT_EQ(Text(ui), std::to_string(c.coins)) << c.shown << " to " << c.coins;
        // The binding goes before the next case, so that each case has just its own label
        // counting.
        ui.node().destroy();
    }
}

TEST_F(PlayerUITest, ARefreshDuringACountCountsOnFromTheNumberShown) {
    PlayerUI& ui = Bind(PlayerUIItems::coins, "0");
    Settle();
    one().SetCoin(1000);
    h.advance(0.5);
    const int shown = Number(ui);
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 1000);
    one().SetCoin(500);
    h.advanceFrames(1);
    EXPECT_NEAR(Number(ui), shown, 40) << "no jump back to 0 or on to 1000";
    // This is longer than a whole 1.5 s count, and longer than what the first count had left. Had
    // that one survived, it would have reached 1000 by now.
    h.advance(1.6);
    EXPECT_EQ(Text(ui), "500") << "the first count was cancelled and does not finish at 1000";
}

TEST_F(PlayerUITest, GainedAmountsShowAPlusFromOneOn) {
    struct Case {
        int amount;
        const char* shown;
    };
    PlayerUI& xp = Bind(PlayerUIItems::GainedXP, "");
    PlayerUI& coin = Bind(PlayerUIItems::GainedCoin, "");
    Settle();
    GameplayManager& g = *GameplayManager::instance;
    // Zero gets no sign, and a negative amount brings its own minus. The texts are read straight
    // after the raise, so these labels do not count up.
    for (const Case& c : {Case{0, "0"}, Case{1, "+1"}, Case{12, "+12"}, Case{-3, "-3"}}) {
        g.gainedXP = c.amount;
        g.onGainedXPChanged.raise();
        g.gainedCoin = c.amount;
        g.onGainedCoinChanged.raise();
        EXPECT_EQ(Text(xp), c.shown);
        EXPECT_EQ(Text(coin), c.shown);
    }
}

TEST_F(PlayerUITest, CastleHealthShowsWholePercentInTheResultsColour) {
    struct Case {
        float current;
        int total;
        PlayersSide winner;
        const char* shown;
        const char* colour;
    };
    eng::Node& castleNode = h.root().createChild("Castle");
    auto& castle = castleNode.addComponent<CastleObject>();
    h.advanceFrames(1);
    one().SetCastleObject(&castle);
    PlayerUI& percent = Bind(PlayerUIItems::CastleHealthPercent, "");
    Settle();
    // 149 of 400 is 37.25 percent and shows as %37. The colour goes with the winner and not with
    // the share: %75 has the second colour because PlayerTwo won.
    for (const Case& c : {Case{149, 400, PlayersSide::PlayerOne, "%37", "#C5FF7BFF"},
                          Case{300, 400, PlayersSide::PlayerTwo, "%75", "#F8A8A8FF"},
                          Case{400, 400, PlayersSide::PlayerOne, "%100", "#C5FF7BFF"},
                          Case{0, 400, PlayersSide::PlayerTwo, "%0", "#F8A8A8FF"}}) {
        // The total is read from the castle in the profile and the current health from the castle
        // object, so a case has to set both before it raises the change.
        one().userProfile.castle.health = c.total;
        castle.currentHealth = c.current;
        GameplayManager::instance->winner = c.winner;
        one().CastleHealthChanged();
        EXPECT_EQ(Text(percent), c.shown);
        EXPECT_EQ(percent.node().getComponent<eng::Label>()->color, eng::Color::parse(c.colour)) << c.shown;
    }
}

TEST_F(PlayerUITest, TheCastleBarWithColourTakesItsColourAtOnceAndBouncesToTheShare) {
    eng::Node& castleNode = h.root().createChild("Castle");
    auto& castle = castleNode.addComponent<CastleObject>();
    h.advanceFrames(1);  // the castle sets itself up from its (empty) row first
    one().SetCastleObject(&castle);
    one().userProfile.castle.health = 400;
    castle.currentHealth = 400;
    PlayerUI& bar = BindFill(PlayerUIItems::CastleHealthProgressWithColor, 1);
    Settle();
    // The run started by the first binding goes from full to full and has to be over before the
    // health drops, so that the bounce measured below is the only one.
    h.advance(0.6);
    GameplayManager::instance->winner = PlayersSide::PlayerTwo;
    castle.currentHealth = 100;
    one().CastleHealthChanged();
    EXPECT_EQ(bar.node().getComponent<eng::FillSprite>()->color, eng::Color::parse("#AD2740FF"));
    EXPECT_GT(Fill(bar), 0.9f) << "ease-in-bounce hardly moves at first";
    h.advance(0.55);
    // 100 of 400 is 0.25, reached within the 0.55 s just advanced.
    EXPECT_FLOAT_EQ(Fill(bar), 0.25f);
}

TEST_F(PlayerUITest, TheLifeTimerShowsMinutesAndSecondsWithoutHoursAndTicksEverySecond) {
    struct Case {
        long long ticks;
        const char* shown;
    };
    using eng::Ticks::perHour, eng::Ticks::perMinute, eng::Ticks::perSecond;
    // The hour is dropped and not turned into minutes: 1:02:05 gives "02:05", not "62:05". A part
    // of a second is cut off, so one tick less than a second still shows "00:00".
    for (const Case& c : {Case{perHour + 2 * perMinute + 5 * perSecond, "02:05"},
                          Case{4 * perMinute + 7 * perSecond, "04:07"}, Case{59 * perSecond, "00:59"},
                          Case{0, "00:00"}, Case{perSecond - 1, "00:00"}}) {
        EXPECT_EQ(PlayerUI::MinutesAndSeconds(c.ticks), c.shown);
    }
    // On screen: a long refill period, so that more than an hour can remain.
    EnergyManager& energy = *EnergyManager::instance;
    energy.interval = 120;
    energy.currentOfflineEnergy = 0;
    h.advanceFrames(1);
    // The extra half second keeps both readings away from a change of second. After Settle about
    // 5.4 s of the minute remain, which shows 05, and one second later about 4.4 s, which shows
    // 04.
    energy.lastOfflineEnergyCheckPoint =
        energy.offlineEnergyTimer + perHour + 2 * perMinute + 5 * perSecond + perSecond / 2;
    PlayerUI& timer = Bind(PlayerUIItems::RemainedTimeToNextLife, "");
    Settle();
    EXPECT_EQ(Text(timer), "02:05");
    h.advance(1.0);
    EXPECT_EQ(Text(timer), "02:04") << "the timer refreshes itself every second";
}

TEST_F(PlayerUITest, TheLifeBarShowsEachLifeAndStopsOpeningTheStoreWhenFull) {
    struct Case {
        int energy;
        int full;
        bool tapAreaOn;
    };
    for (const Case& c : {Case{0, 0, true}, Case{2, 2, true}, Case{5, 5, false}}) {
        eng::Node& bar = canvas_->createChild("LifeBar");
        for (int i = 0; i < 5; ++i) {
            bar.createChild("Life" + std::to_string(i)).addComponent<eng::Sprite>();
        }
        auto& area = bar.addComponent<eng::TapArea>();
        Finish(bar, PlayerUIItems::LifeBar, PlayersSide::PlayerOne);
        EnergyManager::instance->currentOfflineEnergy = c.energy;
        Settle();
        int full = 0, empty = 0;
        for (int i = 0; i < 5; ++i) {
            const std::string& picture =
                bar.child(static_cast<size_t>(i)).getComponent<eng::Sprite>()->picture;
            // A picture counts only in its right place, so the two sums prove the order as well as
            // the number. With 2 lives, a full picture at index 3 is not counted as full, and the
            // empty ones come to 2 instead of 3.
            full += picture == "ic_energy_full" && i < c.energy;
            empty += picture == "ic_energy_empty" && i >= c.energy;
        }
        EXPECT_EQ(full, c.full) << c.energy;
        EXPECT_EQ(empty, 5 - c.full) << c.energy;
        EXPECT_EQ(area.isActiveAndEnabled(), c.tapAreaOn) << c.energy;
        bar.destroy();
        h.advanceFrames(1);
    }
}

// The profile starts at level 0 with 60 XP to complete it; level 1 needs 80.
struct XPCase {
    const char* what;
    // The level and XP before the match, then what the match adds or takes away.
    int level, xp, change;
    float firstTarget;  // where the bar's first stage ends
    float finalFill;
    // Levels are stored from 0 and shown from 1, so these texts are one above the stored level.
    const char* levelAtStart;
    const char* levelAtEnd;
    const char* xpAtEnd;
};

// PlayerUITest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class PlayerUIXPBarTest : public PlayerUITest, public testing::WithParamInterface<XPCase> {};

// As on the results screen: the match has changed the XP, then the screen opens with its labels before
// the bar (they must be listening when the bar raises its events).
TEST_P(PlayerUIXPBarTest, RunsInOneOrTwoStagesAndDrivesItsLabels) {
    const XPCase& c = GetParam();
    Player& p = one();
    p.SetLevel(c.level);
    p.userProfile.XP = c.xp;
    // This must be read before UpdateXP, which may change the level and with it the requirement.
    // The bar starts at the old share, 50 of 60 in the level-up case, and not at 50 of 80.
    const float oldRequired = static_cast<float>(p.userProfile.arena.requiredXP);
    p.UpdateXP(c.change);
    PlayerUI& level = Bind(PlayerUIItems::LevelWithXPProgress, "");
    PlayerUI& required = Bind(PlayerUIItems::RequiredXPWithXPProgress, "");
    PlayerUI& xp = Bind(PlayerUIItems::XPWithProgress, "");
    PlayerUI& bar = BindFill(PlayerUIItems::XPProgress);
    Settle();
    EXPECT_EQ(Text(level), c.levelAtStart) << c.what;
    const float start = static_cast<float>(c.xp) / oldRequired;
    EXPECT_NEAR(Fill(bar), start, 0.01f) << c.what;
    h.advance(0.85);  // most of the first stage (ease-in-quad: three quarters of the way)
    // Less than 40% of the first stage may remain. In the level-up case the way from 50/60 to 1 is
    // 0.167, so the bar must be within 0.067 of full.
    EXPECT_LT(std::abs(Fill(bar) - c.firstTarget), std::abs(start - c.firstTarget) * 0.4f) << c.what;
    h.advance(1.25);
    EXPECT_NEAR(Fill(bar), c.finalFill, 1e-4f) << c.what;
    EXPECT_EQ(Text(level), c.levelAtEnd) << c.what;
    EXPECT_EQ(Text(required), std::to_string(p.userProfile.arena.requiredXP)) << c.what;
    EXPECT_EQ(Text(xp), c.xpAtEnd) << c.what;
}

// Tests are named by index because the descriptions contain spaces, which gtest does not accept in
// names. In the last case 120 + 20 = 140 passes the 124 that level 3 needs and leaves 16 of 148.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerUIXPBarTest,
    testing::Values(XPCase{"a gain inside the level", 0, 10, 20, 30.0f / 60, 30.0f / 60, "1", "1", "30"},
                    // 50 + 20 of 60: level 1 with 10 of 80. The bar fills, starts again from empty.
                    XPCase{"a level-up", 0, 50, 20, 1, 10.0f / 80, "1", "2", "10"},
                    // 3 - 5 at level 1: level 0 with 58 of 60. The bar empties, starts again from full.
                    XPCase{"a level-down", 1, 3, -5, 0, 58.0f / 60, "2", "1", "58"},
                    XPCase{"level 3 to 4 is shown as 4 to 5", 3, 120, 20, 1, 16.0f / 148, "4", "5", "16"}),
    [](const testing::TestParamInfo<XPCase>& info) { return std::to_string(info.index); });

TEST_F(PlayerUITest, AcrossALevelUpTheXPLabelRunsToTheOldRequirementThenCountsUpFromZeroWithTheBar) {
    Player& p = one();
    p.userProfile.XP = 50;
    p.UpdateXP(20);
    PlayerUI& xp = Bind(PlayerUIItems::XPWithProgress, "");
    PlayerUI& level = Bind(PlayerUIItems::LevelWithXPProgress, "");
    // The bar is not read in this test, but it has to exist: its events drive the two labels. It
    // is made last so that they are already listening.
    BindFill(PlayerUIItems::XPProgress);
    Settle();
    EXPECT_LE(Number(xp), 51) << "it starts at the old XP";
    h.advance(0.95);
    EXPECT_GE(Number(xp), 57) << "ease-in-sine to 60 while the bar fills";
    EXPECT_EQ(Text(level), "1") << "the level waits for the full bar";
    h.advance(0.3);
    EXPECT_EQ(Text(level), "2");
    // The second run goes from 0 to 10, so any value above 10 would mean the label was still on
    // its way to 60.
    EXPECT_LE(Number(xp), 10) << "the bar starts again from empty, and so does the count";
    h.advance(1.0);
    EXPECT_EQ(Text(xp), "10");
}

TEST_F(PlayerUITest, AcrossALevelDownTheXPLabelRunsToZeroThenCountsFromTheLowerRequirementWithTheBar) {
    Player& p = one();
    p.SetLevel(1);
    p.userProfile.XP = 3;
    // 3 - 5 is -2, which is taken off the 60 of the level below.
    p.UpdateXP(-5);  // level 0 with 58 of 60
    PlayerUI& xp = Bind(PlayerUIItems::XPWithProgress, "");
    BindFill(PlayerUIItems::XPProgress);
    Settle();
    h.advance(0.95);
    EXPECT_LE(Number(xp), 1) << "to 0 while the bar empties";
    h.advance(0.2);
    // The second run goes down from 60 to 58, so every value in it is at least 58, while one left
    // over from the first run would be 3 or less.
    EXPECT_GE(Number(xp), 58) << "the bar starts again from full, and so does the count";
    h.advance(1.0);
    EXPECT_EQ(Text(xp), "58");
}

TEST_F(PlayerUITest, CastleFiguresShowTheCurrentNextAndLastCastle) {
    PlayerUI& title = Bind(PlayerUIItems::CastleTitle, "");
    PlayerUI& nextTitle = Bind(PlayerUIItems::NextCastleTitle, "");
    PlayerUI& level = Bind(PlayerUIItems::CurrentCastleLevel, "");
    PlayerUI& nextLevel = Bind(PlayerUIItems::NextCastleLevel, "");
    PlayerUI& health = Bind(PlayerUIItems::CastleTotalHealth, "");
    PlayerUI& nextHealth = Bind(PlayerUIItems::NextCastleTotalHealth, "");
    PlayerUI& last = Bind(PlayerUIItems::LastCastleTotalHealth, "");
    Settle();
    const Castle first = database_->orm().GetCastleByIndex(0).value();
    const Castle second = database_->orm().GetCastleByIndex(1).value();
    EXPECT_EQ(Text(level), "1");
    EXPECT_EQ(Text(nextLevel), std::to_string(second.level + 1));
    EXPECT_EQ(Text(health), std::to_string(first.health));
    EXPECT_EQ(Text(nextHealth), std::to_string(second.health));
    EXPECT_EQ(Text(last), std::to_string(database_->orm().GetLastCastle().health));
    // The titles depend on the current language, so they are only checked for being there.
    EXPECT_FALSE(Text(title).empty());
    EXPECT_FALSE(Text(nextTitle).empty());

    // The last castle: nothing comes next; the next level keeps what it showed.
    database_->exec("UPDATE Castle SET purchased = 1");
    database_->exec("UPDATE UserProfile SET currentCastleId = (SELECT id FROM Castle WHERE idx = 19)");
    // The statements above change only the database. The player holds its own copy of the castle,
    // which has to be read again before the event is raised.
    one().userProfile.castle = database_->orm().GetUserCastle();
    one().onCastleLevelChanged.raise();
    EXPECT_EQ(Text(level), std::to_string(one().userProfile.castle.level + 1));
    EXPECT_EQ(Text(nextHealth), "0");
    EXPECT_EQ(Text(nextTitle), "");
    EXPECT_EQ(Text(nextLevel), std::to_string(second.level + 1));
}

TEST_F(PlayerUITest, TheNewArmyMarkShowsWhileAnUnlockedArmyIsNotBoughtAndFollowsPurchases) {
    // The army at index 0 is left as it is, so the mark starts with no army that is unlocked but
    // not bought.
    database_->exec("UPDATE Army SET unlocked = 0, purchased = 0 WHERE idx > 0");
    eng::Node& mark = canvas_->createChild("NewArmy");
    mark.addComponent<eng::Sprite>();
    Finish(mark, PlayerUIItems::NewArmyAvailable, PlayersSide::PlayerOne);
    Settle();
    EXPECT_FALSE(mark.activeSelf()) << "every unlocked army is bought";
    // A direct write raises no event, so the mark looks at the armies again only when the purchase
    // event is raised by hand.
    database_->exec("UPDATE Army SET unlocked = 1 WHERE idx = 1");
    one().onArmyPurchased.raise();  // the hidden mark still listens
    EXPECT_TRUE(mark.activeSelf());
    database_->exec("UPDATE Army SET purchased = 1 WHERE idx = 1");
    one().onArmyPurchased.raise();
    EXPECT_FALSE(mark.activeSelf());
}

TEST_F(PlayerUITest, ADestroyedBindingLeavesThePlayersEvents) {
    // Other listeners may already be there, so the test compares with this count instead of
    // expecting 1 and 0.
    const size_t before = one().onCoinChanged.listenerCount();
    PlayerUI& ui = Bind(PlayerUIItems::coins);
    Settle();
    EXPECT_EQ(one().onCoinChanged.listenerCount(), before + 1);
    ui.node().destroy();
    h.advanceFrames(1);
    EXPECT_EQ(one().onCoinChanged.listenerCount(), before);
    one().SetCoin(7);  // nothing left to call
}

// The menu's first bindings may be what brings the language manager into being (a castle title or a name,
// 0.1 s after the menu opens): they still take their language listener back when their screen goes, so a
// change of language later in the run never calls into them.
class PlayerUILanguageListenerTest : public PlayerUITest,
                                     public testing::WithParamInterface<PlayerUIItems> {};

TEST_P(PlayerUILanguageListenerTest, ABindingThatFirstAskedForTheTextsLeavesTheLanguageEventWhenItGoes) {
    // Nothing before this point may call LanguageManager::Get(), or the manager would exist too
    // early. The check runs for each parameter, so the manager of the previous test must be gone
    // by then.
    ASSERT_EQ(LanguageManager::instance, nullptr) << "the binding must be the first to ask";
    PlayerUI& ui = Bind(GetParam(), "");
    Settle();
    ASSERT_NE(LanguageManager::instance, nullptr);
    LanguageManager& languages = *LanguageManager::instance;
    const size_t withBinding = languages.onLanguageChange.listenerCount();
    EXPECT_GE(withBinding, 1u);
    ui.node().destroy();
    h.advanceFrames(1);
    EXPECT_EQ(languages.onLanguageChange.listenerCount(), withBinding - 1);
    // The language that is not current is chosen, so that a real change happens whichever one the
    // run starts in. A listener left behind would then be called on a destroyed node.
    languages.SetCurrentLanguage(languages.GetCurrentLanguage() == Languages::English ? Languages::Persian
                                                                                      : Languages::English);
}

// The text of these bindings depends on the language. The nickname belongs here because an empty
// one is replaced by a translated word for the side.
INSTANTIATE_TEST_SUITE_P(NameAndCastleTitles, PlayerUILanguageListenerTest,
                         testing::Values(PlayerUIItems::nickname, PlayerUIItems::CastleTitle,
                                         PlayerUIItems::NextCastleTitle));

TEST_F(PlayerUITest, ACopyFromATemplateBindsOnItsOwn) {
    eng::Node templ("Template");
    templ.setActive(false);  // as dialog templates are kept
    templ.addComponent<eng::Label>().text = "0";
    auto& ui = templ.addComponent<PlayerUI>();
    // The item is set on the template before it is copied, and the copy is given nothing but its
    // active state. It shows the level only because the copy carries the field over.
    ui.dataType = PlayerUIItems::Level;
    eng::Node& copy = eng::Node::instantiate(templ, *canvas_, {});
    copy.setActive(true);
    Settle();
    // The level counts up like the coins, so just after binding the label still shows its starting
    // 0.
    EXPECT_EQ(copy.getComponent<eng::Label>()->text, "0");
    h.advance(1.6);
    EXPECT_EQ(copy.getComponent<eng::Label>()->text, "1") << "level 0 is shown as 1";
    EXPECT_EQ(ui.player, nullptr) << "the template itself never binds";
}

}  // namespace dc::test
