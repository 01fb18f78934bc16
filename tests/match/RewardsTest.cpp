// The results of a finished match on a real working database: the coin tables and their rounding,
// XP and the leaderboard score, the one profile write, the energy a loss costs, the result dialog and
// the way back to the main menu per edition, coins from outside a match and the nickname change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/AIManager.h"
#include "board/BoardManager.h"
#include "economy/EnergyManager.h"
#include "match/BotManager.h"
#include "match/GameplayManager.h"
#include "platform/scene/Node.h"
#include "scenes/SoundSetup.h"
#include "shell/musicManager.h"
#include "support/MatchScene.h"
#include "support/StatementTrace.h"
#include "support/TestDatabase.h"

namespace {

constexpr PlayersSide kOne = PlayersSide::PlayerOne;
constexpr PlayersSide kTwo = PlayersSide::PlayerTwo;
using Fields = std::vector<std::pair<std::string, std::string>>;

// One call of the account server client's profile update.
struct ServerCall {
    Fields fields;
    // Kept so that a test can play the server and answer the request later, with success or with
    // failure.
    SuccessDelegate success;
    FailDelegate fail;
    bool progressDialog;
};

// Turns the requests into standard pairs, in the same order, so that they can be compared with a
// literal list.
Fields pairs(const std::vector<RequestFieldAndValue>& requests) {
    Fields out;
    for (const RequestFieldAndValue& r : requests) {
        out.emplace_back(r.field, r.value);
    }
    return out;
}

// Counts statements, not occurrences: one that contains the part twice adds 1. The search is case
// sensitive, so the part must be spelled as in the traced SQL.
int countContaining(const std::vector<std::string>& statements, const std::string& part) {
    int n = 0;
    for (const std::string& s : statements) {
        n += s.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST(MatchResultsCoins, WinAndLossAmountsForLevelsZeroToNineAtAStartValueOfHundred) {
    // From level 1 the amount is 100 x 1.2^level, rounded to tens: level 4 gives 207.36 / 10 =
    // 20.7 -> 21 -> 210. Level 0 has a fixed 80.
    const int wins[] = {80, 120, 140, 170, 210, 250, 300, 360, 430, 520};
    // Derived from the win of the same level, not from the start value: 210 / 4 = 52 in whole
    // numbers, then 5.2 -> 5 -> 50.
    const int losses[] = {20, 30, 40, 40, 50, 60, 80, 90, 110, 130};
    for (int level = 0; level <= 9; ++level) {
        int win = MatchResults::WinCoinAmount(level, 100);
        EXPECT_EQ(win, wins[level]) << "level " << level;
        EXPECT_EQ(MatchResults::LossCoinAmount(win), losses[level]) << "level " << level;
    }
}

TEST(MatchResultsCoins, TheLossIsAQuarterOfTheWinInTensWithHalvesGoingToEven) {
    struct Case {
        int win;
        int loss;
    };
    // 80/4 = 20 -> 2.0; 110/4 = 27 -> 2.7 -> 3; 100/4 = 25 -> 2.5 -> 2; 140/4 = 35 -> 3.5 -> 4.
    const Case cases[] = {{80, 20}, {110, 30}, {100, 20}, {140, 40}, {300, 80}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(MatchResults::LossCoinAmount(c.win), c.loss) << "win " << c.win;
    }
    // Exact halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4; other values
    // go to the nearest whole number.
    const float values[][2] = {{2.5f, 2}, {3.5f, 4}, {0.5f, 0}, {1.5f, 2}, {2.7f, 3}, {2.2f, 2}, {4.0f, 4}};
    for (const auto& v : values) {
        EXPECT_EQ(MatchResults::RoundHalfToEven(v[0]), v[1]) << v[0];
    }
}

TEST(MatchResultsCoins, TheFormulaHoldsForOtherStartValues) {
    // 50: 1.2 x 50 / 10 = 6.0000002 -> 6 -> 60; 1.44 x 50 / 10 = 7.2 -> 70; 1.728 x 50 / 10 = 8.64 -> 90.
    EXPECT_EQ(MatchResults::WinCoinAmount(1, 50), 60);
    EXPECT_EQ(MatchResults::WinCoinAmount(2, 50), 70);
    EXPECT_EQ(MatchResults::WinCoinAmount(3, 50), 90);
    EXPECT_EQ(MatchResults::WinCoinAmount(0, 50), 80);  // level 0 does not depend on it
}

// Fixture for a match that is ended by calling BattleFinished directly. Open stores the profile,
// builds the managers and replaces the outward calls (account server, advert, scene loading, scene
// music) with recorders, then puts the match into battle. Tests compare the row in the database
// with the values in memory and with what the recorders collected, so Open has to come before any
// use of `gameplay`, `energy` or the helpers.
class RewardsTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness{21};
    dc::test::TestDatabase db;
    GameplayManager* gameplay = nullptr;
    // A pointer because it is built from the GameplayManager, which exists only once Open has run.
    std::unique_ptr<dc::test::ThinMatchParts> thin;
    EnergyManager* energy = nullptr;
    std::vector<ServerCall> serverCalls;
    std::vector<std::string> loadedScenes, musicScenes;
    // Starts as true, so finding it false proves that a scene was loaded and that the tutorial
    // flag was already cleared at that moment.
    bool tutorialWhenLoading = true;
    int advertsShown = 0;

    // A player of that level with that many finished matches, and the match between the players set up.
    void Open(int level, int playedCount = 3, GameDownloadType edition = GameDownloadType::GooglePlay) {
        // Stored before the managers start. The level also selects the arena with the same idx.
        // offlineEnergy is left as it is, so a test can set its own value before calling Open.
        db.exec("update UserProfile set coin = 100, XP = 0, level = " + std::to_string(level) +
                ", currentArenaId = (select id from Arena where idx = " + std::to_string(level) +
                "), totalPlayedCount = " + std::to_string(playedCount) +
                ", offlineRefillEnergyCheckPoint = " +
                std::to_string(harness.wallClock().nowTicks() + eng::Ticks::perHour));
        eng::Node& managers = harness.root().createChild("Managers_Public");
        gameplay = &managers.createChild("GameplayManager").addComponent<GameplayManager>();
        // Set before the first frame, so the manager starts with the edition under test.
        gameplay->gameDownloadType = edition;
        energy = &managers.createChild("EnergyManager").addComponent<EnergyManager>();
        auto& bots = managers.createChild("BotManager").addComponent<BotManager>();
        bots.ConnectTo(*gameplay);
        thin = std::make_unique<dc::test::ThinMatchParts>(*gameplay);
        thin->AttachScene(*gameplay);
        MatchResults& r = gameplay->results;
        // Only records the request and never answers it; a test that needs an answer calls the
        // stored delegate itself.
        r.callUpdateUserProfile = [this](std::vector<RequestFieldAndValue> f, SuccessDelegate ok,
                                         FailDelegate fail, bool progress) {
            serverCalls.push_back({pairs(f), ok, fail, progress});
        };
        // Reports the advert as finished at once. The way to the main menu continues in `done`, so
        // without this call no scene would load.
        r.showGameFinishAD = [this](MatchResults::ResultScreenConfirmedDelegate done) {
            ++advertsShown;
            done();
        };
        r.loadSceneWithLoadingScreen = [this](const std::string& s) {
            loadedScenes.push_back(s);
            // Copies the flag at the moment of loading, because a look after the test could not
            // tell whether it was cleared before or after.
            tutorialWhenLoading = gameplay->showTutorial;
        };
        r.changeSceneMusicIfNeeded = [this](const std::string& s) { musicScenes.push_back(s); };
        // The order matters: one frame starts the managers, then the players are created, and last
        // the state is set to battle by hand in place of playing a board.
        harness.advanceFrames(1);
        gameplay->InitializePlayers();
        gameplay->gameState = GameState::InBattle;
    }
    Player& one() { return *gameplay->GetPlayer(kOne); }
    dc::test::ThinMatchParts& parts() { return *thin; }
    // Reads the stored row and not the player in memory, so a test can tell a change that was
    // saved from one that was not.
    int64_t stored(const std::string& column) { return db.value("select " + column + " from UserProfile"); }
    int played(const std::string& clip) { return harness.audio().timesPlayed(clip); }
};

TEST_F(RewardsTest, AWonMatchStoresItsCoinsXPAndPlayedCountInOneProfileUpdate) {
    Open(0);
    std::vector<std::string> raised;
    // Both listeners read the gained amount while the event is raised, so the expected list proves
    // that the value is set beforehand, that coins come before XP and that each event is raised
    // once.
    gameplay->onGainedCoinChanged.add(
        [&] { raised.push_back("coin " + std::to_string(gameplay->GetGainedCoin())); });
    gameplay->onGainedXPChanged.add(
        [&] { raised.push_back("xp " + std::to_string(gameplay->GetGainedXP())); });
    // Started after Open, so the writes of the setup are not counted.
    dc::test::StatementTrace trace(db.dbManager().dynamicDB());

    gameplay->BattleFinished(kOne, false);

    EXPECT_EQ(gameplay->gameState, GameState::ShowingResults);
    EXPECT_EQ(gameplay->winner, kOne);
    EXPECT_EQ(raised, (std::vector<std::string>{"coin 80", "xp 20"}));
    EXPECT_EQ(countContaining(trace.statements(), "UPDATE UserProfile"), 1);
    // The 100 coins from Open plus the 80 of a level 0 win.
    EXPECT_EQ(stored("coin"), 180);
    EXPECT_EQ(stored("XP"), 20);
    EXPECT_EQ(stored("totalPlayedCount"), 4);
    EXPECT_EQ(one().GetCoin(), 180);
    EXPECT_EQ(stored("offlineEnergy"), 5);  // a win costs nothing
    EXPECT_TRUE(serverCalls.empty());       // the GooglePlay edition posts no score
    // The result dialog is looked for a frame later, not directly after BattleFinished.
    harness.advanceFrames(1);
    EXPECT_TRUE(parts().openDialogs.count(MatchDialog::WinDialog));
    EXPECT_EQ(played(gameplay->winAudioClip), 1);
}

TEST(RewardsStatistics, TheOneWriteAlsoCarriesTheMatchStatisticsAndEachStartCountsASession) {
    struct Case {
        PlayersSide winner;
        // Boxes closed by PlayerOne, whose statistics are stored; the rest of the 20 go to
        // PlayerTwo.
        int boxesClosed;
        int won, lost, filled, best;
    };
    // Before the match: 2 won, 3 lost, 40 boxes, a best of 9, 600 s played.
    for (const Case& c : {Case{kOne, 7, 3, 3, 47, 9}, Case{kTwo, 12, 2, 4, 52, 12}}) {
        // A new harness and database for each case, so the second does not start from the totals
        // of the first.
        dc::test::HeadlessHarness h(5);
        dc::test::TestDatabase database;
        database.exec(
            "update UserProfile set totalWinedCount = 2, totalLoosedCount = 3, totalFilledBoxes = 40, "
            "maxScore = 9, totalScore = 40, totalPlayedTime = 600, totalSessionCount = 6, totalPlayedCount = "
            "5");
        auto& g = h.root().createChild("GameplayManager").addComponent<GameplayManager>();
        h.root().createChild("EnergyManager").addComponent<EnergyManager>();
        h.root().createChild("BotManager").addComponent<BotManager>().ConnectTo(g);
        h.advanceFrames(1);
        EXPECT_EQ(database.value("select totalSessionCount from UserProfile"), 7) << "the start counts";
        g.InitializePlayers();
        // Moves the clock forward so that the start time set next, 90.2 s in the past, is not
        // negative.
        h.advance(100);
        // Whole seconds are stored: 600 + 90 = 690, and the 0.2 is lost.
        g.stats.boardStartTime = h.engine().clock().time() - 90.2;
        g.stats.closedBoxes = {c.boxesClosed, 20 - c.boxesClosed};
        g.gameState = GameState::InBattle;
        dc::test::StatementTrace trace(database.dbManager().dynamicDB());
        g.BattleFinished(c.winner, false);
        // A column name is searched for here, so the count of 1 shows that the statistics were
        // written by a single statement.
        EXPECT_EQ(countContaining(trace.statements(), "totalWinedCount"), 1) << "in the one write";
        const auto stored = [&](const char* column) {
            return database.value(std::string("select ") + column + " from UserProfile");
        };
        EXPECT_EQ(stored("totalWinedCount"), c.won);
        EXPECT_EQ(stored("totalLoosedCount"), c.lost);
        EXPECT_EQ(stored("totalFilledBoxes"), c.filled);
        // Equals the filled boxes because both columns began at 40 and both grow by the boxes
        // PlayerOne closed.
        EXPECT_EQ(stored("totalScore"), c.filled);
        EXPECT_EQ(stored("maxScore"), c.best);
        EXPECT_EQ(stored("totalPlayedTime"), 690);
        EXPECT_EQ(stored("totalPlayedCount"), 6);
        EXPECT_EQ(stored("totalSessionCount"), 7) << "a match is no session";
    }
}

TEST_F(RewardsTest, ALostMatchPaysTheLossCoinsAndTakesOneLife) {
    Open(3);
    dc::test::StatementTrace trace(db.dbManager().dynamicDB());
    gameplay->BattleFinished(kTwo, false);
    // A level 3 win is worth 170; 170 / 4 = 42 in whole numbers, then 4.2 -> 4 -> 40.
    EXPECT_EQ(gameplay->GetGainedCoin(), 40);
    EXPECT_EQ(gameplay->GetGainedXP(), 5);
    EXPECT_EQ(stored("coin"), 140);
    // Searches for the coin assignment and not for the table name, because the lost life is
    // written to the same table by a statement of its own.
    EXPECT_EQ(countContaining(trace.statements(), "SET coin"), 1);  // the rewards, once
    // The lost life has to show in three places that could drift apart: the database, the
    // EnergyManager and the player's profile.
    EXPECT_EQ(stored("offlineEnergy"), 4);
    EXPECT_EQ(energy->currentOfflineEnergy, 4);
    EXPECT_EQ(one().userProfile.offlineEnergy, 4);
    harness.advanceFrames(1);
    EXPECT_TRUE(parts().openDialogs.count(MatchDialog::LooseDialog));
    EXPECT_EQ(played(gameplay->loseAudioClip), 1);
}

TEST_F(RewardsTest, AResignationGivesNoCoinsTheLossXPNoScoreOneLifeLessAndTheDialogAfterThreeSeconds) {
    // This edition normally posts a score, so the empty list of server calls below is due to the
    // resignation and not to the edition.
    Open(5, 3, GameDownloadType::Direct);
    gameplay->BattleFinished(kTwo, true);
    // A normal loss at level 5 would pay 60.
    EXPECT_EQ(gameplay->GetGainedCoin(), 0);
    EXPECT_EQ(gameplay->GetGainedXP(), 5);
    EXPECT_EQ(stored("coin"), 100);
    EXPECT_EQ(stored("XP"), 5);
    EXPECT_TRUE(serverCalls.empty());
    EXPECT_EQ(stored("offlineEnergy"), 4);
    // 2.9 s and then 3.1 s after the resignation enclose the delay of three seconds; the losing
    // sound waits together with the dialog.
    harness.advance(2.9);
    EXPECT_FALSE(parts().openDialogs.count(MatchDialog::LooseDialog));
    EXPECT_EQ(played(gameplay->loseAudioClip), 0);
    harness.advance(0.2);
    EXPECT_TRUE(parts().openDialogs.count(MatchDialog::LooseDialog));
    EXPECT_EQ(played(gameplay->loseAudioClip), 1);
}

struct ScoreCase {
    PlayersSide winner;
    // Text, because the request carries its values as strings. The numbers equal the XP of a win
    // and of a loss.
    const char* score;
};
class RewardsScoreTest : public RewardsTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(RewardsScoreTest, TheEditionWithoutAdvertsPostsTheMatchScoreAndDoesNotWaitForIt) {
    Open(2, 3, GameDownloadType::Direct);
    gameplay->BattleFinished(GetParam().winner, false);
    ASSERT_EQ(serverCalls.size(), 1u);
    EXPECT_EQ(serverCalls[0].fields, (Fields{{"fields", "dbox_score"}, {"values", GetParam().score}}));
    EXPECT_FALSE(serverCalls[0].progressDialog);
    // Empty delegates mean that nothing in the match depends on the answer, so a slow or failing
    // server cannot hold up the result.
    EXPECT_TRUE(serverCalls[0].success.empty());
    EXPECT_TRUE(serverCalls[0].fail.empty());
}

INSTANTIATE_TEST_SUITE_P(WinAndLoss, RewardsScoreTest,
                         ::testing::Values(ScoreCase{kOne, "20"}, ScoreCase{kTwo, "5"}));

TEST_F(RewardsTest, ALostMatchWithNoEnergyLeftLeavesItAtZero) {
    // Has to be stored before Open, whose first frame starts the EnergyManager on this row.
    db.exec("update UserProfile set offlineEnergy = 0");
    Open(1);
    gameplay->BattleFinished(kTwo, false);
    EXPECT_EQ(energy->currentOfflineEnergy, 0);
    EXPECT_EQ(stored("offlineEnergy"), 0);
}

TEST_F(RewardsTest, AMatchEndsOnceEvenWhenTheBattleIsDecidedAfterAResignation) {
    Open(0);
    gameplay->BattleFinished(kTwo, true);
    // Had the second call counted, PlayerOne would be the winner with 80 more coins and a played
    // count of 5. The first call decides, even though its dialog is still waiting out its delay.
    gameplay->BattleFinished(kOne, false);
    EXPECT_EQ(gameplay->winner, kTwo);
    EXPECT_EQ(stored("coin"), 100);
    EXPECT_EQ(stored("totalPlayedCount"), 4);
    EXPECT_EQ(stored("offlineEnergy"), 4);
}

struct ConfirmCase {
    const char* name;
    GameDownloadType edition;
    int playedCount;  // 0: the tutorial
    // Number of adverts expected between the confirmation and the main menu.
    int adverts;
};
class RewardsConfirmTest : public RewardsTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(RewardsConfirmTest, ConfirmingTheResultDialogGoesToTheMainMenuThroughTheAdvertOnlyInTheStoreEdition) {
    const ConfirmCase& c = GetParam();
    Open(0, c.playedCount, c.edition);
    // Stops the test if the played count did not lead to the intended tutorial state, since the
    // expected adverts depend on it.
    ASSERT_EQ(gameplay->showTutorial, c.playedCount == 0);
    dc::test::LogCapture log;
    gameplay->BattleFinished(kOne, false);
    harness.advanceFrames(1);
    // Showing the result must not leave the match; only the confirmation below does.
    EXPECT_TRUE(loadedScenes.empty());
    parts().Confirm(MatchDialog::WinDialog);
    EXPECT_EQ(advertsShown, c.adverts);
    EXPECT_EQ(loadedScenes, (std::vector<std::string>{"mainMenu"}));
    EXPECT_EQ(musicScenes, (std::vector<std::string>{"mainMenu"}));
    EXPECT_TRUE(log.Contains("Going To Scene : mainMenu"));
    EXPECT_FALSE(tutorialWhenLoading);  // the tutorial ends before the main menu loads
    EXPECT_FALSE(gameplay->showTutorial);
}

// The tutorial case uses the store edition on purpose: the same edition shows one advert after a
// normal match and none after the tutorial.
INSTANTIATE_TEST_SUITE_P(
    Editions, RewardsConfirmTest,
    ::testing::Values(ConfirmCase{"StoreEdition", GameDownloadType::GooglePlay, 3, 1},
                      ConfirmCase{"EditionWithoutAdverts", GameDownloadType::Direct, 3, 0},
                      ConfirmCase{"TutorialInTheStoreEdition", GameDownloadType::GooglePlay, 0, 0}),
    [](const ::testing::TestParamInfo<ConfirmCase>& info) { return std::string(info.param.name); });

TEST_F(RewardsTest, TheTutorialMatchIsSavedLikeAnyMatchSoTheNextStartHasNoTutorial) {
    Open(0, 0);
    gameplay->BattleFinished(kOne, false);
    // The tutorial is chosen by a played count of 0, so storing 1 is what keeps it from coming
    // back.
    EXPECT_EQ(stored("totalPlayedCount"), 1);
    EXPECT_EQ(db.orm().GetUserTotalPlayedCount(), 1);
}

TEST_F(RewardsTest, CoinsFromOutsideAMatchReachMemoryAndDatabaseAtOnce) {
    Open(0);
    int raised = 0;
    gameplay->onGainedCoinChanged.add([&] { ++raised; });
    gameplay->AddCoinToMainPlayer(25);
    // Checked without advancing a frame: memory, database and event are all done when the call
    // returns.
    EXPECT_EQ(one().GetCoin(), 125);
    EXPECT_EQ(stored("coin"), 125);
    EXPECT_EQ(raised, 1);
}

TEST_F(RewardsTest, ANewNicknameIsStoredOnlyOnceTheServerHasConfirmedIt) {
    Open(0);
    std::vector<std::string> order;
    // Reads the nickname inside the event, which shows that the profile in memory is changed
    // before the listeners hear of it.
    one().onNickNameChanged.add([&] { order.push_back("changed " + one().userProfile.nickname); });
    gameplay->UpdateUserNameOnServerAndDB(
        "Rostam", [&](const std::string&) { order.push_back("extra success"); },
        [&](const std::string& code) { order.push_back("extra fail " + code); });
    ASSERT_EQ(serverCalls.size(), 1u);
    EXPECT_EQ(serverCalls[0].fields, (Fields{{"fields", "user_name"}, {"values", "Rostam"}}));
    EXPECT_TRUE(serverCalls[0].progressDialog);
    EXPECT_EQ(db.text("select nickname from UserProfile"), "");  // not before the answer

    // The test answers in place of the server. Up to here the request had been sent but nothing
    // stored.
    serverCalls[0].success("{\"error_code\":\"0\"}");
    EXPECT_EQ(db.text("select nickname from UserProfile"), "Rostam");
    // The profile's own event comes first and the caller's delegate last, so the caller already
    // finds the new name in place.
    EXPECT_EQ(order, (std::vector<std::string>{"changed Rostam", "extra success"}));

    // The success delegate is left empty. This request is refused below, so the name must reach
    // neither the database nor memory, and only the caller's failure delegate is told.
    gameplay->UpdateUserNameOnServerAndDB("Sohrab'; drop table Bot; --", {}, [&](const std::string& code) {
        order.push_back("extra fail " + code);
    });
    serverCalls[1].fail("3");
    EXPECT_EQ(db.text("select nickname from UserProfile"), "Rostam");
    EXPECT_EQ(one().userProfile.nickname, "Rostam");
    EXPECT_EQ(order.back(), "extra fail 3");
}

TEST(RewardsOfAWholeMatch, ABoardPlayedToItsEndStoresTheRewardsInOneProfileUpdate) {
    dc::test::HeadlessHarness harness(41);
    dc::test::TestDatabase db;
    db.exec("update UserProfile set totalPlayedCount = 3, coin = 100");
    eng::Node& root = harness.root();
    auto& gameplay = root.createChild("GameplayManager").addComponent<GameplayManager>();
    root.createChild("BotManager").addComponent<BotManager>().ConnectTo(gameplay);
    dc::test::ThinMatchParts thin(gameplay);
    thin.AttachScene(gameplay);
    root.createChild("EnergyManager").addComponent<EnergyManager>();
    root.createChild("AIManager").addComponent<AIManager>();
    auto& board = root.createChild("BoardManager").addComponent<BoardManager>();
    // Two boxes make a very short match that still goes through the real board, the time limit and
    // the computer player.
    board.boardWidth = 2;
    board.boardHeight = 1;
    harness.advanceFrames(1);
    gameplay.InitializePlayers();
    gameplay.GameplaySceneLoaded();
    // Starts once the scene is loaded, so the count further down covers the whole match and its
    // end.
    dc::test::StatementTrace trace(db.dbManager().dynamicDB());

    // Nobody touches the board: PlayerOne's lines come from the time limit, PlayerTwo's from the computer.
    ASSERT_TRUE(harness.advanceUntil([&] { return gameplay.gameState == GameState::ShowingResults; }, 120));
    harness.advanceFrames(1);

    // The test does not fix who wins, so the expected coins, energy and dialog are chosen from the
    // actual winner.
    bool won = gameplay.winner == kOne;
    EXPECT_EQ(gameplay.GetGainedCoin(), won ? 80 : 20);
    EXPECT_EQ(countContaining(trace.statements(), "SET coin"), 1);
    // Compared with the gained amount in memory, so a reward that was shown but not stored, or
    // stored twice, would fail.
    EXPECT_EQ(db.value("select coin from UserProfile"), 100 + gameplay.GetGainedCoin());
    EXPECT_EQ(db.value("select totalPlayedCount from UserProfile"), 4);
    EXPECT_EQ(db.value("select offlineEnergy from UserProfile"), won ? 5 : 4);
    EXPECT_TRUE(thin.openDialogs.count(won ? MatchDialog::WinDialog : MatchDialog::LooseDialog));
}

TEST_F(RewardsTest, SoundSwitchesUsedDuringTheMatchSurviveTheEndOfMatchSave) {
    // Created before Open, so the music manager's instance exists when the test mutes it.
    SoundSetup::createMusicElement(harness.engine().scenes().persistentRoot());
    harness.advanceFrames(1);
    Open(0);
    // The player's profile was filled before these two calls. If the save at the end wrote back
    // the volumes from that moment, it would undo the switches.
    musicManager::instance->muteMusicVolume();  // in the pause menu, after the players were built
    musicManager::instance->muteSFXVolume();
    gameplay->BattleFinished(kOne, false);
    EXPECT_EQ(stored("musicVolume"), 0);
    EXPECT_EQ(stored("sfxVolume"), 0);
    EXPECT_EQ(stored("coin"), 180);
}

// A save refused by the file: the result stays in memory, the player is asked to retry, and the retry
// stores the whole match end once. Each case breaks the file a different real way and mends it again.
struct SaveFailureCase {
    const char* name;
    PlayersSide winner;
    const char* breakIt;  // run on the connection named by onGame (true: the game's own)
    const char* mendIt;
    bool onGame;
    // The reason the game is expected to report while the file is broken.
    StorageProblem problem;
};

// GoogleTest finds this function by the argument type and uses it to print the parameter; without
// it, the struct would be printed as raw bytes.
void PrintTo(const SaveFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class MatchEndSaveTest : public RewardsTest, public ::testing::WithParamInterface<SaveFailureCase> {
protected:
    // Picks between the game's own connection and the separate one of the test database.
    // query_only affects just the connection it is set on, whereas a write lock blocks the game
    // only when another connection holds it.
    void Run(const char* sql, bool onGame) {
        if (onGame) {
            db.dbManager().dynamicDB().execute(sql);
        } else {
            db.exec(sql);
        }
    }
};

TEST_P(MatchEndSaveTest, AFailedSaveKeepsTheResultShowsTheDialogAndARetryStoresTheWholeMatchEndOnce) {
    const SaveFailureCase& c = GetParam();
    Open(0);
    const bool lost = c.winner == kTwo;
    // After Open, because the setup still has to write the profile.
    Run(c.breakIt, c.onGame);
    gameplay->BattleFinished(c.winner, false);
    harness.advanceFrames(2);

    // Nothing of the match is stored, the result waits in memory and the player is told why.
    EXPECT_EQ(stored("coin"), 100);
    EXPECT_EQ(stored("totalPlayedCount"), 3);
    EXPECT_EQ(stored("offlineEnergy"), 5);
    // Coins are added in memory even though the save failed: 100 + 80 for a win, 100 + 20 for a
    // loss. The energy below is treated differently and stays at 5 until the save succeeds.
    EXPECT_EQ(one().GetCoin(), lost ? 120 : 180);
    EXPECT_EQ(energy->currentOfflineEnergy, 5);
    EXPECT_TRUE(parts().openDialogs.count(MatchDialog::SaveFailed));
    EXPECT_EQ(gameplay->results.saveProblem(), c.problem);
    // The normal result dialog is held back until the match end is stored.
    EXPECT_FALSE(parts().openDialogs.count(lost ? MatchDialog::LooseDialog : MatchDialog::WinDialog));

    // A retry while the file is still broken asks again; nothing is counted twice.
    parts().Confirm(MatchDialog::SaveFailed);
    harness.advanceFrames(2);
    EXPECT_TRUE(parts().openDialogs.count(MatchDialog::SaveFailed));
    // Still the old amount: the failed retry left no part of the match end behind.
    EXPECT_EQ(stored("coin"), 100);

    Run(c.mendIt, c.onGame);
    parts().Confirm(MatchDialog::SaveFailed);
    harness.advanceFrames(2);
    EXPECT_FALSE(parts().openDialogs.count(MatchDialog::SaveFailed));
    EXPECT_EQ(gameplay->results.saveProblem(), StorageProblem::None);
    // Two failed attempts and one good one add the reward once. An attempt that added it again
    // would give 140 or 160 for a loss, 260 or 340 for a win.
    EXPECT_EQ(stored("coin"), lost ? 120 : 180);
    EXPECT_EQ(stored("XP"), lost ? 5 : 20);
    EXPECT_EQ(stored("totalPlayedCount"), 4);
    EXPECT_EQ(stored("offlineEnergy"), lost ? 4 : 5);
    EXPECT_EQ(energy->currentOfflineEnergy, lost ? 4 : 5);
    EXPECT_TRUE(parts().openDialogs.count(lost ? MatchDialog::LooseDialog : MatchDialog::WinDialog));
}

// The lock is tested with a win, since even a match that costs no life has to write its rewards.
// The trigger fires for updates that name offlineEnergy, so the coin update gets through and the
// following one fails; coins still at 100 then prove that the first was undone as well.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, MatchEndSaveTest,
    ::testing::Values(
        SaveFailureCase{"ReadOnlyFile", kTwo, "PRAGMA query_only = 1", "PRAGMA query_only = 0", true,
                        StorageProblem::ReadOnly},
        SaveFailureCase{"FileHeldByAnotherProgram", kOne, "BEGIN IMMEDIATE", "ROLLBACK", false,
                        StorageProblem::Busy},
        // The lost life is refused after the rewards were written: the rewards must not stay alone.
        SaveFailureCase{"FailureBetweenTheRewardsAndTheLostLife", kTwo,
                        "CREATE TRIGGER refuse BEFORE UPDATE OF offlineEnergy ON UserProfile "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                        "DROP TRIGGER refuse", false, StorageProblem::Other}),
    [](const ::testing::TestParamInfo<SaveFailureCase>& info) { return std::string(info.param.name); });

// Closing the game while the result waits for a retry: one last try, so space freed meanwhile (or a
// file let go) still keeps the match.
TEST_F(RewardsTest, AResultWaitingForARetryIsStoredOnceMoreWhenTheGameCloses) {
    Open(0);
    // Takes the write lock on the test's own connection, so the game can still read but its save
    // is refused.
    db.exec("BEGIN IMMEDIATE");
    gameplay->BattleFinished(kTwo, false);
    harness.advanceFrames(2);
    ASSERT_TRUE(parts().openDialogs.count(MatchDialog::SaveFailed));
    // Frees the file without confirming the dialog, so a later save can only come from the closing
    // game.
    db.exec("ROLLBACK");
    // The parent is Managers_Public, so the EnergyManager goes in the same call as the
    // GameplayManager; the last save must still include the lost life.
    gameplay->node().parent()->destroy();  // the managers go with the game
    harness.advanceFrames(1);
    // The whole match end arrives together: 100 + 20 coins, a played count of 3 + 1 and an energy
    // of 5 - 1.
    EXPECT_EQ(stored("coin"), 120);
    EXPECT_EQ(stored("totalPlayedCount"), 4);
    EXPECT_EQ(stored("offlineEnergy"), 4);
}
