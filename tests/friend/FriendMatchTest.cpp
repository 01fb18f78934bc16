// A match against a friend through the real account server on loopback: the headless game (its main
// menu, the "Play a friend" screen, the match scene) plays one seat; the other seat is played by the
// game's own room client on its own account, as the friend's device would. The game reaches the server
// through a forwarder whose line the tests cut to drop the player.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "CuttableProxy.h"
#include "LoopbackServers.h"
#include "MainMenuFixture.h"
#include "battle/BattleManager.h"
#include "board/AIManager.h"
#include "board/BoardManager.h"
#include "board/Box.h"
#include "board/LineBoard.h"
#include "data/ORMLayer.h"
#include "match/FriendMatchManager.h"
#include "match/GameplayManager.h"
#include "online/FriendRoomClient.h"
#include "online/RegistrationManager.h"
#include "platform/core/Color.h"
#include "platform/input/TapArea.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/ui/TextInput.h"
#include "scenes/FriendMenu.h"
#include "ui/LanguageManager.h"

namespace dc::test {
namespace {

constexpr const char* kProfile = "update UserProfile set totalPlayedCount = 1, nickname = 'Ava'";
constexpr const char* kScreen = "UI Root/FriendScreen";
constexpr const char* kBobNumber = "09990000000001";
// The server's longest wait for both games to be ready (docs/online.md).
struct FriendRoomTiming {
    static constexpr int64_t kReadyMillis = 15000;
};
constexpr const char* kBobToken = "b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0";

int PortOf(const std::string& url) {
    const size_t colon = url.rfind(':');
    return std::stoi(url.substr(colon + 1));
}

std::string EconomyRow(TestDatabase& db) {
    return db.text(
        "select coin || ',' || XP || ',' || level || ',' || offlineEnergy || ',' || totalPlayedCount || "
        "',' || totalWinedCount || ',' || totalLoosedCount from UserProfile where id = 1");
}

// The friend's device: its own account, its own HTTP client and room client, and the board as the
// server's moves draw it.
struct Friend {
    explicit Friend(const std::string& baseUrl) : room(http, baseUrl, {kBobNumber, kBobToken}) {
        room.onMove = [this](const FriendMove& m) {
            board.Draw(m.line);
            moves.push_back(m);
        };
    }
    // The friend's board is shown as soon as the room plays.
    void Update(uint64_t frame) {
        room.Update(1.0 / 60, frame);
        if (room.State().Playing())
            room.Ready();
    }
    // The seat's next line when it is its turn and it has seen every move: the first free one.
    bool PlayIfItsTurn() {
        const FriendRoomState& s = room.State();
        if (!s.Playing() || s.turn != s.seat || room.MoveInFlight() || room.MovesApplied() != s.moveCount)
            return false;
        for (int line = 0; line < board.LineCount(); ++line) {
            if (!board.IsDrawn(line))
                return room.Move(line);
        }
        return false;
    }
    eng::HttpClient http;
    FriendRoomClient room;
    LineBoard board{6, 4};
    std::vector<FriendMove> moves;
};

// Registers an account the way the game's profile update does.
void Register(const std::string& baseUrl, const std::string& number, const std::string& token,
              const std::string& name) {
    const std::string hostPort = baseUrl.substr(0, baseUrl.find("/Palendra"));
    httplib::Client client(hostPort);
    httplib::Params form{{"User-Agent", RegistrationManager::kUserAgent},
                         {"token", token},
                         {"phoneNumber", number},
                         {"fields", "user_name"},
                         {"values", name}};
    auto answer = client.Post("/Palendra/api/v2/updateUserProfile/", form);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
}

// Chooses the server for the game before the menu opens.
struct UseServerFirst {
    explicit UseServerFirst(const std::string& url) { RegistrationManager::UseServer(url); }
};

class FriendMatchTest : public ::testing::Test {
protected:
    FriendMatchTest() {
        Register(server.baseUrl(), kBobNumber, kBobToken, "Bob");
        LanguageManager::Get().SetCurrentLanguage(Languages::English);
    }
    ~FriendMatchTest() override { RegistrationManager::UseServer("http://127.0.0.1:8080"); }

