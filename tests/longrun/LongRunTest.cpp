// A whole evening of play in one process, by touch only: a new player's tutorial, then menu -> Play ->
// search -> match -> battle -> result -> menu, thirty matches in all, with resignations, the menu's
// dialogs opened and closed, purchases between matches and a level-up on the way. Nothing but taps and
// the back key drives the game; the test reads the screen's state and the database file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "board/BoardManager.h"
#include "board/BoardView.h"
#include "match/GameplayManager.h"
#include "match/TutorialManager.h"
#include "platform/input/Input.h"
#include "support/FlowFixture.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

namespace dc::test {
namespace {

constexpr int kMatches = 30;
constexpr const char* kPlay = "Menu/Pager/Content/MainPage/PlayPulse/PlayButton";

// What the player does in one match.
struct Plan {
    bool resign = false;  // gives up through the pause menu after a few lines
    int linesBeforeResigning = 2;
};

class Evening {
public:
    // A named new player with savings for the shops; the first start is the tutorial.
    Evening() : f_("UPDATE UserProfile SET nickname = 'Arash', coin = 900", 5) {}

    FlowFixture& f() { return f_; }
    eng::Node& root() { return f_.root(); }
    std::int64_t Stored(const std::string& column) {
        return f_.database().value("SELECT " + column + " FROM UserProfile");
    }

    void Tap(eng::Vec2 at) {
        f_.engine().input().pointerDown(1, at);
        f_.harness().advanceFrames(1);
        f_.engine().input().pointerUp(1, at);
        f_.harness().advanceFrames(1);
    }
    void Tap(const eng::Node& node) {
        const eng::Vec3 p = node.worldPosition();
        Tap(eng::Vec2{p.x, p.y});
    }
    eng::Node& Find(const std::string& path) {
        eng::Node* node = root().find(path);
        if (node == nullptr)
            throw std::runtime_error("no node " + path + " in " + f_.sceneName());
        return *node;
    }
    void Tap(const std::string& path) { Tap(Find(path)); }
    void BackKey() {
        f_.engine().input().pressBackKey();
        f_.harness().advanceFrames(1);
    }
    Dialog* Open(DialogTypes type) { return f_.openDialog(type); }
    // Taps a button of an open dialog once its opening animation is over.
    void TapInDialog(DialogTypes type, const std::string& path) {
        Dialog* dialog = Open(type);
        if (dialog == nullptr || dialog->_instantiatedGO == nullptr)
            throw std::runtime_error("dialog " + std::to_string(static_cast<int>(type)) + " is not open");
        f_.harness().advance(0.6);
        eng::Node* button = dialog->_instantiatedGO->find(path);
        if (button == nullptr)
            throw std::runtime_error("the dialog has no " + path);
        Tap(*button);
    }
    // The kinds of the dialogs on screen, for a failure's message.
    std::string OpenDialogs() {
        std::string kinds = " (open dialogs:";
        for (Dialog* d : DialogManager::instance->getActiveDialogs())
            kinds += " " + std::to_string(static_cast<int>(d->Type));
        return kinds + ")";
    }
    Dialog* ResultDialog() {
        Dialog* won = Open(DialogTypes::WinDialog);
        return won != nullptr ? won : Open(DialogTypes::LooseDialog);
    }

    // The menu's dialogs, each opened by its button and closed with the back key.
    void VisitMenuDialog(const std::string& button, DialogTypes type) {
        Tap(button);
        f_.harness().advance(0.6);
        ASSERT_NE(Open(type), nullptr) << button << OpenDialogs();
        BackKey();
        f_.harness().advance(0.6);
        ASSERT_EQ(Open(type), nullptr) << button << " closes with the back key";
    }

    // The menu settled: the store's video loaded and the daily reward, when it greets, claimed.
    void SettleInMenu() {
        ASSERT_TRUE(f_.reaches("mainMenu", 30));
        f_.harness().advance(3.0);
        if (Open(DialogTypes::dailyReward) != nullptr) {
            TapInDialog(DialogTypes::dailyReward, "Panel/ClaimButton");
            f_.harness().advance(3.0);
            Tap(eng::Vec2{60, 360});  // the opened chest closes with a tap beside it
            f_.harness().advance(0.6);
            ++rewardsClaimed;
        }
        ASSERT_TRUE(DialogManager::instance->getActiveDialogs().empty()) << OpenDialogs();
    }

