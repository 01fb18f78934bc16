// The results' account server requests through the real client against a scripted loopback server:
// the match score of the edition without adverts, and the nickname stored only once it is confirmed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopbackServers.h"
#include "match/GameplayManager.h"
#include "online/RegistrationManager.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"

namespace {

// Ends matches and changes the nickname through GameplayManager, then checks what reached a
// scripted server and what the database holds. The fixture prepares the profile, the server's
// address and token, and a match in battle, so a test can finish that match at once. Answers
// arrive only while frames run, so the tests wait with runUntil before they look at requests or
// outcomes.
class MatchResultsOnServerTest : public ::testing::Test {
protected:
    MatchResultsOnServerTest() {
        eng::Log::setEchoToStderr(false);
        // The profile is changed before GameplayManager exists, so the players set up below start
        // from these values.
        db.exec("update UserProfile set totalPlayedCount = 3, nickname = 'Old'");
        gameplay = &harness.root().createChild("GameplayManager").addComponent<GameplayManager>();
        gameplay->gameDownloadType = GameDownloadType::Direct;
        RegistrationManager::Get().baseUrl = server.baseUrl();
        RegistrationManager::Get().SetToken("tok");
        // This default answer means success; the result code travels in the body as a string.
        server.answer(200, R"({"error_code":"0"})");
        harness.advanceFrames(1);
        gameplay->InitializePlayers();
        // The state is set by hand so that BattleFinished can be called without playing a battle.
        gameplay->gameState = GameState::InBattle;
    }
    ~MatchResultsOnServerTest() override { eng::Log::setEchoToStderr(true); }

    // Frames until the predicate holds, letting the loopback server answer between them.
    bool runUntil(const std::function<bool()>& done, double seconds = 5.5) {
        return harness.advanceUntil(
            [&] {
                // The condition is tested before waiting, so one that already holds costs no
                // delay.
                if (done()) {
                    return true;
                }
                eng::HttpClient::shared().waitForActivity(50);
                return false;
            },
            seconds);
    }
    std::string nickname() { return db.text("select nickname from UserProfile"); }

    dc::test::HeadlessHarness harness{51};
    dc::test::TestDatabase db;
    dc::test::ScriptedServer server;
    // Owned by its node in the harness's scene, not by the fixture.
    GameplayManager* gameplay = nullptr;
};

}  // namespace

TEST_F(MatchResultsOnServerTest, AWonMatchPostsItsLeaderboardScore) {
    gameplay->BattleFinished(PlayersSide::PlayerOne, false);
    ASSERT_TRUE(runUntil([&] { return !server.requests().empty(); }));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/Palendra/api/v2/updateUserProfile/");
    // The ampersands on both sides make the match exact: a score of 200 would not pass for 20.
    EXPECT_NE(requests[0].body.find("&fields=dbox_score&values=20&"), std::string::npos) << requests[0].body;
}

TEST_F(MatchResultsOnServerTest, AResignationPostsNoScore) {
    gameplay->BattleFinished(PlayersSide::PlayerTwo, true);
    // The condition never holds, so this runs for the full second and gives an unwanted request
    // time to arrive.
    runUntil([] { return false; }, 1.0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(MatchResultsOnServerTest, TheNicknameIsStoredWhenTheServerConfirmsItAndKeptWhenItRefuses) {
    std::vector<std::string> outcomes;
    gameplay->UpdateUserNameOnServerAndDB(
        "Rostam", [&](const std::string&) { outcomes.push_back("ok"); },
        [&](const std::string& code) { outcomes.push_back("fail " + code); });
    // Straight after the call the old name must still be stored, because the new one waits for the
    // server's answer.
    EXPECT_EQ(nickname(), "Old");
    ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<std::string>{"ok"});
    EXPECT_EQ(nickname(), "Rostam");
    EXPECT_NE(server.requests().at(0).body.find("&fields=user_name&values=Rostam&"), std::string::npos);

    // The refusal also comes with HTTP status 200, so only the code in the body tells it from a
    // success.
    server.answer(200, R"({"error_code":"3000"})");
    outcomes.clear();
    gameplay->UpdateUserNameOnServerAndDB(
        "Sohrab", {}, [&](const std::string& code) { outcomes.push_back("fail " + code); });
    ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); }));
    // The server's code is handed to the failure callback unchanged.
    EXPECT_EQ(outcomes, std::vector<std::string>{"fail 3000"});
    EXPECT_EQ(nickname(), "Rostam");
    // The refused name must not reach the profile in memory either, or the game would show a name
    // that the database does not hold.
    EXPECT_EQ(gameplay->GetPlayer(PlayersSide::PlayerOne)->userProfile.nickname, "Rostam");
}
