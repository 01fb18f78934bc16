// The match scene played as a person plays it: touch events on the line nodes, the computer's answers,
// the battle and the result dialog, and the next match after it.
#include <gtest/gtest.h>

#include "MainGameFixture.h"
#include "board/Line.h"
#include "board/LineView.h"
#include "board/TouchManager.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "ui/Dialog.h"
#include "ui/HudManager.h"
#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"

namespace dc::test {

// Each pass of the loop plays one human line; the computer's answers happen inside the next wait,
// which runs the engine until the human may move again. The loop ends when the match is finished
// or when no human turn comes.
TEST(MainGameScene, AWholeMatchPlayedByTouchEndsInTheResultDialogAndTheNextMatchStarts) {
    MainGameFixture f(3);
    int humanLines = 0;
    while (!f.director().finished()) {
        // With a full board no further human turn comes, so the wait runs out after 60 seconds and
        // the rest is left to the longer wait below the loop.
        if (!f.WaitForHumanTurn(60)) {
            break;
        }
        XY xy;
        LineSide side;
        ASSERT_TRUE(f.FirstFreeLine(xy, side));
        // The count is taken right before the tap and compared right after it, before the engine
        // is run on to the next human turn. The difference of one is therefore the human's own
        // line.
        const int before = f.gameplay().stats.lines;
        const eng::Vec2 at = f.view().ScreenPointOf(xy, side);
        f.Tap(at);
        ASSERT_EQ(f.gameplay().stats.lines, before + 1)
            << "a tap on a free line plays it: box " << xy.x << "," << xy.y << " side "
            << static_cast<int>(side) << " at " << at.x << "," << at.y;
        EXPECT_TRUE(f.board().GetBox(xy)->IsSideFilledPhysically(side));
        ++humanLines;
    }
    ASSERT_TRUE(f.harness().advanceUntil([&] { return f.director().finished(); }, 120));
    // Guards against a loop that broke off early: a match that ended without taps would otherwise
    // still reach the dialog checks.
    EXPECT_GT(humanLines, 5);
    // The test does not fix who wins, so the dialog to expect is picked from the director's
    // winner.
    const DialogTypes result =
        f.director().winner() == PlayersSide::PlayerOne ? DialogTypes::WinDialog : DialogTypes::LooseDialog;
    f.harness().advance(1.0);
    Dialog* dialog = f.dialogs().getActiveDialog(result);
    ASSERT_NE(dialog, nullptr);
    f.Tap(MainGameFixture::ScreenOf(*dialog->_instantiatedGO->find("Panel/ConfirmButton")));
    f.harness().advanceFrames(2);
    EXPECT_EQ(f.gameplay().gameState, GameState::BeforeGameStart) << "the next match opens";
    EXPECT_EQ(f.gameplay().stats.lines, 0);
}

TEST(MainGameScene, TheHudShowsBothPlayersNamesAndFlagsAndTheResultDialogTheRewards) {
    MainGameFixture f(3);
    // The language is set before the frames run because the expected text "You" is the English
    // one.
    LanguageManager::Get().SetCurrentLanguage(Languages::English);
    f.harness().advance(0.2);
    eng::Node& root = f.engine().scenes().activeScene()->root();
    Player& bot = *f.gameplay().GetPlayer(PlayersSide::PlayerTwo);
    EXPECT_EQ(root.find("HUD/PlayerOneHud/Name")->getComponent<eng::Label>()->text, "You")
        << "the profile has no nickname yet";
    // The label holds the shaped form of the nickname, so the expected string goes through the
    // same shaper; comparing with the raw nickname could fail for Persian names.
    EXPECT_EQ(root.find("HUD/PlayerTwoHud/Name")->getComponent<eng::Label>()->text,
              PersianShaper::Shape(bot.userProfile.nickname));
    EXPECT_EQ(root.find("HUD/PlayerTwoHud/Flag/Picture")->getComponent<eng::Sprite>()->picture,
              bot.userProfile.flag.flagPattern);

    // Reports the battle's end straight to the controller, without playing the board. The
    // computer's side is named the winner, hence the wait for the lose dialog.
    f.gameplay().BattleFinished(PlayersSide::PlayerTwo, false);
    ASSERT_TRUE(f.harness().advanceUntil(
        [&] { return f.dialogs().getActiveDialog(DialogTypes::LooseDialog) != nullptr; }, 10));
    f.harness().advance(0.3);
    eng::Node& rewards =
        *f.dialogs().getActiveDialog(DialogTypes::LooseDialog)->_instantiatedGO->find("Panel/Rewards");
    // The expected numbers are asked from the controller, so this checks that dialog and
    // controller agree and does not depend on particular reward amounts.
    EXPECT_EQ(rewards.find("CoinText")->getComponent<eng::Label>()->text,
              "+" + std::to_string(f.gameplay().GetGainedCoin()));
    EXPECT_EQ(rewards.find("XPText")->getComponent<eng::Label>()->text,
              "+" + std::to_string(f.gameplay().GetGainedXP()));
}

TEST(MainGameScene, TheAttackBarFollowsTheSidesAttack) {
    MainGameFixture f(5);
    f.harness().advance(0.2);
    eng::Node& bar = *f.engine().scenes().activeScene()->root().find("HUD/AttackProgress");
    bar.setActive(true);  // as the opening shows it
    f.harness().advance(0.2);
    auto* fill = bar.find("Fill")->getComponent<eng::FillSprite>();
    // Before either side has any attack the bar stands in the middle.
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
    f.gameplay().GetPlayer(PlayersSide::PlayerOne)->UpdateAttack(30);
    f.gameplay().GetPlayer(PlayersSide::PlayerTwo)->UpdateAttack(10);
    f.harness().advance(1.0);
    // The fill is player one's share of both attacks: 30 / (30 + 10) = 0.75. It is read a second
    // after the change, so the bar must have settled by then.
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.75f);
}

