// The main menu's name change against the reference account server (and scripted servers) on loopback:
// a good name, a refused one, a failing server and no network, each with its dialog and retry.
#include <gtest/gtest.h>

#include "LoopbackServers.h"
#include "data/ORMLayer.h"
#include "online/PlayerSetter.h"
#include "online/RegistrationManager.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/TextInput.h"
#include "scenes/MainMenuFixture.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NameDialogs.h"
#include "ui/Dialog.h"

namespace {

using dc::test::AccountServerOnLoopback;
using dc::test::MainMenuFixture;
using dc::test::ScriptedServer;
using dc::test::SilentServer;

class PlayerSetterTest : public ::testing::Test {
protected:
    PlayerSetterTest() { eng::Log::setEchoToStderr(false); }
    ~PlayerSetterTest() override { eng::Log::setEchoToStderr(true); }

    void UseServer(const std::string& baseUrl) { RegistrationManager::Get().baseUrl = baseUrl; }
    PlayerSetter& Setter() { return *menu_.find("PlayerSetter").getComponent<PlayerSetter>(); }
    Dialog& Record(DialogTypes type) { return *menu_.dialogs().findDialog(type); }

    // Types the name into the open name-change dialog and presses its Apply button.
    void Confirm(const std::string& name) {
        if (!menu_.isOpen(DialogTypes::ChangeNeme))
            menu_.dialogs().showDialog(DialogTypes::ChangeNeme, false);
        Dialog& d = Record(DialogTypes::ChangeNeme);
        d._instantiatedGO->find("Panel/NameInput")->getComponent<eng::TextInput>()->setText(name);
        d.dialogConfirmed();
    }
    // Runs frames, letting the loopback server answer, until the name change is no longer on its way.
    void Settle() {
        menu_.harness().advanceUntil(
            [this] {
                eng::HttpClient::shared().waitForActivity(50);
                return !Setter().settingName && eng::HttpClient::shared().activeCount() == 0;
            },
            8);
        menu_.harness().advanceFrames(2);
    }
    std::string StoredNickname() {
        return menu_.database().text("SELECT nickname FROM UserProfile WHERE id = 1");
    }
    static size_t Posts(const ScriptedServer& server) {
        size_t n = 0;
        for (const auto& r : server.requests())
            n += r.method == "POST";
        return n;
    }