    // Play until the search opens; a player without lives buys one in the energy store first.
    void FromMenuToMatch() {
        Tap(kPlay);
        f_.harness().advanceFrames(2);
        if (Open(DialogTypes::HealthStore) != nullptr) {
            const std::int64_t coins = Stored("coin");
            TapInDialog(DialogTypes::HealthStore, "Panel/Item0");  // one life for coins
            f_.harness().advance(0.6);
            ASSERT_LT(Stored("coin"), coins) << "the life was paid for";
            ++livesBought;
            if (Open(DialogTypes::HealthStore) != nullptr)
                BackKey();
            f_.harness().advance(0.6);
            Tap(kPlay);
            f_.harness().advanceFrames(2);
        }
        ASSERT_TRUE(f_.reaches("onlineSearch", 10)) << "Play leads to the opponent search";
        ASSERT_TRUE(f_.reaches("mainGame", 30)) << "the search opens the match";
    }

    // The tutorial's explanations and scripted lines, as TutorialManager asks for them.
    void FollowTheTutorialStep(TutorialManager& t, GameplayManager& g) {
        if (!t.IsStaticToturialStarted()) {
            if (t.getClick)
                Tap(eng::Vec2{640, 200});  // away from the board and the buttons
            f_.harness().advance(0.25);
            return;
        }
        if (t.IsUserTurn() && t.getClick && g.gameState == GameState::BoardPlay &&
            g.GetCurrentPlayerSide() == PlayersSide::PlayerOne) {
            const StaticBoardFilling& s = t.staticBoardFillings[static_cast<size_t>(t.currentStaticStep)];
            Tap(BoardView::instance->ScreenPointOf(s.coord, s.lineSide));
        }
        f_.harness().advance(0.1);
    }

    bool FirstFreeLine(XY& xy, LineSide& side) {
        BoardManager& board = *BoardManager::instance;
        for (int x = 0; x < board.boardWidth; ++x) {
            for (int y = 0; y < board.boardHeight; ++y) {
                auto free = board.GetFreeSidesOf(XY(x, y), false);
                if (free && !free->empty()) {
                    xy = XY(x, y);
                    side = free->front();
                    return true;
                }
            }
        }
        return false;
    }

    void Resign() {
        Tap("HUD/PauseButton");
        f_.harness().advance(0.6);
        ASSERT_NE(Open(DialogTypes::InGamePauseMenu), nullptr) << "the pause button opens the menu";
        TapInDialog(DialogTypes::InGamePauseMenu, "Panel/ResignButton");
        f_.harness().advance(0.6);
        ASSERT_NE(Open(DialogTypes::ConfirmDialog), nullptr) << "a resignation is asked again";
        TapInDialog(DialogTypes::ConfirmDialog, "Panel/ConfirmButton");
        ++resignations;
    }

    // Plays the match on screen by touch until its result dialog is confirmed.
    void PlayMatch(const Plan& plan) {
        ASSERT_TRUE(f_.harness().advanceUntil([] { return GameplayManager::instance != nullptr; }, 2));
        GameplayManager& g = *GameplayManager::instance;
        int myLines = 0;
        bool resigned = false;
        const double giveUp = f_.engine().clock().time() + 600;
        while (ResultDialog() == nullptr) {
            ASSERT_LT(f_.engine().clock().time(), giveUp) << "the match never reached its result";
            TutorialManager* t = TutorialManager::instance;
            if (g.showTutorial && t != nullptr && !t->IsDynamicToturialStarted()) {
                FollowTheTutorialStep(*t, g);
                continue;
            }
            const bool myTurn = g.gameState == GameState::BoardPlay &&
                                g.GetCurrentPlayerSide() == PlayersSide::PlayerOne &&
                                DialogManager::instance->getActiveDialogs().empty();
            if (!myTurn) {
                f_.harness().advanceFrames(3);
                continue;
            }
            if (plan.resign && !resigned && myLines >= plan.linesBeforeResigning) {
                Resign();
                resigned = true;
                continue;
            }
            XY xy;
            LineSide side;
            ASSERT_TRUE(FirstFreeLine(xy, side)) << "the human's turn on a full board";
            const int before = g.stats.lines;
            Tap(BoardView::instance->ScreenPointOf(xy, side));
            ASSERT_EQ(g.stats.lines, before + 1) << "the tapped line is played";
            ++myLines;
        }
        ASSERT_EQ(resigned, plan.resign);
        f_.harness().advance(1.0);
        Dialog* result = ResultDialog();
        ASSERT_NE(result, nullptr);
        Tap(*result->_instantiatedGO->find("Panel/ConfirmButton"));
        ++played;
    }

