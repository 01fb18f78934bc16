// The start-up of the edition without adverts against the reference account server on loopback: the
// intro is never shown, the server's user name replaces the stored nickname before the main menu opens,
// and a failed talk shows its dialog once, however often the retry fails, until a retry gets through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopbackServers.h"
#include "match/GameplayManager.h"
#include "online/RegistrationManager.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "shell/StartupCheck.h"
#include "support/FlowFixture.h"

namespace dc::test {
namespace {

// Runs the game's start-up frame by frame, from the splash screen to the main menu, against a
// loopback account server, and checks the stored nickname, the scenes loaded and the dialogs
// opened. The database starts with the nickname Old, so another value there at the end must have
// come through the server. A test prepares the server first, with nameOnServer or a refused
// address, then opens the splash and lets runUntil drive frames until the awaited state is
// reached. Retries are steered by changing baseUrl and networkUp before confirming a dialog.
class NicknameSyncTest : public ::testing::Test {
protected:
    NicknameSyncTest() : f("UPDATE UserProfile SET nickname = 'Old', totalPlayedCount = 4") {
        eng::Log::setEchoToStderr(false);
        RegistrationManager::Get().baseUrl = server.baseUrl();
        // Subscribed before any test opens a scene, so the list starts with the splash screen.
        f.engine().scenes().onSceneLoaded.add([this](const std::string& s) { scenes.push_back(s); });
    }
    ~NicknameSyncTest() override { eng::Log::setEchoToStderr(true); }

    // Frames until the predicate holds, letting the loopback server answer between them.
    bool runUntil(const std::function<bool()>& done, double seconds = 8) {
        return f.harness().advanceUntil(
            [&] {
                // Tested before the wait, so a condition that already holds costs no waiting time.
                if (done()) {
                    return true;
                }
                eng::HttpClient::shared().waitForActivity(20);
                return false;
            },
            seconds);
    }
    // The account's name on the server, set through the game's own update request.
    void nameOnServer(const std::string& name) {
        RegistrationManager& manager = RegistrationManager::Get();
        bool done = false;
        // A refusal records a test failure and leaves done false, so the wait below runs to its
        // limit and fails as well.
        manager.startRoutine(manager.CallUpdateUserProfile(
            {{"fields", "user_name"}, {"values", name}}, [&](const std::string&) { done = true; },
            [&](const std::string& code) { FAIL() << "the server refused the name: " << code; }, false));
        ASSERT_TRUE(runUntil([&] { return done; }));
    }
    void openSplashOfTheEditionWithoutAdverts() {
        f.open("splashScreen");
        // The instance is read only after the scene is open, and the type is set before the test
        // waits for the start-up to go on.
        GameplayManager::instance->gameDownloadType = GameDownloadType::Direct;
    }
    std::string storedNickname() { return f.database().text("SELECT nickname FROM UserProfile"); }
    Dialog* failedDialog() { return f.openDialog(DialogTypes::FailedTalkingToServer); }

    FlowFixture f;
    AccountServerOnLoopback server;
    std::vector<std::string> scenes;
};

}  // namespace

TEST_F(NicknameSyncTest, TheServersNameReplacesTheStoredOneAndTheMenuFollowsWithoutTheIntro) {
    nameOnServer("Kaveh");
    openSplashOfTheEditionWithoutAdverts();
    ASSERT_TRUE(runUntil([&] { return f.sceneName() == "mainMenu"; }));
    EXPECT_EQ(storedNickname(), "Kaveh");
    EXPECT_EQ(GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne)->userProfile.nickname, "Kaveh");
    EXPECT_FALSE(GameplayManager::instance->showIntro);
    // Comparing the whole list, in order, also rules out an intro scene loaded somewhere in
    // between.
    EXPECT_EQ(scenes, (std::vector<std::string>{"splashScreen", "loading", "mainMenu"}));
}

TEST_F(NicknameSyncTest, AnAccountTheServerHasNoNameForKeepsTheStoredNickname) {
    // No name was ever sent to this server, and the start-up must not treat that as a failed talk:
    // it still reaches the menu.
    openSplashOfTheEditionWithoutAdverts();
    ASSERT_TRUE(runUntil([&] { return f.sceneName() == "mainMenu"; }));
    EXPECT_EQ(storedNickname(), "Old");
}

TEST_F(NicknameSyncTest, ARefusedRequestShowsTheFailedTalkDialogAndKeepsTheSplash) {
    nameOnServer("Kaveh");
    // Changed only after nameOnServer, whose own request sends the stored number and would be
    // refused too.
    f.database().exec("UPDATE UserProfile SET mobileNumber = '12'");  // too short: the server refuses it
    openSplashOfTheEditionWithoutAdverts();
    ASSERT_TRUE(runUntil([&] { return failedDialog() != nullptr; }));
    // Three more seconds of frames give a late change of scene or nickname the time to show up.
    f.harness().advance(3);
    EXPECT_EQ(f.sceneName(), "splashScreen");
    EXPECT_EQ(storedNickname(), "Old");
    EXPECT_FALSE(StartupCheck::instance->isChecking);
}

TEST_F(NicknameSyncTest, WhileTheServerIsDownTheDialogOpensOnceAndARetryThatGetsThroughGoesOn) {
    nameOnServer("Kaveh");
    RegistrationManager::Get().baseUrl = refusedBaseUrl();
    openSplashOfTheEditionWithoutAdverts();
    f.harness().advanceFrames(1);
    int openings = 0;
    // The counter is attached before the wait for the first failure, so that opening is counted
    // too.
    DialogManager::instance->findDialog(DialogTypes::FailedTalkingToServer)->OnDialogOpened.add([&] {
        ++openings;
    });
    ASSERT_TRUE(runUntil([&] { return failedDialog() != nullptr; }));
    for (int retry = 0; retry < 3; ++retry) {
        f.confirm(DialogTypes::FailedTalkingToServer);
        ASSERT_TRUE(runUntil([&] { return !StartupCheck::instance->isChecking; }));
        f.harness().advance(0.5);
        EXPECT_NE(failedDialog(), nullptr) << "retry " << retry;
    }
    // Four attempts have failed by now, the first and three retries, yet the dialog opened a
    // single time and stayed.
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(f.sceneName(), "splashScreen");

    RegistrationManager::Get().baseUrl = server.baseUrl();
    f.confirm(DialogTypes::FailedTalkingToServer);
    ASSERT_TRUE(runUntil([&] { return f.sceneName() == "mainMenu"; }));
    EXPECT_EQ(storedNickname(), "Kaveh");
}

TEST_F(NicknameSyncTest, ARetryWithoutANetworkTradesTheFailedTalkForTheNoInternetDialog) {
    RegistrationManager::Get().baseUrl = refusedBaseUrl();
    openSplashOfTheEditionWithoutAdverts();
    ASSERT_TRUE(runUntil([&] { return failedDialog() != nullptr; }));
    // The server is still refused as well, so the NoInternet dialog shows that the missing network
    // decides which dialog a retry ends in.
    f.networkUp = false;
    f.confirm(DialogTypes::FailedTalkingToServer);
    f.harness().advance(0.5);
    EXPECT_EQ(failedDialog(), nullptr);
    EXPECT_NE(f.openDialog(DialogTypes::NoInternet), nullptr);
    RegistrationManager::Get().baseUrl = server.baseUrl();
    // Both the address and the network must be back before the confirmation, because the retry
    // needs the two of them.
    f.networkUp = true;
    f.confirm(DialogTypes::NoInternet);
    EXPECT_TRUE(runUntil([&] { return f.sceneName() == "mainMenu"; }));
}

}  // namespace dc::test