TEST(MainGameScene, TheBoardShowsEveryLineAndPinOnce) {
    MainGameFixture f(5);
    f.harness().advanceFrames(2);
    const int W = f.board().boardWidth, H = f.board().boardHeight;
    // Neighbouring boxes share a line, so lines are counted by rows and columns of the grid, not
    // four to a box. A board 2 wide and 3 high has 2 * 4 = 8 horizontal and 3 * 3 = 9 vertical
    // lines, 17 together, where four to a box would give 24. Its pins are the grid's corners, 3 *
    // 4 = 12.
    EXPECT_EQ(static_cast<int>(f.view().lineViews().size()), W * (H + 1) + H * (W + 1));
    EXPECT_EQ(static_cast<int>(f.view().pins().size()), (W + 1) * (H + 1));
}

TEST(MainGameScene, DraggingFromLineToLinePlaysTheLastAndDraggingOffTheBoardPlaysNothing) {
    MainGameFixture f(9);
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    const eng::Vec2 a = f.view().ScreenPointOf(XY(0, 0), LineSide::Top);
    const eng::Vec2 b = f.view().ScreenPointOf(XY(2, 0), LineSide::Top);
    f.Drag(a, b, 6);
    // The finger went down on this line but was lifted on another, so touching a line is not
    // enough to play it.
    EXPECT_FALSE(f.board().GetBox(XY(0, 0))->IsSideFilledPhysically(LineSide::Top));
    EXPECT_TRUE(f.board().GetBox(XY(2, 0))->IsSideFilledPhysically(LineSide::Top));

    // The first drag played a line, so the computer has to answer before the human can try the
    // second drag.
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    const int before = f.gameplay().stats.lines;
    const eng::Vec2 c = f.view().ScreenPointOf(XY(3, 3), LineSide::Bottom);
    // Keeps the x of the starting line and moves straight down, so that the finger leaves the
    // board by its lower edge.
    f.Drag(c, {c.x, 715}, 6);
    EXPECT_EQ(f.gameplay().stats.lines, before) << "the area below the board cancels the hover";
}

TEST(MainGameScene, TheHoverMarkerFollowsTheFingerOnlyOnTheHumansTurn) {
    MainGameFixture f(13);
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    const eng::Vec2 a = f.view().ScreenPointOf(XY(1, 1), LineSide::Left);
    // The pointer is pressed directly instead of with a tap, because the marker has to be looked
    // at while the finger is still down.
    f.engine().input().pointerDown(1, a);
    f.harness().advanceFrames(2);
    ASSERT_NE(f.view().hoverMarker(), nullptr);
    EXPECT_TRUE(f.view().hoverMarker()->activeSelf());
    // Lifting on the line plays it and passes the turn. The 0.6 seconds after it must stay shorter
    // than the computer's thinking time, which the turn check below confirms.
    f.engine().input().pointerUp(1, a);
    f.harness().advance(0.6);
    EXPECT_FALSE(f.view().hoverMarker()->activeSelf());
    // Now the computer moves: a finger on the board shows no marker.
    ASSERT_EQ(f.gameplay().GetCurrentPlayerSide(), PlayersSide::PlayerTwo);
    f.engine().input().pointerDown(1, f.view().ScreenPointOf(XY(4, 2), LineSide::Top));
    f.harness().advanceFrames(2);
    EXPECT_FALSE(f.view().hoverMarker()->activeSelf());
}

