// The game built as the other edition than the configured one: its match controller starts in that
// edition, and the real splash screen behaves as it should: the store edition shows the intro on a
// first run, the edition without adverts never does and takes the nickname from the account server.
#include <gtest/gtest.h>

#include "LoopbackServers.h"
#include "match/BuildEdition.h"
#include "match/GameplayManager.h"
#include "online/RegistrationManager.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "support/FlowFixture.h"

namespace dc::test {
namespace {

constexpr GameDownloadType kThisEdition =
    DC_OTHER_EDITION_IS_DIRECT ? GameDownloadType::Direct : GameDownloadType::GooglePlay;

TEST(OtherEdition, TheProgramIsBuiltAsTheOtherEdition) {
    EXPECT_EQ(BuildEdition(), kThisEdition);
    HeadlessHarness h;
    auto& gameplay = h.root().createChild("GameplayManager").addComponent<GameplayManager>();
    EXPECT_EQ(gameplay.gameDownloadType, kThisEdition);
}

TEST(OtherEdition, AFirstRunStartsAsThisEditionDoes) {
    eng::Log::setEchoToStderr(false);
    AccountServerOnLoopback server;
    FlowFixture f("UPDATE UserProfile SET nickname = '', totalPlayedCount = 4");
    RegistrationManager::Get().baseUrl = server.baseUrl();
    // The account's name on the server, set through the game's own update request.
    bool named = false;
    RegistrationManager& manager = RegistrationManager::Get();
    manager.startRoutine(manager.CallUpdateUserProfile(
        {{"fields", "user_name"}, {"values", "Kaveh"}}, [&](const std::string&) { named = true; }, {},
        false));
    const auto runUntil = [&](const std::function<bool()>& done) {
        return f.harness().advanceUntil(
            [&] {
                eng::HttpClient::shared().waitForActivity(20);
                return done();
            },
            8);
    };
    ASSERT_TRUE(runUntil([&] { return named; }));

    f.open("splashScreen");
    if (kThisEdition == GameDownloadType::Direct) {
        EXPECT_TRUE(runUntil([&] { return f.sceneName() == "mainMenu"; }));
        EXPECT_EQ(f.database().text("SELECT nickname FROM UserProfile"), "Kaveh");
    } else {
        EXPECT_TRUE(runUntil([&] { return f.sceneName() == "intro"; }));
        EXPECT_EQ(f.database().text("SELECT nickname FROM UserProfile"), "");
    }
    eng::Log::setEchoToStderr(true);
}

}  // namespace
}  // namespace dc::test
