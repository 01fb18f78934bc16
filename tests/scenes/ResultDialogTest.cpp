// The result dialog after a match, read from the nodes that draw it over virtual time: the XP bar that
// fills to the new XP with the level and the counts, the level-up with its new arena, the new-army hint,
// both castles' health left and the line that explains a win by the larger share of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "MainGameFixture.h"
#include "battle/CastleObject.h"
#include "data/Player.h"
#include "platform/render/DrawList.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "ui/Dialog.h"
#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"

namespace dc::test {
namespace {

// Text of the label at `path` below the panel. A missing node fails the test with its path and
// yields an empty string, so the remaining checks still run; a node that is found must carry a
// Label.
std::string TextOf(eng::Node& panel, const std::string& path) {
    eng::Node* node = panel.find(path);
    EXPECT_NE(node, nullptr) << path;
    return node != nullptr ? node->getComponent<eng::Label>()->text : "";
}

// Like TextOf for a bar's fill. The -1 for a missing node lies outside the 0 to 1 of a real fill,
// so it cannot pass for an empty bar.
float FillOf(eng::Node& panel, const std::string& path) {
    eng::Node* node = panel.find(path);
    EXPECT_NE(node, nullptr) << path;
    return node != nullptr ? node->getComponent<eng::FillSprite>()->fillAmount : -1;
}

// True only if the node and its parents are active. A missing node fails the test as well as
// reading as hidden, so a mistyped path cannot satisfy an EXPECT_FALSE.
bool Shown(eng::Node& panel, const std::string& path) {
    eng::Node* node = panel.find(path);
    EXPECT_NE(node, nullptr) << path;
    return node != nullptr && node->activeInHierarchy();
}

// A normal match whose profile starts at `level` with `xp`, ended at once with `winner`.
class ResultFixture {
public:
    ResultFixture(int level, int xp, Languages language = Languages::English)
        : f(7, false, [&](TestDatabase& db) {
              // Arena ids run one ahead of the stored level: level 0 plays in arena 1, so a rise
              // to stored level 1 brings the "Arena 2" that the tests below expect.
              db.exec("UPDATE UserProfile SET level = " + std::to_string(level) +
                      ", XP = " + std::to_string(xp) + ", currentArenaId = " + std::to_string(level + 1));
          }) {
        // Set on each construction, English by default, so a Persian case does not leak its
        // language into the next one.
        LanguageManager::Get().SetCurrentLanguage(language);
        f.harness().advance(0.2);
    }

    // Ends the match and returns the dialog's panel as soon as the dialog is open.
    eng::Node& Finish(PlayersSide winner, bool resigned = false) {
        f.gameplay().BattleFinished(winner, resigned);
        // The dialog is chosen from PlayerOne's point of view: a win for PlayerTwo, by resignation
        // or not, opens the loss dialog.
        const DialogTypes type =
            winner == PlayersSide::PlayerOne ? DialogTypes::WinDialog : DialogTypes::LooseDialog;
        EXPECT_TRUE(
            f.harness().advanceUntil([&] { return f.dialogs().getActiveDialog(type) != nullptr; }, 10));
        return *f.dialogs().getActiveDialog(type)->_instantiatedGO->find("Panel");
    }

    // The castle object is not there from the first frame, so a test waits until castleObject is
    // set before calling this.
    CastleObject& Castle(PlayersSide side) { return *f.gameplay().GetPlayer(side)->userProfile.castleObject; }

