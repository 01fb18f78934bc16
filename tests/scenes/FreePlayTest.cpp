// Free play in the real main menu and match scenes: the set-up screen's choices reach the match, two
// people on one device each get their own turns and nothing of the economy moves, the demo plays itself
// until a tap, and the results are counted apart from the main game's.
#include <gtest/gtest.h>

#include <string>

#include "MainMenuFixture.h"
#include "board/AIManager.h"
#include "board/BoardManager.h"
#include "board/Box.h"
#include "data/FreePlayStore.h"
#include "match/GameplayManager.h"
#include "match/MatchResults.h"
#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/scene/Engine.h"
#include "platform/ui/TextInput.h"
#include "scenes/FreePlayHud.h"
#include "scenes/FreePlayMenu.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"
#include "ui/ProfileStatistics.h"
#include "ui/TextWithNumbers.h"

namespace dc::test {
namespace {

constexpr const char* kScreen = "UI Root/FreePlayScreen";
constexpr const char* kProfile = "update UserProfile set totalPlayedCount = 1, nickname = 'Ava'";
// A player of level 3 (stored level 2), in the third arena.
constexpr const char* kLevelThree =
    "update UserProfile set totalPlayedCount = 1, nickname = 'Ava', level = 2, XP = 150, "
    "currentArenaId = (select id from Arena where idx = 2)";

// The economy and the main game's statistics as stored, in one text to compare.
std::string EconomyRow(TestDatabase& db) {
    return db.text(
        "select coin || ',' || XP || ',' || level || ',' || offlineEnergy || ',' || totalPlayedCount || ',' "
        "|| "
        "totalWinedCount || ',' || totalLoosedCount || ',' || totalFilledBoxes || ',' || maxScore || ',' || "
        "totalPlayedTime from UserProfile where id = 1");
}

// Opens the set-up screen from the main page's button and taps each row's "next" until it shows the
// wanted choice, then Start; returns once the match scene is up.
class FreePlayFromMenu {
public:
    explicit FreePlayFromMenu(MainMenuFixture& f) : f_(f) {}