TEST(MainGameScene, TheTurnLimitForcesALineAndTheTimeBarRunsDown) {
    MainGameFixture f(17);
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    HudManager& hud = *HudManager::instance;
    f.harness().advance(2.5);
    ASSERT_NE(hud.playersTimeLimitSprite[0], nullptr);
    EXPECT_TRUE(hud.playersTimeLimitSprite[0]->node().activeSelf());
    // Half the bar left after 2.5 seconds fits a turn of about 5 seconds running down evenly; the
    // tolerance of 0.06 is then about 0.3 seconds.
    EXPECT_NEAR(hud.playersTimeLimitSprite[0]->fillAmount, 0.5f, 0.06f);
    const int forced = f.gameplay().stats.forcedMoves;
    // Waits up to 3 seconds more, 5.5 in total since the turn began, which passes the end of the
    // turn. Nothing is touched meanwhile, so the new line can only be a forced one.
    ASSERT_TRUE(f.harness().advanceUntil([&] { return f.gameplay().stats.forcedMoves > forced; }, 3.0));
}

TEST(MainGameScene, EscapeOpensThePauseMenuAndResignConfirmedLosesTheMatch) {
    MainGameFixture f(19);
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    f.engine().input().pressBackKey();
    // The half second after each key press lets the menu finish opening or closing before the next
    // look or press.
    f.harness().advance(0.5);
    Dialog* menu = f.dialogs().getActiveDialog(DialogTypes::InGamePauseMenu);
    ASSERT_NE(menu, nullptr);
    f.engine().input().pressBackKey();
    f.harness().advance(0.5);
    EXPECT_EQ(f.dialogs().getActiveDialog(DialogTypes::InGamePauseMenu), nullptr) << "Escape closes it again";
    f.engine().input().pressBackKey();
    f.harness().advance(0.5);
    menu = f.dialogs().getActiveDialog(DialogTypes::InGamePauseMenu);
    ASSERT_NE(menu, nullptr);
    f.Tap(MainGameFixture::ScreenOf(*menu->_instantiatedGO->find("Panel/ResignButton")));
    f.harness().advance(0.5);
    Dialog* confirm = f.dialogs().getActiveDialog(DialogTypes::ConfirmDialog);
    ASSERT_NE(confirm, nullptr);
    // Resigning takes two taps: the menu's button opens a confirmation, and the match is lost once
    // that is confirmed.
    f.Tap(MainGameFixture::ScreenOf(*confirm->_instantiatedGO->find("Panel/ConfirmButton")));
    ASSERT_TRUE(f.harness().advanceUntil([&] { return f.director().finished(); }, 5));
    EXPECT_EQ(f.director().winner(), PlayersSide::PlayerTwo);
    // A resignation shows the lose dialog after 3 s.
    f.harness().advance(2.5);
    EXPECT_EQ(f.dialogs().getActiveDialog(DialogTypes::LooseDialog), nullptr);
    // Brings the time since the end to 2.5 + 0.6 = 3.1 seconds, so the two checks enclose the 3
    // second delay from both sides.
    f.harness().advance(0.6);
    EXPECT_NE(f.dialogs().getActiveDialog(DialogTypes::LooseDialog), nullptr);
}

}  // namespace dc::test

namespace dc::test {

TEST(MainGameScene, AClickQuickerThanAFramePlaysTheLineUnderIt) {
    MainGameFixture f(21);
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    const eng::Vec2 at = f.view().ScreenPointOf(XY(1, 2), LineSide::Left);
    // Press and release both arrive before the next frame is run. Input that looked just at
    // whether the finger is down during a frame would miss this click.
    f.engine().input().pointerDown(1, at);
    f.engine().input().pointerUp(1, at);
    f.harness().advanceFrames(1);
    EXPECT_TRUE(f.board().GetBox(XY(1, 2))->IsSideFilledPhysically(LineSide::Left));
}

}  // namespace dc::test