    MainGameFixture f;
};

struct BarCase {
    const char* name;
    PlayersSide winner;
    int xpAfter;  // 10 XP before, +20 for a win, +5 for a loss; level 0 needs 60
};
constexpr BarCase kBarCases[] = {{"win", PlayersSide::PlayerOne, 30}, {"loss", PlayersSide::PlayerTwo, 15}};

// Samples the dialog about 0.15, 0.6 and 1.6 s after it opened: at the start, on the way and at
// rest. The win ends at 30 of 60, half the bar, and the loss at 15 of 60, a quarter.
TEST(ResultDialog, TheXPBarFillsFromTheOldXPToTheNewWhileTheXPCountsUpAndTheLevelStays) {
    for (const BarCase& c : kBarCases) {
        SCOPED_TRACE(c.name);
        ResultFixture r(0, 10);
        eng::Node& panel = r.Finish(c.winner);
        r.f.harness().advance(0.15);  // the bindings have started
        // The fill may already have begun, so 0.03 of the bar, or 1.8 of 60 XP, is allowed around
        // 10/60.
        EXPECT_NEAR(FillOf(panel, "XPProgress/Bar"), 10.0f / 60, 0.03f) << "the bar starts at the old XP";
        // The badge shows the stored level plus one, so stored level 0 reads "1".
        EXPECT_EQ(TextOf(panel, "XPProgress/LevelBadge/Level"), "1");
        EXPECT_EQ(TextOf(panel, "XPProgress/RequiredXP"), "60");
        r.f.harness().advance(0.45);
        const float midway = FillOf(panel, "XPProgress/Bar");
        const int countedSoFar = std::stoi(TextOf(panel, "XPProgress/XP"));
        // The margins keep a bar that rests at either end from passing as a moving one. For the
        // loss, the fill must lie between about 0.172 and 0.245, and the count between 11 and 14.
        EXPECT_GT(midway, 10.0f / 60 + 0.005f);
        EXPECT_LT(midway, c.xpAfter / 60.0f - 0.005f) << "still filling";
        EXPECT_GT(countedSoFar, 10);
        EXPECT_LT(countedSoFar, c.xpAfter) << "still counting";
        r.f.harness().advance(1.0);
        EXPECT_FLOAT_EQ(FillOf(panel, "XPProgress/Bar"), c.xpAfter / 60.0f);
        EXPECT_EQ(TextOf(panel, "XPProgress/XP"), std::to_string(c.xpAfter));
        EXPECT_EQ(TextOf(panel, "XPProgress/LevelBadge/Level"), "1");
        EXPECT_EQ(TextOf(panel, "XPProgress/RequiredXP"), "60");
        EXPECT_FALSE(Shown(panel, "LevelUp/Content")) << "no level was gained";
    }
}

// Follows the two stages of a level-up. 50 + 20 = 70 XP passes the 60 needed, so the bar first
// runs to full on the old level, then starts from empty towards the 10 XP left over, out of the
// next level's 80. The checks fall about 0.8, 1.2 and 2.4 s after the dialog opened.
TEST(ResultDialog, ALevelUpFillsTheBarThenShowsTheNewLevelItsArenaAndRefillsFromEmpty) {
    ResultFixture r(0, 50);
    eng::Node& panel = r.Finish(PlayersSide::PlayerOne);  // 50 + 20 of 60: level 2 (shown) with 10 of 80
    r.f.harness().advance(0.8);
    EXPECT_GT(FillOf(panel, "XPProgress/Bar"), 50.0f / 60);
    EXPECT_EQ(TextOf(panel, "XPProgress/LevelBadge/Level"), "1") << "the old level while the bar fills";
    EXPECT_FALSE(Shown(panel, "LevelUp/Content")) << "the news waits for the full bar";
    r.f.harness().advance(0.4);  // the bar was full and starts again
    EXPECT_TRUE(Shown(panel, "LevelUp/Content"));
    EXPECT_EQ(TextOf(panel, "LevelUp/Content/Level"), "Level up! Level 2");
    EXPECT_EQ(TextOf(panel, "LevelUp/Content/Arena"), "New arena: Arena 2");
    r.f.harness().advance(1.2);
    EXPECT_FLOAT_EQ(FillOf(panel, "XPProgress/Bar"), 10.0f / 80);
    EXPECT_EQ(TextOf(panel, "XPProgress/LevelBadge/Level"), "2");
    EXPECT_EQ(TextOf(panel, "XPProgress/RequiredXP"), "80");
    // The count ends on the XP within the new level, not on the 70 gathered before the 60 were
    // taken off.
    EXPECT_EQ(TextOf(panel, "XPProgress/XP"), "10");
}

// The expected text is one shaping pass over the complete sentence, with the number already in it.
TEST(ResultDialog, TheLevelUpNewsIsWrittenInPersianShapedOnce) {
    ResultFixture r(0, 50, Languages::Persian);
    eng::Node& panel = r.Finish(PlayersSide::PlayerOne);
    r.f.harness().advance(2.5);
    EXPECT_EQ(TextOf(panel, "LevelUp/Content/Level"), PersianShaper::Shape("سطح بالاتر! سطح 2"));
    EXPECT_EQ(TextOf(panel, "LevelUp/Content/Arena"), PersianShaper::Shape("میدان تازه: میدان 2"));
}

// `level` and `xp` are the stored values before the match, while the case names give the level as
// shown, which is one higher.
struct ArmyCase {
    const char* name;
    int level, xp;
    bool hint;  // level 2 (stored) unlocks the Ninjas, not bought yet; level 1 unlocks no new army
};
// Both cases gain exactly one level from the 20 XP of a win: 50 + 20 = 70 passes the 60 of stored
// level 0, and 75 + 20 = 95 passes the 80 of stored level 1.
constexpr ArmyCase kArmyCases[] = {{"to level 2 (shown): Vikings, bought", 0, 50, false},
                                   {"to level 3 (shown): Ninjas, not bought", 1, 75, true}};

TEST(ResultDialog, TheNewArmyHintShowsWhenAnUnlockedArmyIsNotBoughtYet) {
    for (const ArmyCase& c : kArmyCases) {
        SCOPED_TRACE(c.name);
        ResultFixture r(c.level, c.xp);
        eng::Node& panel = r.Finish(PlayersSide::PlayerOne);
        r.f.harness().advance(2.5);
        // Checked in both cases, so a missing hint is put down to the army and not to a level-up
        // that did not happen.
        EXPECT_TRUE(Shown(panel, "LevelUp/Content"));
        EXPECT_EQ(Shown(panel, "NewArmy"), c.hint);
    }
}

// Health and total of both castles, `one` being the player's and `two` the opponent's. An empty
// `decided` means that the line stays blank.
struct ShareCase {
    const char* name;
    Languages language;
    float oneHealth, oneTotal, twoHealth, twoTotal;
    bool resigned;
    std::string decided;  // logical order, before shaping
};
// In the first case the opponent has more health, 71 against 70, but the smaller share: 71/110 is
// 64.5 %, written as 64 because the fraction is cut off, not rounded. With 645 and 642 of 1000
// both shares would read 64, so one decimal is added to tell them apart.
const ShareCase kShareCases[] = {
    {"70 of 100 beats 71 of 110", Languages::English, 70, 100, 71, 110, false,
     "Decided by castle health left: you 70%, opponent 64%"},
    {"the same in Persian", Languages::Persian, 70, 100, 71, 110, false,
     "برنده با سلامت باقی‌مانده‌ی قلعه: تو 70٪، حریف 64٪"},
    {"shares that read the same get a decimal", Languages::English, 645, 1000, 642, 1000, false,
     "Decided by castle health left: you 64.5%, opponent 64.2%"},
    {"a fallen castle needs no explaining", Languages::English, 70, 100, 0, 110, false, ""},
    {"nor does a resignation", Languages::English, 70, 100, 71, 110, true, ""},
};

TEST(ResultDialog, AWinByTheLargerShareOfCastleHealthShowsBothShares) {
    for (const ShareCase& c : kShareCases) {
        SCOPED_TRACE(c.name);
        ResultFixture r(0, 10, c.language);
        // The castles are overwritten below, so the test first waits for the opponent's castle
        // object to exist.
        ASSERT_TRUE(r.f.harness().advanceUntil(
            [&] {
                return r.f.gameplay().GetPlayer(PlayersSide::PlayerTwo)->userProfile.castleObject != nullptr;
            },
            5));
        CastleObject& one = r.Castle(PlayersSide::PlayerOne);
        CastleObject& two = r.Castle(PlayersSide::PlayerTwo);
        // The totals are replaced along with the health, so the shares depend on the case alone
        // and not on the castles the profiles own.
        one.totalHealth = c.oneTotal;
        one.currentHealth = c.oneHealth;
        two.totalHealth = c.twoTotal;
        two.currentHealth = c.twoHealth;
        // In the resignation case PlayerOne is the one who gives up, so PlayerTwo wins and the
        // loss dialog is read.
        eng::Node& panel = r.Finish(c.resigned ? PlayersSide::PlayerTwo : PlayersSide::PlayerOne, c.resigned);
        r.f.harness().advance(0.3);
        // TextOf insists on the node, so in the cases without an explanation the line must be
        // present and blank rather than missing.
        EXPECT_EQ(TextOf(panel, "Decision"), PersianShaper::Shape(c.decided));
    }
}

// Drawn by the software renderer in both languages (saved under DC_SCREENSHOT_DIR when it is set): the
// line of the shares is among the drawn texts, on the panel.
TEST(ResultDialog, TheSharesLineIsDrawnOnTheDialogInBothLanguages) {
    for (Languages language : {Languages::English, Languages::Persian}) {
        MainGameFixture f(7, true);
        LanguageManager::Get().SetCurrentLanguage(language);
        ASSERT_TRUE(f.harness().advanceUntil(
            [&] {
                return f.gameplay().GetPlayer(PlayersSide::PlayerTwo)->userProfile.castleObject != nullptr;
            },
            5));
        // 70 % of the player's castle against 64.5 % of the opponent's, of their own castles' health.
        for (auto [side, share] :
             {std::pair{PlayersSide::PlayerOne, 0.7f}, std::pair{PlayersSide::PlayerTwo, 0.645f}}) {
            CastleObject& castle = *f.gameplay().GetPlayer(side)->userProfile.castleObject;
            castle.currentHealth = share * castle.totalHealth;
            // The health was written straight into the castle object, so the player is told of the
            // change by hand.
            f.gameplay().GetPlayer(side)->CastleHealthChanged();
        }
        f.gameplay().BattleFinished(PlayersSide::PlayerOne, false);
        f.harness().advance(3.0);
        // Collects what the persistent root and the active scene give the renderer, so a Decision
        // node that exists but is not drawn does not count.
        eng::DrawList list;
        list.collect(f.engine().scenes().persistentRoot(), &f.engine().scenes().activeScene()->root());
        bool drawn = false;
        for (const eng::CanvasLayer& layer : list.canvases()) {
            for (const eng::DrawItem& item : layer.items) {
                drawn = drawn || (item.label != nullptr && item.node->name() == "Decision" &&
                                  !item.label->text.empty());
            }
        }
        EXPECT_TRUE(drawn) << static_cast<int>(language);
        // The pictures are an extra for looking at: without the variable nothing is written and
        // the checks above stand alone. The language is part of the name, so the second round does
        // not overwrite the first.
        if (const char* dir = std::getenv("DC_SCREENSHOT_DIR")) {
            const std::string name = language == Languages::English ? "en" : "fa";
            EXPECT_TRUE(f.Screenshot(std::string(dir) + "/results-won-by-share-" + name + ".png"));
        }
    }
}

// Health is set as a fraction of each castle's own full health, so the expected 75 and 50 percent
// hold whichever castles the two sides have.
TEST(ResultDialog, EachCastlesHealthLeftShowsAsAPercentAndABarColouredByTheResult) {
    ResultFixture r(0, 10);
    ASSERT_TRUE(r.f.harness().advanceUntil(
        [&] { return r.f.gameplay().GetPlayer(PlayersSide::PlayerTwo)->userProfile.castleObject != nullptr; },
        5));
    Player& one = *r.f.gameplay().GetPlayer(PlayersSide::PlayerOne);
    Player& two = *r.f.gameplay().GetPlayer(PlayersSide::PlayerTwo);
    r.Castle(PlayersSide::PlayerOne).currentHealth =
        0.75f * static_cast<float>(one.userProfile.castle.health);
    r.Castle(PlayersSide::PlayerTwo).currentHealth = 0.5f * static_cast<float>(two.userProfile.castle.health);
    eng::Node& panel = r.Finish(PlayersSide::PlayerOne);
    r.f.harness().advance(1.0);
    // Here the percent sign stands before the number, unlike in the English line about the shares.
    EXPECT_EQ(TextOf(panel, "CastleHealth/PlayerOne/Percent"), "%75");
    EXPECT_EQ(TextOf(panel, "CastleHealth/PlayerTwo/Percent"), "%50");
    EXPECT_FLOAT_EQ(FillOf(panel, "CastleHealth/PlayerOne/Bar"), 0.75f);
    EXPECT_FLOAT_EQ(FillOf(panel, "CastleHealth/PlayerTwo/Bar"), 0.5f);
    // PlayerOne has won, so this bar carries the winner's colour and the next one the loser's.
    EXPECT_EQ(panel.find("CastleHealth/PlayerOne/Bar")->getComponent<eng::FillSprite>()->color,
              eng::Color::parse("#5D7A1AFF"));
    EXPECT_EQ(panel.find("CastleHealth/PlayerTwo/Bar")->getComponent<eng::FillSprite>()->color,
              eng::Color::parse("#AD2740FF"));
}

// The seed decides who starts, so seeds are tried from 1 to 12, each in a match of its own, until
// both sides have had the first move.
TEST(ResultDialog, TheStarterDialogBeforeItShowsTheTextOfTheSideThatMovesFirst) {
    bool seen[2] = {false, false};
    for (uint64_t seed = 1; seed <= 12 && !(seen[0] && seen[1]); ++seed) {
        MainGameFixture f(seed);
        ASSERT_TRUE(f.harness().advanceUntil(
            [&] { return f.dialogs().getActiveDialog(DialogTypes::StarterPlayer) != nullptr; }, 15));
        f.harness().advance(0.2);
        eng::Node& panel =
            *f.dialogs().getActiveDialog(DialogTypes::StarterPlayer)->_instantiatedGO->find("Panel");
        const bool humanStarts = f.gameplay().GetCurrentPlayerSide() == PlayersSide::PlayerOne;
        // Slot 0 records a match that the human starts, slot 1 one that the opponent starts.
        seen[humanStarts ? 0 : 1] = true;
        // Both texts are checked for each seed, so showing the two together fails just as showing
        // the wrong one does.
        EXPECT_EQ(Shown(panel, "PlayerOneStarts/YouStart"), humanStarts) << seed;
        EXPECT_EQ(Shown(panel, "PlayerTwoStarts/OpponentWillStart"), !humanStarts) << seed;
    }
    // Without this the test could pass after checking only one of the two texts, if all twelve
    // seeds gave the same starter.
    EXPECT_TRUE(seen[0] && seen[1]) << "both sides started in the seeds tried";
}

}  // namespace
}  // namespace dc::test