    GameplayManager& gameplay() { return *GameplayManager::instance; }
    FriendMatchManager& manager() { return FriendMatchManager::Get(); }

    // One frame of the game and of the friend, letting the server answer between them.
    // The server's clock moves with the frames' virtual time, as a real server's would.
    void Frame() {
        eng::HttpClient::shared().waitForActivity(2);
        bob.http.waitForActivity(2);
        f.harness().advanceFrames(1);
        bob.Update(frame++);
        const int64_t due = static_cast<int64_t>(static_cast<double>(frame) * 1000.0 / 60.0);
        server.advanceMillis(due - serverMillis);
        serverMillis = due;
    }
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    // The game makes a room from the main page; the friend joins it with the code the screen shows.
    void MeetInARoom() {
        f.Tap("Menu/Pager/Content/MainPage/FriendButton");
        f.Tap(std::string(kScreen) + "/Choice/CreateButton");
        ASSERT_TRUE(RunUntil([&] { return manager().phase() == FriendMatchManager::Phase::Waiting; }, 10));
        const std::string shown =
            f.find(std::string(kScreen) + "/Room/Code").getComponent<eng::Label>()->text;
        ASSERT_EQ(shown.size(), 7u);
        ASSERT_TRUE(bob.room.Join(shown));  // as typed from the screen, with its space
        ASSERT_TRUE(RunUntil([&] { return manager().phase() == FriendMatchManager::Phase::Meeting; }, 10));
        const int64_t joined = serverMillis;
        EXPECT_EQ(f.find(std::string(kScreen) + "/Meeting/Friend/Name").getComponent<eng::Label>()->text,
                  "Bob");
        ASSERT_TRUE(RunUntil([&] { return f.sceneName() == MainGameScene::kName; }, 20));
        ASSERT_TRUE(RunUntil([&] { return gameplay().gameState == GameState::BoardPlay; }, 30));
        // The opening took longer than a turn, but the server waited for the game's board.
        EXPECT_GT(serverMillis - joined, 5000);
        EXPECT_LT(serverMillis - joined, FriendRoomTiming::kReadyMillis);
        EXPECT_FALSE(bob.room.State().begun);
        ASSERT_TRUE(RunUntil([&] { return bob.room.State().begun; }, 3));
        EXPECT_EQ(bob.room.State().moveCount, 0);
        EXPECT_GT(bob.room.State().turnMillisLeft, 4000);
    }

    // The game's next line: a tap on the first free side, when the touch is the player's.
    bool GameTouchesIfItsTurn() {
        if (gameplay().TouchSide() != PlayersSide::PlayerOne || gameplay().gameState != GameState::BoardPlay)
            return false;
        BoardManager& board = *BoardManager::instance;
        for (int x = 0; x < board.boardWidth; ++x) {
            for (int y = 0; y < board.boardHeight; ++y) {
                auto free = board.GetFreeSidesOf(XY(x, y), false);
                if (free && !free->empty()) {
                    board.GetBox(x, y)->LineClicked(free->front());
                    return true;
                }
            }
        }
        return false;
    }