namespace dc::test {

TEST(MainGameScene, ThePauseMenusMusicSwitchSilencesTheMusicAndKeepsTheChoice) {
    MainGameFixture f(43);
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    f.engine().input().pressBackKey();
    f.harness().advance(0.6);
    Dialog* menu = f.dialogs().getActiveDialog(DialogTypes::InGamePauseMenu);
    ASSERT_NE(menu, nullptr);
    eng::Node* musicSwitch = menu->_instantiatedGO->find("Panel/Music/Switch");
    ASSERT_NE(musicSwitch, nullptr);
    f.Tap(MainGameFixture::ScreenOf(*musicSwitch));
    f.harness().advance(0.5);
    float db = 0;
    ASSERT_TRUE(f.engine().mixer().getFloat("MusicVolume", db));
    // The mixer's volume is in decibels, where silence is a large negative number and not 0.
    EXPECT_LE(db, -79.0f);
    // Looks at the profile through the database, so the choice must have been stored and not
    // merely applied to the mixer.
    EXPECT_FALSE(f.database().orm().GetProfile(true)->musicVolume);
}

}  // namespace dc::test

namespace dc::test {

TEST(MainGameScene,
     ALostNetworkShowsTheConnectionDialogARetryThatWorksHidesItAndTenSecondsWithoutLoseTheMatch) {
    MainGameFixture f(47);
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    // The fixture's reachability override reads this flag whenever it is asked, so changing it
    // takes effect in the running match.
    f.networkUp = false;
    f.harness().advance(1.0);
    Dialog* loss = f.dialogs().getActiveDialog(DialogTypes::ConnectionLoss);
    ASSERT_NE(loss, nullptr) << "state " << static_cast<int>(f.gameplay().gameState) << " connection "
                             << static_cast<int>(f.gameplay().connectionState) << " invoking "
                             << f.gameplay().isInvoking("CheckConnection");
    eng::Node* retry = loss->_instantiatedGO->find("Panel/ConfirmButton");
    // This first retry is made with the network still down. The button's node is used again for
    // the second tap, which relies on the same dialog staying open in between.
    f.Tap(MainGameFixture::ScreenOf(*retry));
    f.harness().advance(0.5);
    EXPECT_NE(f.dialogs().getActiveDialog(DialogTypes::ConnectionLoss), nullptr) << "no network: it stays";
    f.networkUp = true;
    f.Tap(MainGameFixture::ScreenOf(*retry));
    f.harness().advance(0.5);
    EXPECT_EQ(f.dialogs().getActiveDialog(DialogTypes::ConnectionLoss), nullptr);
    EXPECT_FALSE(f.director().finished());

    // The wait also requires that no dialog is open, so it confirms that play really resumed
    // before the network is cut again.
    ASSERT_TRUE(f.WaitForHumanTurn(20));
    f.networkUp = false;
    // No retry is tapped this time. The 12 seconds cover the ten allowed without a network plus
    // some time for the loss to be noticed.
    ASSERT_TRUE(f.harness().advanceUntil([&] { return f.director().finished(); }, 12));
    EXPECT_EQ(f.director().winner(), PlayersSide::PlayerTwo);
    EXPECT_TRUE(f.harness().advanceUntil(
        [&] { return f.dialogs().getActiveDialog(DialogTypes::LooseDialog) != nullptr; }, 5));
}

}  // namespace dc::test

namespace dc::test {

// The match controller lives for the whole run, the match scene for one match: whatever the scene lent
// the controller goes with it, so the controller's calls after the scene (the next opponent search's
// themes, a late result) reach nothing of it.
TEST(MainGameScene, WhenTheSceneGoesTheControllerKeepsNothingOfIt) {
    MainGameFixture f(53);
    // This reference is used after the scene is gone, which is valid because the controller
    // outlives it; the address check below confirms that it is still the same object.
    GameplayManager& g = f.gameplay();
    ASSERT_EQ(g.sceneParts.get(), &f.director()) << "the scene lends its parts while it plays";
    ASSERT_FALSE(g.onBattleFinished.empty());
    // Loading an empty scene replaces the match scene without putting other scene parts in its
    // place.
    f.harness().loadScene("elsewhere", [](eng::Scene&) {});
    f.harness().advanceFrames(2);
    ASSERT_EQ(GameplayManager::instance, &g) << "the controller survives the scene";
    EXPECT_EQ(g.sceneParts.get(), nullptr);
    EXPECT_TRUE(g.onBattleFinished.empty());
    // What the next search and match do before their own scene lends its parts.
    g.InitializePlayers();
    g.UpdateThemes();
    // The state is set by hand so that the result arrives as if a battle were still running, now
    // with no scene behind it.
    g.gameState = GameState::InBattle;
    g.BattleFinished(PlayersSide::PlayerTwo, false);
    f.harness().advance(1);
    // Reaching this state shows that the controller handled the result to its end without the
    // scene's parts.
    EXPECT_EQ(g.gameState, GameState::ShowingResults);
}

}  // namespace dc::test