    FreePlayMenu& Open() {
        f_.Tap("Menu/Pager/Content/MainPage/FreePlayButton");
        menu_ = f_.find(kScreen).getComponent<FreePlayMenu>();
        return *menu_;
    }
    eng::TextInput& Name(PlayersSide side) {
        return *f_.find(std::string(kScreen) + (side == PlayersSide::PlayerOne ? "/LeftName" : "/RightName") +
                        "/Field")
                    .getComponent<eng::TextInput>();
    }
    template <class Done>
    void StepUntil(const std::string& row, Done done) {
        for (int i = 0; i < 20 && !done(menu_->setup()); ++i) {
            f_.Tap(std::string(kScreen) + "/" + row + "/Next");
        }
        ASSERT_TRUE(done(menu_->setup())) << row;
    }
    bool Start() {
        f_.Tap(std::string(kScreen) + "/StartButton");
        const bool reached = f_.reaches(MainGameScene::kName, 30);
        f_.harness().advanceFrames(2);  // the scene's parts start
        return reached;
    }

private:
    MainMenuFixture& f_;
    FreePlayMenu* menu_ = nullptr;
};

bool InBoardPlay() {
    return GameplayManager::instance != nullptr &&
           GameplayManager::instance->gameState == GameState::BoardPlay;
}

// A free line of the board, by the first box that has one.
bool TouchAFreeLine() {
    BoardManager& board = *BoardManager::instance;
    for (int x = 0; x < board.boardWidth; ++x) {
        for (int y = 0; y < board.boardHeight; ++y) {
            std::optional<std::vector<LineSide>> free = board.GetFreeSidesOf(XY(x, y), false);
            if (free && !free->empty()) {
                board.GetBox(x, y)->LineClicked(free->front());  // as a tap on the line does
                return true;
            }
        }
    }
    return false;
}

struct SetupCase {
    BoardSize size;
    FreePlayOpponent opponent;
    bool rightIsExpert;  // the demo's right computer is the Expert by default
};

class FreePlaySetupReachesTheMatch : public ::testing::TestWithParam<SetupCase> {};

TEST_P(FreePlaySetupReachesTheMatch, TheChosenSizeAndOpponentPlayTheMatchAndAreRemembered) {
    const SetupCase c = GetParam();
    MainMenuFixture f(kProfile);
    FreePlayFromMenu screen(f);
    screen.Open();
    screen.StepUntil("Size", [&](const FreePlaySetup& s) { return s.size == c.size; });
    screen.StepUntil("Opponent", [&](const FreePlaySetup& s) { return s.opponent == c.opponent; });
    ASSERT_TRUE(screen.Start());

    ASSERT_NE(BoardManager::instance, nullptr);
    EXPECT_EQ(BoardManager::instance->boardWidth, c.size.width);
    EXPECT_EQ(BoardManager::instance->boardHeight, c.size.height);
    GameplayManager& gameplay = *GameplayManager::instance;
    const bool demo = c.opponent == FreePlayOpponent::Demo;
    const bool two = c.opponent == FreePlayOpponent::TwoPlayers;
    EXPECT_EQ(gameplay.ComputerPlays(PlayersSide::PlayerOne), demo);
    EXPECT_EQ(gameplay.ComputerPlays(PlayersSide::PlayerTwo), !two);
    EXPECT_EQ(gameplay.ComputerFor(PlayersSide::PlayerOne) != nullptr, demo);
    EXPECT_EQ(AIManager::instance->IsExpert(), c.rightIsExpert);
    EXPECT_FALSE(gameplay.showTutorial);
    // The choice is the player's next default.
    EXPECT_EQ(f.database().value("select width * 100 + height from freePlaySettings"),
              c.size.width * 100 + c.size.height);
    EXPECT_EQ(f.database().value("select opponent from freePlaySettings"), static_cast<int>(c.opponent));
}

INSTANTIATE_TEST_SUITE_P(SizeByOpponent, FreePlaySetupReachesTheMatch,
                         ::testing::Values(SetupCase{{3, 3}, FreePlayOpponent::Easy, false},
                                           SetupCase{{4, 3}, FreePlayOpponent::Medium, false},
                                           SetupCase{{6, 4}, FreePlayOpponent::Hard, false},
                                           SetupCase{{7, 5}, FreePlayOpponent::Expert, true},
                                           SetupCase{{9, 7}, FreePlayOpponent::TwoPlayers, false},
                                           SetupCase{{5, 5}, FreePlayOpponent::Demo, true}));

TEST(FreePlay, TwoPlayersEachDrawOnTheirOwnTurnsAndNothingOfTheEconomyMoves) {
    MainMenuFixture f(kProfile);
    const std::string economyBefore = EconomyRow(f.database());
    FreePlayFromMenu screen(f);
    screen.Open();
    screen.StepUntil("Size", [](const FreePlaySetup& s) { return s.size == BoardSize{3, 3}; });
    screen.StepUntil("Opponent",
                     [](const FreePlaySetup& s) { return s.opponent == FreePlayOpponent::TwoPlayers; });
    screen.StepUntil("Battle", [](const FreePlaySetup& s) { return !s.battle; });
    ASSERT_TRUE(screen.Start());
    ASSERT_TRUE(f.harness().advanceUntil(InBoardPlay, 40));
    GameplayManager& gameplay = *GameplayManager::instance;
    EXPECT_NE(gameplay.NameOf(PlayersSide::PlayerOne), gameplay.NameOf(PlayersSide::PlayerTwo));

    // Every line is a touch for whoever's turn it is; the turn passes exactly when no box was closed.
    int touches = 0;
    while (!BoardManager::instance->IsCompletelyFilled()) {
        ASSERT_TRUE(f.harness().advanceUntil(InBoardPlay, 5));
        const PlayersSide mover = gameplay.GetCurrentPlayerSide();
        const int lines = gameplay.stats.lines;
        const int boxes = BoardManager::instance->numberOfFilledBoxes;
        ASSERT_TRUE(TouchAFreeLine());
        ASSERT_EQ(gameplay.stats.lines, lines + 1) << "the touch of the side to move was refused";
        touches += 1;
        if (BoardManager::instance->IsCompletelyFilled())
            break;
        ASSERT_TRUE(f.harness().advanceUntil(InBoardPlay, 5));
        const bool closed = BoardManager::instance->numberOfFilledBoxes > boxes;
        EXPECT_EQ(gameplay.GetCurrentPlayerSide(), closed ? mover : OtherSide(mover));
    }
    EXPECT_EQ(touches, 24);  // 3 x 3: every line came from a touch, none from a computer or the clock
    EXPECT_EQ(gameplay.stats.forcedMoves, 0);

    ASSERT_TRUE(f.harness().advanceUntil([&] { return gameplay.gameState == GameState::ShowingResults; }, 5));
    f.harness().advance(0.5);
    eng::Node& result = f.find("HUD/FreePlayResult");
    EXPECT_TRUE(result.activeInHierarchy());
    const int one = gameplay.stats.closedBoxes[0], two = gameplay.stats.closedBoxes[1];
    ASSERT_NE(one, two);  // 3 x 3 has an odd number of boxes
    const std::string winner = gameplay.NameOf(one > two ? PlayersSide::PlayerOne : PlayersSide::PlayerTwo);
    EXPECT_EQ(result.find("Text")->getComponent<eng::Label>()->text,
              MatchResults::WithName(TextType::FreePlay_Wins, winner));
    EXPECT_EQ(EconomyRow(f.database()), economyBefore);
    EXPECT_EQ(f.database().value(
                  "select played from freePlayStats where width = 3 and height = 3 and opponent = 4"),
              1);
    EXPECT_EQ(f.database().value("select won + lost from freePlayStats"), 1);

    f.Tap("HUD/FreePlayResult/MenuButton");
    EXPECT_TRUE(f.reaches(MainMenuScene::kName, 10));
}

TEST(FreePlay, TheDemoPlaysBothSidesUntilATapReturnsToTheMenu) {
    MainMenuFixture f(kProfile);
    const std::string economyBefore = EconomyRow(f.database());
    FreePlayFromMenu screen(f);
    screen.Open();
    screen.StepUntil("Opponent", [](const FreePlaySetup& s) { return s.opponent == FreePlayOpponent::Demo; });
    ASSERT_TRUE(screen.Start());
    ASSERT_TRUE(f.harness().advanceUntil(InBoardPlay, 40));
    GameplayManager& gameplay = *GameplayManager::instance;
    // Both computers draw within their think time, long before a turn runs out.
    ASSERT_TRUE(f.harness().advanceUntil([&] { return gameplay.stats.lines >= 10; }, 60));
    EXPECT_EQ(gameplay.stats.forcedMoves, 0);
    f.Tap(eng::Vec2{640, 600});
    EXPECT_TRUE(f.reaches(MainMenuScene::kName, 10));
    EXPECT_EQ(EconomyRow(f.database()), economyBefore);
    EXPECT_EQ(f.database().value("select count(*) from freePlayStats"), 0);  // the demo counts nothing
}

// A level-3 player (arena 3) who plays free play in arena 1 with the Ninjas, and watches the demo (whose
// sides go by their strengths' names), comes back to a menu that shows the stored profile.
TEST(FreePlay, TheMenuAfterFreePlayShowsThePlayersOwnArenaArmyAndName) {
    MainMenuFixture f(
        "update UserProfile set totalPlayedCount = 1, nickname = 'Ava', level = 2, XP = 150, "
        "currentArenaId = (select id from Arena where idx = 2)");
    GameplayManager& gameplay = *GameplayManager::instance;
    const Player& before = *gameplay.GetPlayer(PlayersSide::PlayerOne);
    const int arenaId = before.userProfile.arena.id;
    const ArmyType army = before.userProfile.armyType;
    for (FreePlayOpponent opponent : {FreePlayOpponent::Easy, FreePlayOpponent::Demo}) {
        SCOPED_TRACE(static_cast<int>(opponent));
        FreePlayFromMenu screen(f);
        screen.Open();
        screen.StepUntil("Opponent", [&](const FreePlaySetup& s) { return s.opponent == opponent; });
        screen.StepUntil("LeftArena", [](const FreePlaySetup& s) { return s.arenaLevels[0] == 0; });
        screen.StepUntil("LeftArmy", [&](const FreePlaySetup& s) { return s.armies[0] != army; });
        ASSERT_TRUE(screen.Start());
        ASSERT_NE(gameplay.GetPlayer(PlayersSide::PlayerOne)->userProfile.arena.id, arenaId);
        ASSERT_TRUE(f.harness().advanceUntil(InBoardPlay, 40));
        FreePlayHud* hud = f.find("FreePlay").getComponent<FreePlayHud>();
        ASSERT_NE(hud, nullptr);
        hud->LeaveToMenu();
        ASSERT_TRUE(f.reaches(MainMenuScene::kName, 10));
        const UserProfile& shown = gameplay.GetPlayer(PlayersSide::PlayerOne)->userProfile;
        EXPECT_EQ(shown.arena.id, arenaId);
        EXPECT_EQ(shown.armyType, army);
        EXPECT_EQ(shown.nickname, "Ava");
        EXPECT_FALSE(gameplay.freePlay.has_value());
        f.SettleRequests();  // the menu's leaderboard read holds its taps until it is answered
    }
}

TEST(FreePlay, AFinishedDemoMatchShowsItsResultAndTheNextOneBegins) {
    MainMenuFixture f(kProfile);
    FreePlayFromMenu screen(f);
    screen.Open();
    screen.StepUntil("Size", [](const FreePlaySetup& s) { return s.size == BoardSize{3, 3}; });
    screen.StepUntil("Opponent", [](const FreePlaySetup& s) { return s.opponent == FreePlayOpponent::Demo; });
    screen.StepUntil("Battle", [](const FreePlaySetup& s) { return !s.battle; });
    ASSERT_TRUE(screen.Start());
    GameplayManager& gameplay = *GameplayManager::instance;
    ASSERT_TRUE(
        f.harness().advanceUntil([&] { return gameplay.gameState == GameState::ShowingResults; }, 200));
    EXPECT_EQ(gameplay.stats.lines, 24);
    f.harness().advance(1.0);
    EXPECT_TRUE(f.find("HUD/FreePlayResult").activeInHierarchy());
    // After its pause the match scene opens again for the next demo match.
    ASSERT_TRUE(f.harness().advanceUntil([&] { return InBoardPlay() && gameplay.stats.lines == 0; }, 60));
    EXPECT_EQ(gameplay.freePlay->opponent, FreePlayOpponent::Demo);
    EXPECT_EQ(f.database().value("select count(*) from freePlayStats"), 0);
}

TEST(FreePlay, TheSetUpScreenIsPlayedWithTheKeysTheBackKeyClosesItAndEnterOnStartOpensTheMatch) {
    MainMenuFixture f(kLevelThree);
    f.harness().advance(1.0);
    auto key = [&](eng::Nav step) {
        f.engine().input().navigate(step);
        f.harness().advanceFrames(1);
    };
    auto focused = [&] {  // the row and the button, "Battle/Previous"; the button alone outside a row
        eng::TapArea* area = f.engine().focus().focused();
        if (area == nullptr)
            return std::string("(none)");
        const eng::Node* row = area->node().parent();
        const bool inRow = row != nullptr && row->name() != "FreePlayScreen";
        return (inRow ? row->name() + "/" : std::string()) + area->node().name();
    };
    FreePlayFromMenu screen(f);
    FreePlayMenu& menu = screen.Open();
    f.harness().advance(0.3);
    key(eng::Nav::Down);  // shows the focus on Start
    ASSERT_EQ(focused(), "StartButton");
    // Up to the last row (battle after the board), Enter switches it; up again is the row above, and
    // left goes along the row.
    key(eng::Nav::Up);
    ASSERT_EQ(focused(), "Battle/Next");
    const bool battle = menu.setup().battle;
    key(eng::Nav::Confirm);
    EXPECT_NE(menu.setup().battle, battle);
    key(eng::Nav::Up);
    EXPECT_EQ(focused(), "RightArena/Next");
    key(eng::Nav::Left);
    ASSERT_EQ(focused(), "RightArena/Previous");
    key(eng::Nav::Confirm);
    EXPECT_EQ(menu.setup().arenaLevels[1], 2);  // wrapped round to the last arena the player has reached
    // The back key closes the screen and goes no further.
    f.engine().input().pressBackKey();
    f.harness().advanceFrames(2);
    EXPECT_FALSE(f.find(kScreen).activeSelf());
    EXPECT_FALSE(f.isOpen(DialogTypes::ExitFromApp));
    screen.Open();
    f.harness().advance(0.3);
    key(eng::Nav::Down);
    ASSERT_EQ(focused(), "StartButton");
    key(eng::Nav::Confirm);
    EXPECT_TRUE(f.reaches(MainGameScene::kName, 30));
}

TEST(FreePlay, AWinnersLineReadsLeftToRightInEnglishWhateverTheNamesScript) {
    MainMenuFixture f(kProfile);
    LanguageManager::Get().SetCurrentLanguage(Languages::English);
    EXPECT_EQ(MatchResults::WithName(TextType::FreePlay_Wins, "Ava"), "Ava wins!");
    const std::string persianName = "\u0645\u0627\u0647\u0627\u0646";
    EXPECT_EQ(MatchResults::WithName(TextType::FreePlay_Wins, persianName),
              PersianShaper::Shape(persianName) + " wins!");
    LanguageManager::Get().SetCurrentLanguage(Languages::Persian);
    EXPECT_EQ(MatchResults::WithName(TextType::FreePlay_Wins, "Ava"),
              TextWithNumbers::Compose(TextType::FreePlay_Wins, {"Ava"}));
}

TEST(FreePlay, TheMainGamesPlayButtonLeavesFreePlay) {
    MainMenuFixture f(kProfile);
    FreePlayFromMenu screen(f);
    screen.Open();
    ASSERT_TRUE(screen.Start());
    ASSERT_TRUE(GameplayManager::instance->freePlay.has_value());
    GameplayManager::instance->GoToScene(MainMenuScene::kName);
    ASSERT_TRUE(f.reaches(MainMenuScene::kName, 10));
    f.SettleRequests();
    f.Tap("Menu/Pager/Content/MainPage/PlayPulse/PlayButton");
    EXPECT_FALSE(GameplayManager::instance->freePlay.has_value());
}

// --- the two people's names ------------------------------------------------------------------------------

FreePlayMenu& OpenForTwoPlayers(FreePlayFromMenu& screen) {
    FreePlayMenu& menu = screen.Open();
    screen.StepUntil("Opponent",
                     [](const FreePlaySetup& s) { return s.opponent == FreePlayOpponent::TwoPlayers; });
    return menu;
}

TEST(FreePlay, TheNameRowsShowOnlyForTwoPlayersAndTheFirstTimeTheLeftOneIsThePlayers) {
    MainMenuFixture f(kProfile);
    FreePlayFromMenu screen(f);
    FreePlayMenu& menu = screen.Open();
    EXPECT_FALSE(f.find(std::string(kScreen) + "/LeftName").activeSelf());
    EXPECT_FALSE(f.find(std::string(kScreen) + "/DemoLeft").activeSelf());
    // The rows close up where one is hidden: the army follows the opponent's row directly.
    const float gap = f.find(std::string(kScreen) + "/LeftArmy").localPosition().y -
                      f.find(std::string(kScreen) + "/Opponent").localPosition().y;
    EXPECT_FLOAT_EQ(gap, menu.rowGap);
    screen.StepUntil("Opponent",
                     [](const FreePlaySetup& s) { return s.opponent == FreePlayOpponent::TwoPlayers; });
    EXPECT_TRUE(f.find(std::string(kScreen) + "/LeftName").activeSelf());
    EXPECT_TRUE(f.find(std::string(kScreen) + "/RightName").activeSelf());
    EXPECT_EQ(screen.Name(PlayersSide::PlayerOne).text, "Ava");
    EXPECT_EQ(screen.Name(PlayersSide::PlayerTwo).text, "");
}

TEST(FreePlay, TypedNamesNameTheTurnsAndTheResultAndAreRememberedForTheNextTime) {
    MainMenuFixture f(kProfile);
    FreePlayFromMenu screen(f);
    OpenForTwoPlayers(screen);
    const std::string persian = "\u0645\u0627\u0647\u0627\u0646";  // "Mahan"
    screen.Name(PlayersSide::PlayerOne).setText("  Sara ");
    screen.Name(PlayersSide::PlayerTwo).setText(persian);
    ASSERT_TRUE(screen.Start());
    GameplayManager& gameplay = *GameplayManager::instance;
    EXPECT_EQ(gameplay.NameOf(PlayersSide::PlayerOne), "Sara");
    EXPECT_EQ(gameplay.NameOf(PlayersSide::PlayerTwo), persian);
    ASSERT_TRUE(f.harness().advanceUntil(InBoardPlay, 40));
    f.harness().advanceFrames(2);
    EXPECT_EQ(
        f.find("HUD/TurnBanner").getComponent<eng::Label>()->text,
        MatchResults::WithName(TextType::FreePlay_TurnOf, gameplay.NameOf(gameplay.GetCurrentPlayerSide())));
    EXPECT_EQ(f.database().text("select leftName || '|' || rightName from freePlaySettings"),
              "Sara|" + persian);

    // Back in the menu the screen shows them again, and the profile's own name is untouched.
    gameplay.GoToScene(MainMenuScene::kName);
    ASSERT_TRUE(f.reaches(MainMenuScene::kName, 10));
    f.SettleRequests();
    FreePlayFromMenu again(f);
    again.Open();
    EXPECT_EQ(again.Name(PlayersSide::PlayerOne).text, "Sara");
    EXPECT_EQ(again.Name(PlayersSide::PlayerTwo).text, persian);
    EXPECT_EQ(f.database().text("select nickname from UserProfile"), "Ava");
}

TEST(FreePlay, BlankNamesFallBackToPlayerOneAndTwoInTheCurrentLanguage) {
    for (Languages language : {Languages::English, Languages::Persian}) {
        SCOPED_TRACE(static_cast<int>(language));
        MainMenuFixture f(kProfile);
        LanguageManager::Get().SetCurrentLanguage(language);
        FreePlayFromMenu screen(f);
        OpenForTwoPlayers(screen);
        screen.Name(PlayersSide::PlayerOne).setText("   ");
        screen.Name(PlayersSide::PlayerTwo).setText("");
        ASSERT_TRUE(screen.Start());
        const LanguageManager& texts = LanguageManager::Get();
        EXPECT_EQ(GameplayManager::instance->NameOf(PlayersSide::PlayerOne),
                  texts.GetLanguageText(TextType::FreePlay_FirstPlayer).text);
        EXPECT_EQ(GameplayManager::instance->NameOf(PlayersSide::PlayerTwo),
                  texts.GetLanguageText(TextType::FreePlay_SecondPlayer).text);
    }
}

// The keys reach the name fields as the other rows: up from the armies, Enter opens the field for typing,
// and a key that moves on ends the typing.
TEST(FreePlay, TheNameFieldsAreReachedAndFilledWithTheKeys) {
    MainMenuFixture f(kProfile);
    f.harness().advance(1.0);
    auto key = [&](eng::Nav step) {
        f.engine().input().navigate(step);
        f.harness().advanceFrames(1);
    };
    auto focusedRow = [&] {
        eng::TapArea* area = f.engine().focus().focused();
        const eng::Node* row = area != nullptr ? area->node().parent() : nullptr;
        return row != nullptr ? row->name() : std::string("(none)");
    };
    FreePlayFromMenu screen(f);
    OpenForTwoPlayers(screen);
    f.harness().advance(0.3);
    key(eng::Nav::Down);  // Start
    for (int i = 0; i < 10 && focusedRow() != "RightName"; ++i) {
        key(eng::Nav::Up);
    }
    ASSERT_EQ(focusedRow(), "RightName");
    eng::TextInput& right = screen.Name(PlayersSide::PlayerTwo);
    key(eng::Nav::Confirm);
    ASSERT_TRUE(right.focused());
    f.engine().input().textInput("Omid");
    f.harness().advanceFrames(1);
    EXPECT_EQ(right.text, "Omid");
    key(eng::Nav::Up);
    EXPECT_FALSE(right.focused());
    EXPECT_EQ(focusedRow(), "LeftName");
}

TEST(FreePlay, ANameShorterThanTheGamesRuleKeepsTheScreenOpenWithAHintAndTheFieldTakesTheFocus) {
    MainMenuFixture f(kProfile);
    FreePlayFromMenu screen(f);
    FreePlayMenu& menu = OpenForTwoPlayers(screen);
    eng::TextInput& right = screen.Name(PlayersSide::PlayerTwo);
    right.setText("Al");
    EXPECT_FALSE(menu.Start());
    f.harness().advanceFrames(2);
    EXPECT_TRUE(f.find(std::string(kScreen) + "/NameHint").activeSelf());
    EXPECT_TRUE(right.focused());
    EXPECT_EQ(eng::Engine::current().scenes().activeSceneName(), MainMenuScene::kName);
    EXPECT_EQ(right.characterLimit, 20);
    right.setText("Ali");  // typing again takes the hint away
    EXPECT_FALSE(f.find(std::string(kScreen) + "/NameHint").activeSelf());
    EXPECT_TRUE(screen.Start());
}

// --- resigning in pass and play ------------------------------------------------------------------------

// The pause menu's resignation, confirmed, as the players meet it: the menu stays open `behindMenu`
// seconds before the resign button is tapped. The question names `resigner`, in either language.
void ResignWithThePauseMenu(MainMenuFixture& f, PlayersSide resigner, double behindMenu) {
    GameplayManager::instance->ToggleInGamePauseMenu();
    f.harness().advance(0.6 + behindMenu);
    Dialog* menu = f.dialogs().getActiveDialog(DialogTypes::InGamePauseMenu);
    ASSERT_NE(menu, nullptr);
    f.Tap(MainMenuFixture::ScreenOf(*menu->_instantiatedGO->find("Panel/ResignButton")));
    f.harness().advance(0.8);
    Dialog* question = f.dialogs().getActiveDialog(DialogTypes::ConfirmDialog);
    ASSERT_NE(question, nullptr);
    const std::string asked =
        question->_instantiatedGO->find("Panel/TitleLabel")->getComponent<eng::Label>()->text;
    EXPECT_EQ(asked, PersianShaper::Shape(TextWithNumbers::Fill(
                         LanguageManager::Get().GetLanguageText(TextType::FreePlay_SureToResign).text,
                         {GameplayManager::instance->NameOf(resigner)})));
    f.Tap(MainMenuFixture::ScreenOf(*question->_instantiatedGO->find("Panel/ConfirmButton")));
}

struct ResignCase {
    PlayersSide resigner;
    bool battle;
    double behindMenu;  // the resigner's turn runs out behind the menu when it is longer than a turn
    Languages language = Languages::English;
};

class FreePlayResignation : public ::testing::TestWithParam<ResignCase> {};

TEST_P(FreePlayResignation, ThePlayerWhoseTurnItIsResignsAndTheOtherIsNamedTheWinner) {
    const ResignCase c = GetParam();
    MainMenuFixture f(kProfile);
    LanguageManager::Get().SetCurrentLanguage(c.language);
    FreePlayFromMenu screen(f);
    OpenForTwoPlayers(screen);
    screen.Name(PlayersSide::PlayerOne).setText("Sara");
    screen.Name(PlayersSide::PlayerTwo).setText("Omid");
    if (!c.battle) {
        screen.StepUntil("Battle", [](const FreePlaySetup& s) { return !s.battle; });
    }
    ASSERT_TRUE(screen.Start());
    GameplayManager& gameplay = *GameplayManager::instance;
    ASSERT_TRUE(f.harness().advanceUntil(InBoardPlay, 40));
    // One line passes the turn (an empty board closes no box).
    if (gameplay.GetCurrentPlayerSide() != c.resigner) {
        ASSERT_TRUE(TouchAFreeLine());
        ASSERT_TRUE(f.harness().advanceUntil(
            [&] { return InBoardPlay() && gameplay.GetCurrentPlayerSide() == c.resigner; }, 5));
    }
    ASSERT_EQ(gameplay.ResigningSide(), c.resigner);
    const int forcedBefore = gameplay.stats.forcedMoves;
    ResignWithThePauseMenu(f, c.resigner, c.behindMenu);
    EXPECT_EQ(gameplay.stats.forcedMoves > forcedBefore, c.behindMenu > 5)
        << "the turn ran out behind the menu";
    ASSERT_TRUE(f.harness().advanceUntil([&] { return gameplay.gameState == GameState::ShowingResults; }, 5));
    const PlayersSide winner = OtherSide(c.resigner);
    EXPECT_EQ(gameplay.winner, winner);
    f.harness().advance(MatchResults::kResignResultDelay + 0.5);
    EXPECT_EQ(
        f.find("HUD/FreePlayResult/Text").getComponent<eng::Label>()->text,
        MatchResults::WithName(TextType::FreePlay_Wins, winner == PlayersSide::PlayerOne ? "Sara" : "Omid"));
    // Counted from the left side's view, never as a draw (the boxes are even: none is closed).
    EXPECT_EQ(f.database().text("select played || ',' || won || ',' || lost from freePlayStats"),
              c.resigner == PlayersSide::PlayerOne ? "1,0,1" : "1,1,0");
}

INSTANTIATE_TEST_SUITE_P(SideAndBattle, FreePlayResignation,
                         ::testing::Values(ResignCase{PlayersSide::PlayerOne, true, 0},
                                           ResignCase{PlayersSide::PlayerTwo, true, 0},
                                           ResignCase{PlayersSide::PlayerTwo, false, 0},
                                           ResignCase{PlayersSide::PlayerOne, true, 6},
                                           ResignCase{PlayersSide::PlayerTwo, true, 0, Languages::Persian}));

// The way back as the players take it: a resignation against the computer, the result's Menu button, then
// the other language in the settings. The screens of the first menu and of the match are gone by then;
// none of them may still be listening for the language.
TEST(FreePlay, AfterAResignedMatchTheMenusSettingsChangeTheLanguageOfTheWholeMenu) {
    MainMenuFixture f(kProfile);
    f.harness().advance(0.2);  // the menu's bindings are made
    const size_t menuListeners = LanguageManager::Get().onLanguageChange.listenerCount();
    FreePlayFromMenu screen(f);
    screen.Open();
    ASSERT_TRUE(screen.Start());
    ASSERT_TRUE(f.harness().advanceUntil(InBoardPlay, 40));
    GameplayManager::instance->ToggleInGamePauseMenu();
    f.harness().advance(0.6);
    Dialog* pause = f.dialogs().getActiveDialog(DialogTypes::InGamePauseMenu);
    ASSERT_NE(pause, nullptr);
    f.Tap(MainMenuFixture::ScreenOf(*pause->_instantiatedGO->find("Panel/ResignButton")));
    f.harness().advance(0.8);
    Dialog* question = f.dialogs().getActiveDialog(DialogTypes::ConfirmDialog);
    ASSERT_NE(question, nullptr);
    f.Tap(MainMenuFixture::ScreenOf(*question->_instantiatedGO->find("Panel/ConfirmButton")));
    f.harness().advance(MatchResults::kResignResultDelay + 0.5);
    eng::Node& result = f.find("HUD/FreePlayResult");
    ASSERT_TRUE(result.activeInHierarchy());
    f.Tap(MainMenuFixture::ScreenOf(*result.find("MenuButton")));
    ASSERT_TRUE(f.reaches(MainMenuScene::kName, 10));
    f.SettleRequests();
    f.harness().advance(0.2);
    EXPECT_EQ(LanguageManager::Get().onLanguageChange.listenerCount(), menuListeners)
        << "the same menu listens as the first one did, and nothing that is gone";
    f.Tap("Menu/TopBar/SettingsButton");
    f.harness().advance(0.6);
    Dialog* settings = f.dialogs().getActiveDialog(DialogTypes::settingDialog);
    ASSERT_NE(settings, nullptr);
    for (const char* button : {"English", "Persian", "English"}) {
        f.Tap(MainMenuFixture::ScreenOf(
            *settings->_instantiatedGO->find(std::string("Panel/Language/") + button)));
    }
    EXPECT_EQ(LanguageManager::Get().GetCurrentLanguage(), Languages::English);
    EXPECT_EQ(f.find("Menu/TabBar/HomeTabButton/Label").getComponent<eng::Label>()->text, "Home");
    EXPECT_EQ(f.find("Menu/TopBar/Nickname").getComponent<eng::Label>()->text, "Ava");
}

// More than 10 s away from the game loses the match as a resignation: in pass and play, of the one whose
// turn it was, who held the device.
TEST(FreePlay, InPassAndPlayLeavingTheGameLosesTheMatchForThePlayerWhoseTurnItIs) {
    MainMenuFixture f(kProfile);
    FreePlayFromMenu screen(f);
    OpenForTwoPlayers(screen);
    ASSERT_TRUE(screen.Start());
    GameplayManager& gameplay = *GameplayManager::instance;
    ASSERT_TRUE(f.harness().advanceUntil(InBoardPlay, 40));
    if (gameplay.GetCurrentPlayerSide() != PlayersSide::PlayerTwo) {
        ASSERT_TRUE(TouchAFreeLine());
        ASSERT_TRUE(f.harness().advanceUntil(
            [&] { return InBoardPlay() && gameplay.GetCurrentPlayerSide() == PlayersSide::PlayerTwo; }, 5));
    }
    f.engine().input().setFocus(false);
    f.harness().advanceFrames(1);
    f.harness().setWallTicks(f.engine().wallClock().nowTicks() + 11 * 10'000'000LL);
    f.engine().input().setFocus(true);
    f.harness().advanceFrames(1);
    EXPECT_EQ(gameplay.gameState, GameState::ShowingResults);
    EXPECT_EQ(gameplay.winner, PlayersSide::PlayerOne);
}

TEST(FreePlay, AgainstTheComputerThePlayerOnTheLeftResignsWhoeverIsToMove) {
    MainMenuFixture f(kProfile);
    FreePlayFromMenu screen(f);
    screen.Open();
    ASSERT_TRUE(screen.Start());
    GameplayManager& gameplay = *GameplayManager::instance;
    ASSERT_TRUE(f.harness().advanceUntil(
        [&] { return InBoardPlay() && gameplay.GetCurrentPlayerSide() == PlayersSide::PlayerTwo; }, 60));
    EXPECT_EQ(gameplay.ResigningSide(), PlayersSide::PlayerOne);
}

// --- arenas and Persian values ---------------------------------------------------------------------------

TEST(FreePlay, OnlyTheArenasThePlayerHasReachedAreOfferedAndAStoredOneBeyondThemFallsBack) {
    MainMenuFixture f(kLevelThree);
    FreePlaySetup stored;
    stored.arenaLevels = {7, 1};
    FreePlayStore::SaveSetup(f.database().dbManager().dynamicDB(), stored);
    FreePlayFromMenu screen(f);
    FreePlayMenu& menu = screen.Open();
    EXPECT_EQ(menu.setup().arenaLevels[0], 2);  // the player's own arena
    EXPECT_EQ(menu.setup().arenaLevels[1], 1);
    for (int expected : {0, 1, 2, 0}) {  // round the three reached arenas
        f.Tap(std::string(kScreen) + "/LeftArena/Next");
        EXPECT_EQ(menu.setup().arenaLevels[0], expected);
    }
    f.Tap(std::string(kScreen) + "/LeftArena/Previous");
    EXPECT_EQ(menu.setup().arenaLevels[0], 2);
}

TEST(FreePlay, SizesAndArenasReadFromTheRightInPersianWithPersianDigitsTheWidthFirst) {
    MainMenuFixture f(kLevelThree);
    LanguageManager::Get().SetCurrentLanguage(Languages::Persian);
    FreePlayFromMenu screen(f);
    FreePlayMenu& menu = screen.Open();
    FreePlaySetup setup = menu.setup();
    setup.size = {9, 7};
    setup.arenaLevels = {1, 2};
    menu.setSetup(setup);
    auto value = [&](const char* row) {
        return f.find(std::string(kScreen) + "/" + row + "/Value").getComponent<eng::Label>()->text;
    };
    // "9 by 7" and "Arena 3" in logical order, shaped once. Drawn left to right, Persian reads them from the
    // right end: the width first, and the arena's number after its word.
    const std::string by = "\u062F\u0631";                       // "by"
    const std::string arena = "\u0645\u06CC\u062F\u0627\u0646";  // "arena"
    EXPECT_EQ(value("Size"), PersianShaper::Shape("\u06F9 " + by + " \u06F7"));
    EXPECT_EQ(value("Size").rfind("\u06F7 ", 0), 0u) << "the height at the left end";
    EXPECT_EQ(value("RightArena"), PersianShaper::Shape(arena + " \u06F3"));
    EXPECT_EQ(value("RightArena").rfind("\u06F3 ", 0), 0u) << "the number at the left end";
    // The profile's statistics line of a size and opponent, the same way.
    const FreePlayStatsRow row{{6, 4}, FreePlayOpponent::Easy, 3, 1, 2};
    const std::string easy = LanguageManager::Get().GetLanguageText(TextType::FreePlay_Easy).text;
    EXPECT_EQ(ProfileStatistics::FreePlayLine(row),
              PersianShaper::Shape("\u06F6 " + by + " \u06F4 " + easy + ": \u06F3 / \u06F1 / \u06F2"));
    LanguageManager::Get().SetCurrentLanguage(Languages::English);
    menu.setSetup(setup);
    EXPECT_EQ(value("Size"), "9 \u00D7 7");
    EXPECT_EQ(value("RightArena"), "Arena 3");
    EXPECT_EQ(ProfileStatistics::FreePlayLine(row), "6 \u00D7 4 Easy: 3 / 1 / 2");
}

}  // namespace
}  // namespace dc::test