    MainMenuFixture menu_{"UPDATE UserProfile SET nickname = 'Old Name' WHERE id = 1"};
};

TEST_F(PlayerSetterTest, AGoodNameIsKeptOnlyOnceTheServerTookItAndTheDialogCloses) {
    AccountServerOnLoopback server;
    UseServer(server.baseUrl());
    NameDialogs::OpenNameChange(menu_.dialogs());
    // The dialog opens on the player's name, ready to type.
    eng::TextInput* input = Record(DialogTypes::ChangeNeme)
                                ._instantiatedGO->find("Panel/NameInput")
                                ->getComponent<eng::TextInput>();
    EXPECT_EQ(input->text, "Old Name");
    EXPECT_TRUE(input->focused());

    Confirm("Kaveh");
    EXPECT_EQ(StoredNickname(), "Old Name");  // nothing kept before the server answered
    Settle();
    EXPECT_EQ(StoredNickname(), "Kaveh");
    EXPECT_FALSE(menu_.isOpen(DialogTypes::ChangeNeme));
    EXPECT_FALSE(menu_.isOpen(DialogTypes::FailedTalkingToServer));
}

TEST_F(PlayerSetterTest, ARefusedNameKeepsTheOldOneAndShowsTheNotGoodNameDialog) {
    AccountServerOnLoopback server;
    UseServer(server.baseUrl());
    NameDialogs::OpenNameChange(menu_.dialogs());
    Confirm("The Admin");
    Settle();
    EXPECT_EQ(StoredNickname(), "Old Name");
    EXPECT_TRUE(menu_.isOpen(DialogTypes::NotGoodName));
    EXPECT_FALSE(menu_.isOpen(DialogTypes::FailedTalkingToServer));
    // OK returns to the name-change dialog for another try.
    Record(DialogTypes::NotGoodName).dialogConfirmed();
    menu_.harness().advance(0.5);
    EXPECT_FALSE(menu_.isOpen(DialogTypes::NotGoodName));
    EXPECT_TRUE(menu_.isOpen(DialogTypes::ChangeNeme));
    Confirm("Gordafarid");
    Settle();
    EXPECT_EQ(StoredNickname(), "Gordafarid");
}

TEST_F(PlayerSetterTest, TwoQuickConfirmationsSendOneRequestWithTheFirstName) {
    ScriptedServer server;
    server.answer(200, R"({"error_code": "0"})");
    UseServer(server.baseUrl());
    Confirm("First");
    Confirm("Second");
    Settle();
    ASSERT_EQ(Posts(server), 1u);
    for (const auto& r : server.requests()) {
        if (r.method == "POST") {
            EXPECT_NE(r.body.find("values=First"), std::string::npos) << r.body;
        }
    }
    EXPECT_EQ(StoredNickname(), "First");
}

TEST_F(PlayerSetterTest, AFailingServerShowsItsDialogOnceAndTheRetryWorksOnceTheServerIsBack) {
    UseServer(dc::test::refusedBaseUrl());
    Confirm("Sohrab");
    Settle();
    ASSERT_TRUE(menu_.isOpen(DialogTypes::FailedTalkingToServer));
    Dialog& failed = Record(DialogTypes::FailedTalkingToServer);
    eng::Node* shown = failed._instantiatedGO;
    // Retrying against a server that is still down keeps the one dialog.
    failed.dialogConfirmed();
    Settle();
    EXPECT_TRUE(menu_.isOpen(DialogTypes::FailedTalkingToServer));
    EXPECT_EQ(failed._instantiatedGO, shown);
    EXPECT_EQ(menu_.dialogs().getActiveDialogs().size(), 2u);  // the name change and the failure

    AccountServerOnLoopback server;
    UseServer(server.baseUrl());
    failed.dialogConfirmed();
    Settle();
    EXPECT_EQ(StoredNickname(), "Sohrab");
    EXPECT_FALSE(menu_.isOpen(DialogTypes::FailedTalkingToServer));
    EXPECT_FALSE(menu_.isOpen(DialogTypes::ChangeNeme));
}

TEST_F(PlayerSetterTest, WithoutANetworkNothingIsSentUntilTheNetworkIsBack) {
    ScriptedServer server;
    server.answer(200, R"({"error_code": "0"})");
    UseServer(server.baseUrl());
    menu_.networkUp = false;
    Confirm("Tahmineh");
    Settle();
    EXPECT_TRUE(menu_.isOpen(DialogTypes::NoInternet));
    EXPECT_EQ(Posts(server), 0u);
    // Retrying while still offline keeps the notice and sends nothing.
    Record(DialogTypes::NoInternet).dialogConfirmed();
    Settle();
    EXPECT_TRUE(menu_.isOpen(DialogTypes::NoInternet));
    EXPECT_EQ(Posts(server), 0u);

    menu_.networkUp = true;
    Record(DialogTypes::NoInternet).dialogConfirmed();
    Settle();
    EXPECT_FALSE(menu_.isOpen(DialogTypes::NoInternet));
    EXPECT_EQ(Posts(server), 1u);
    EXPECT_EQ(StoredNickname(), "Tahmineh");
}

TEST_F(PlayerSetterTest, TheLoadingDialogCoversTheMenuWhileTheNameTravelsAndTakesItsTaps) {
    SilentServer server;
    UseServer(server.baseUrl());
    Confirm("Rostam");
    menu_.harness().advance(1);
    ASSERT_TRUE(menu_.isOpen(DialogTypes::loading));
    // Neither a tap on the name dialog's close button nor the back key gets through.
    eng::Node* close = Record(DialogTypes::ChangeNeme)._instantiatedGO->find("Panel/CloseButton");
    menu_.Tap(MainMenuFixture::ScreenOf(*close));
    menu_.BackKey();
    menu_.harness().advance(0.5);
    EXPECT_TRUE(menu_.isOpen(DialogTypes::ChangeNeme));
    EXPECT_FALSE(menu_.isOpen(DialogTypes::ExitFromApp));
    // The time-out ends the request: the loading dialog gives way to the failure and its retry.
    menu_.harness().advance(5);
    EXPECT_FALSE(menu_.isOpen(DialogTypes::loading));
    EXPECT_TRUE(menu_.isOpen(DialogTypes::FailedTalkingToServer));
    EXPECT_EQ(StoredNickname(), "Old Name");
}

TEST_F(PlayerSetterTest, AnAnswerThatComesAfterTheMenuWasLeftReachesNoGoneSetter) {
    SilentServer server;
    UseServer(server.baseUrl());
    Confirm("Esfandiar");
    // The menu goes (a scene change the loading dialog cannot hold back) while the name travels.
    menu_.engine().scenes().loadScene(MainMenuScene::kName);
    menu_.harness().advanceFrames(2);
    const eng::Scene* second = menu_.engine().scenes().activeScene();
    // The time-out's failure finds no setter of the menu that asked: no retry dialog on the new menu.
    menu_.harness().advance(6);
    EXPECT_EQ(menu_.engine().scenes().activeScene(), second);
    EXPECT_FALSE(menu_.isOpen(DialogTypes::FailedTalkingToServer));
    EXPECT_FALSE(Setter().settingName) << "the new menu's setter was never busy";
    EXPECT_EQ(StoredNickname(), "Old Name");
}

TEST_F(PlayerSetterTest, ANameTheServerTookAfterTheMenuWasLeftIsStillKept) {
    ScriptedServer server;
    server.answer(200, R"({"error_code": "0"})");
    UseServer(server.baseUrl());
    Confirm("Tahmures");
    menu_.engine().scenes().loadScene(MainMenuScene::kName);
    menu_.harness().advanceFrames(1);
    menu_.SettleRequests();
    EXPECT_EQ(StoredNickname(), "Tahmures");
    EXPECT_TRUE(menu_.dialogs().getActiveDialogs().empty());
}

}  // namespace