    int played = 0;
    int resignations = 0;
    int livesBought = 0;
    int rewardsClaimed = 0;

private:
    FlowFixture f_;
};

TEST(LongRun, ThirtyMatchesFromTheTutorialOnPlayedByTouchHoldTogether) {
    Evening e;
    e.f().open("splashScreen");
    ASSERT_TRUE(e.f().reaches("mainGame", 20)) << "a new player starts with the tutorial";
    ASSERT_NO_FATAL_FAILURE(e.PlayMatch({}));
    ASSERT_EQ(e.Stored("totalPlayedCount"), 1);
    const std::int64_t startLevel = e.Stored("level");
    bool upgraded = false;

    for (int match = 2; match <= kMatches; ++match) {
        SCOPED_TRACE("match " + std::to_string(match));
        ASSERT_NO_FATAL_FAILURE(e.SettleInMenu());
        switch (match % 5) {
            case 0:
                ASSERT_NO_FATAL_FAILURE(
                    e.VisitMenuDialog("Menu/TopBar/SettingsButton", DialogTypes::settingDialog));
                break;
            case 1:
                ASSERT_NO_FATAL_FAILURE(e.VisitMenuDialog("Menu/TopBar/ProfileButton", DialogTypes::Profile));
                break;
            case 2:
                ASSERT_NO_FATAL_FAILURE(
                    e.VisitMenuDialog("Menu/Pager/Content/MainPage/StoreButton", DialogTypes::CoinStore));
                break;
            default:
                break;
        }
        if (match == 4) {
            // The castle page's upgrade, bought with the savings, then back to the main page.
            const std::int64_t coins = e.Stored("coin");
            e.Tap("Menu/TabBar/CastleTabButton");
            e.f().harness().advance(1.0);
            e.Tap("Menu/Pager/Content/CastlePage/UpgradeButton");
            e.f().harness().advance(0.6);
            ASSERT_LT(e.Stored("coin"), coins) << "the upgrade was paid for";
            upgraded = true;
            e.Tap("Menu/TabBar/HomeTabButton");
            e.f().harness().advance(1.0);
        }
        ASSERT_NO_FATAL_FAILURE(e.FromMenuToMatch());
        // Every third match is played out to its battle; the others are given up.
        ASSERT_NO_FATAL_FAILURE(e.PlayMatch({.resign = match % 3 != 0}));
        ASSERT_EQ(e.Stored("totalPlayedCount"), match) << "each result is stored once";
    }

    ASSERT_TRUE(e.f().reaches("mainMenu", 30)) << "the evening ends in the menu";
    EXPECT_EQ(e.played, kMatches);
    EXPECT_GE(e.resignations, 15);
    EXPECT_TRUE(upgraded);
    EXPECT_GE(e.livesBought, 1) << "losses use up the lives, and the energy store sells more";
    EXPECT_GT(e.Stored("level"), startLevel) << "thirty matches bring a level-up";
    EXPECT_EQ(e.Stored("totalWinedCount") + e.Stored("totalLoosedCount"), kMatches);
    EXPECT_EQ(GameplayManager::instance->finishedMatches, kMatches) << "the run counts every match";
}

}  // namespace
}  // namespace dc::test