    AccountServerOnLoopback server;
    CuttableProxy proxy{PortOf(server.baseUrl().substr(0, server.baseUrl().find("/Palendra")))};
    UseServerFirst chosen{proxy.baseUrl()};
    MainMenuFixture f{kProfile};
    Friend bob{server.baseUrl()};
    uint64_t frame = 0;
    int64_t serverMillis = 0;
};

TEST_F(FriendMatchTest, TwoPlayersPlayAWholeMatchWithADropAndATimedOutTurnAndBothBoardsAreTheServers) {
    const std::string economyBefore = EconomyRow(f.database());
    MeetInARoom();
    EXPECT_EQ(gameplay().NameOf(PlayersSide::PlayerTwo), "Bob");
    const PlayersSide first =
        bob.room.State().first == bob.room.State().seat ? PlayersSide::PlayerTwo : PlayersSide::PlayerOne;
    EXPECT_EQ(gameplay().GetCurrentPlayerSide(), first);

    bool dropped = false, timedOut = false;
    eng::Node& notice = f.find("HUD/Reconnecting");
    for (int step = 0; step < 20000 && !BoardManager::instance->IsCompletelyFilled(); ++step) {
        const int served = bob.room.State().moveCount;
        if (!timedOut && served >= 6 && bob.room.State().turn == bob.room.State().seat &&
            bob.room.MovesApplied() == served && !bob.room.MoveInFlight()) {
            // The friend lets the turn run out: the server draws its line.
            server.advance(6);
            ASSERT_TRUE(RunUntil([&] { return bob.room.State().moveCount > served; }, 10));
            ASSERT_TRUE(bob.moves.back().timedOut);
            timedOut = true;
            continue;
        }
        if (!dropped && served >= 12 && bob.room.State().turn == bob.room.State().seat) {
            // The player's line drops; the friend plays on meanwhile; the line comes back.
            proxy.cut();
            ASSERT_TRUE(RunUntil([&] { return notice.activeInHierarchy(); }, 5));
            const int before = bob.room.State().moveCount;
            ASSERT_TRUE(RunUntil([&] { return bob.PlayIfItsTurn(); }, 5));
            ASSERT_TRUE(RunUntil([&] { return bob.room.State().moveCount > before; }, 5));
            RunUntil([] { return false; }, 2);
            proxy.restore();
            ASSERT_TRUE(RunUntil([&] { return !notice.activeInHierarchy(); }, 8));
            dropped = true;
        }
        if (!GameTouchesIfItsTurn())
            bob.PlayIfItsTurn();
        Frame();
    }
    ASSERT_TRUE(BoardManager::instance->IsCompletelyFilled());
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(gameplay().stats.forcedMoves, 1);  // the server's line, and none the game drew itself

    // Both boards hold exactly the server's lines.
    const LineBoard game = AIManager::ReadLines(*BoardManager::instance);
    for (int line = 0; line < game.LineCount(); ++line)
        EXPECT_EQ(game.IsDrawn(line), bob.board.IsDrawn(line)) << line;

    ASSERT_TRUE(RunUntil([&] { return gameplay().gameState == GameState::ShowingResults; }, 40));
    const FriendRoomState& end = bob.room.State();
    ASSERT_EQ(end.status, "finished");
    ASSERT_TRUE(end.result);
    const PlayersSide winner =
        end.result->winner == end.seat ? PlayersSide::PlayerTwo : PlayersSide::PlayerOne;
    EXPECT_EQ(gameplay().winner, winner);
    eng::Label& result = *f.find("HUD/FreePlayResult/Text").getComponent<eng::Label>();
    ASSERT_TRUE(RunUntil([&] { return !result.text.empty(); }, 10));
    // The winner's boxes first, on both devices.
    const int loserSeat = end.result->winner == 1 ? 2 : 1;
    const std::array<int, 2> boxes = {end.result->boxes[end.result->winner - 1],
                                      end.result->boxes[loserSeat - 1]};
    EXPECT_EQ(result.text, gameplay().NameOf(winner) + " wins!\nBoxes " + std::to_string(boxes[0]) + " : " +
                               std::to_string(boxes[1]));
    EXPECT_EQ(EconomyRow(f.database()), economyBefore);  // no energy, coins or XP move

    // The server counted the match for both.
    bob.room.FetchRecord();
    std::optional<FriendRecord> record;
    bob.room.onRecord = [&](const FriendRecord& r) { record = r; };
    ASSERT_TRUE(RunUntil([&] { return record.has_value(); }, 5));
    EXPECT_EQ(record->played, 1);
    EXPECT_EQ(record->won, winner == PlayersSide::PlayerTwo ? 1 : 0);
}

TEST_F(FriendMatchTest, BothPlayersSeeEachOthersRealFlagOnTheMeetingScreenAndInTheMatch) {
    f.database().exec("update UserProfile set flagId = 9 where id = 1");  // Flag_09, #BF4609FF
    ORMLayer::instance->GetProfile(true);
    bob.room.SetFlag("Flag_05", "#26A5BFFF");
    f.Tap("Menu/Pager/Content/MainPage/FriendButton");
    f.Tap(std::string(kScreen) + "/Choice/CreateButton");
    ASSERT_TRUE(RunUntil([&] { return manager().phase() == FriendMatchManager::Phase::Waiting; }, 10));
    ASSERT_TRUE(bob.room.Join(manager().room().room));
    ASSERT_TRUE(RunUntil([&] { return manager().phase() == FriendMatchManager::Phase::Meeting; }, 10));
    const FriendPlayer* ava = bob.room.State().PlayerOf(1);
    ASSERT_NE(ava, nullptr);
    EXPECT_EQ(ava->flagPattern, "Flag_09");
    EXPECT_EQ(ava->flagColor, "#BF4609FF");
    eng::Sprite& shown = *f.find(std::string(kScreen) + "/Meeting/Friend/Flag").getComponent<eng::Sprite>();
    EXPECT_EQ(shown.picture, "Flag_05");
    eng::Color blue;
    ASSERT_TRUE(eng::Color::tryParse("#26A5BFFF", blue));
    EXPECT_EQ(shown.color, blue);
    ASSERT_TRUE(RunUntil([&] { return gameplay().gameState == GameState::BoardPlay; }, 30));
    EXPECT_EQ(gameplay().GetPlayer(PlayersSide::PlayerTwo)->userProfile.flag.flagPattern, "Flag_05");
    EXPECT_EQ(gameplay().GetPlayer(PlayersSide::PlayerTwo)->userProfile.flag.flagColor, "#26A5BFFF");
}

TEST_F(FriendMatchTest, TheRoomScreenSaysReconnectingWhileItsConnectionIsLostAndWaitsOnAfter) {
    f.Tap("Menu/Pager/Content/MainPage/FriendButton");
    f.Tap(std::string(kScreen) + "/Choice/CreateButton");
    ASSERT_TRUE(RunUntil([&] { return manager().phase() == FriendMatchManager::Phase::Waiting; }, 10));
    eng::Label& status = *f.find(std::string(kScreen) + "/Room/Status").getComponent<eng::Label>();
    const std::string waiting = LanguageManager::Get().GetLanguageTextText(TextType::Friend_Waiting);
    const std::string reconnecting =
        LanguageManager::Get().GetLanguageTextText(TextType::Friend_Reconnecting);
    EXPECT_EQ(status.text, waiting);
    proxy.cut();
    ASSERT_TRUE(RunUntil([&] { return status.text == reconnecting; }, 5));
    EXPECT_EQ(manager().phase(), FriendMatchManager::Phase::Waiting);
    proxy.restore();
    ASSERT_TRUE(RunUntil([&] { return status.text == waiting; }, 5));
    ASSERT_TRUE(bob.room.Join(manager().room().room));
    ASSERT_TRUE(RunUntil([&] { return manager().phase() == FriendMatchManager::Phase::Meeting; }, 10));
}

TEST_F(FriendMatchTest, ResigningFromThePauseMenuTellsTheServerAndTheFriendWins) {
    MeetInARoom();
    BattleManager::instance->PlayerOneLost(true);  // as the pause menu's confirmed resignation does
    ASSERT_TRUE(RunUntil([&] { return bob.room.State().Ended(); }, 10));
    ASSERT_TRUE(bob.room.State().result);
    EXPECT_EQ(bob.room.State().result->reason, "resign");
    EXPECT_EQ(bob.room.State().result->winner, bob.room.State().seat);
    EXPECT_EQ(gameplay().winner, PlayersSide::PlayerTwo);
}

TEST_F(FriendMatchTest, LeavingTheAppForMoreThanTenSecondsResignsOnTheServer) {
    MeetInARoom();
    f.engine().input().setFocus(false);
    Frame();
    f.harness().setWallTicks(f.engine().wallClock().nowTicks() + 11 * 10'000'000LL);
    f.engine().input().setFocus(true);
    ASSERT_TRUE(RunUntil([&] { return bob.room.State().Ended(); }, 10));
    ASSERT_TRUE(bob.room.State().result);
    EXPECT_EQ(bob.room.State().result->reason, "resign");
    EXPECT_EQ(bob.room.State().result->winner, bob.room.State().seat);
}

TEST_F(FriendMatchTest, TheFriendLeavingWinsTheMatchForThePlayer) {
    MeetInARoom();
    bob.room.Leave();
    ASSERT_TRUE(RunUntil([&] { return gameplay().gameState == GameState::ShowingResults; }, 10));
    EXPECT_EQ(gameplay().winner, PlayersSide::PlayerOne);
    eng::Label& text = *f.find("HUD/FreePlayResult/Text").getComponent<eng::Label>();
    ASSERT_TRUE(RunUntil([&] { return !text.text.empty(); }, 10));
    EXPECT_EQ(text.text, "Ava wins!\nBob resigned");
}

TEST_F(FriendMatchTest, APlayerAwayForMoreThanTenSecondsLosesTheMatch) {
    MeetInARoom();
    proxy.cut();
    ASSERT_TRUE(RunUntil([&] { return gameplay().gameState == GameState::ShowingResults; }, 15));
    EXPECT_EQ(gameplay().winner, PlayersSide::PlayerTwo);
    EXPECT_EQ(gameplay().friendMatch->reason, "away");
}

TEST_F(FriendMatchTest, AServerThatForgotTheRoomEndsTheMatchAsAbandonedWithNothingCounted) {
    const std::string economyBefore = EconomyRow(f.database());
    MeetInARoom();
    // The server restarts: its rooms were in its memory; the new one answers the game's poll with 6004.
    AccountServerOnLoopback restarted;
    Register(restarted.baseUrl(), RegistrationManager::Get().GrabMobileNumber(),
             RegistrationManager::Get().GetToken(),
             "Ava");  // the accounts outlive a restart
    proxy.retarget(PortOf(restarted.baseUrl().substr(0, restarted.baseUrl().find("/Palendra"))));
    proxy.cut();
    proxy.restore();
    ASSERT_TRUE(RunUntil([&] { return gameplay().gameState == GameState::ShowingResults; }, 10));
    EXPECT_EQ(gameplay().friendMatch->reason, "abandoned");
    eng::Label& text = *f.find("HUD/FreePlayResult/Text").getComponent<eng::Label>();
    ASSERT_TRUE(RunUntil([&] { return !text.text.empty(); }, 10));
    EXPECT_EQ(text.text, "The match was abandoned. Nothing counts.");
    EXPECT_EQ(EconomyRow(f.database()), economyBefore);
}

TEST_F(FriendMatchTest, TheScreenIsPlayedWithTheKeysAndTheBackKeyGoesBackAPage) {
    auto key = [&](eng::Nav step) {
        f.engine().input().navigate(step);
        f.harness().advanceFrames(1);
    };
    auto focused = [&] {
        eng::TapArea* area = f.engine().focus().focused();
        return area != nullptr ? area->node().name() : std::string("(none)");
    };
    f.Tap("Menu/Pager/Content/MainPage/FriendButton");
    f.harness().advance(0.3);
    key(eng::Nav::Down);  // shows the focus, on the first button
    EXPECT_EQ(focused(), "CreateButton");
    key(eng::Nav::Down);
    EXPECT_EQ(focused(), "JoinButton");
    key(eng::Nav::Confirm);
    f.harness().advance(0.3);
    EXPECT_TRUE(f.find(std::string(kScreen) + "/Join").activeInHierarchy());
    eng::TextInput& input = *f.find(std::string(kScreen) + "/Join/CodeInput").getComponent<eng::TextInput>();
    EXPECT_TRUE(input.focused());  // typing goes to the field at once
    f.BackKey();
    f.harness().advance(0.3);
    EXPECT_TRUE(f.find(std::string(kScreen) + "/Choice").activeInHierarchy());
    f.BackKey();
    f.harness().advance(0.3);
    EXPECT_FALSE(f.find(kScreen).activeInHierarchy());
}

TEST_F(FriendMatchTest, TheJoinScreenOpensWithTheCodeOfTheCommandLine) {
    FriendMatchManager::codeToJoin = "k7q-2xm";
    f.harness().loadScene(MainMenuScene::kName, MainMenuScene::build);
    f.harness().advanceFrames(2);
    eng::Node& join = f.find(std::string(kScreen) + "/Join");
    EXPECT_TRUE(join.activeInHierarchy());
    EXPECT_EQ(join.find("CodeInput")->getComponent<eng::TextInput>()->text, "k7q-2xm");
    EXPECT_TRUE(FriendMatchManager::codeToJoin.empty());
}

}  // namespace
}  // namespace dc::test
