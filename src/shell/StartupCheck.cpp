// The start-up check and the nickname sync of the edition without adverts.
#include "shell/StartupCheck.h"

#include <nlohmann/json.hpp>

#include "data/ORMLayer.h"
#include "economy/StoreManager.h"
#include "match/GameplayManager.h"
#include "online/NetworkCoreManager.h"
#include "online/RegistrationManager.h"
#include "platform/core/Log.h"
#include "platform/net/Reachability.h"
#include "platform/scene/Engine.h"
#include "shell/changeScene.h"
#include "ui/DialogManager.h"

namespace {
// Runs the start-up check as a chain of callbacks that leads to StartAutomaticSceneChange.
// MainBody tests the network, then either goes on with the stored nickname or asks the server for
// the user name and leaves the rest to the two answer handlers. The dialogs' confirmations lead
// back into MainBody, and isChecking keeps two checks from running at once.
constexpr const char* kSplashScene = "splashScreen";
}  // namespace

StartupCheck& StartupCheck::Get() {
    if (!instance) {
        eng::Engine::current()
            .scenes()
            .persistentRoot()
            .createChild("StartupCheck")
            .addComponent<StartupCheck>();
    }
    // Relies on awake() having run within addComponent, since that is where the new component
    // claims the instance.
    return *instance;
}

void StartupCheck::awake() {
    claimInstance(this);
}

void StartupCheck::start() {
    // The check belongs to the splash screen; made elsewhere on first use (the main menu's daily
    // reward), the instance only waits for its calls.
    if (instance == this && engine().scenes().activeSceneName() == kSplashScene) {
        // Reached only by the component that holds the instance; a duplicate stays idle.
        MainBody();
    }
}

void StartupCheck::onDestroy() {
    releaseInstance(this);
}

// Returns null outside the splash scene and also when that scene holds no changeScene, so callers
// must test the result.
changeScene* StartupCheck::SplashSceneChange() const {
    eng::Scene* scene = engine().scenes().activeScene();
    if (scene == nullptr || scene->name() != kSplashScene) {
        return nullptr;
    }
    return scene->root().getComponentInChildren<changeScene>();
}

void StartupCheck::MainBody() {
    if (isChecking) {
        return;
    }
    isChecking = true;
    if (!IsInternetConnected()) {
        ShowNoInternetDialog();
        // Cleared before leaving, because the dialog's retry enters through MainBody again and
        // would otherwise be turned away.
        isChecking = false;
        return;
    }
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr) {
        eng::Log::error("StartupCheck: no match controller; going on without the intro");
        StartAutomaticSceneChange();
        return;
    }
    if (gameplay->gameDownloadType == GameDownloadType::GooglePlay) {
        // A missing database layer counts as having no nickname, so the intro is shown then too.
        const bool noNickname =
            ORMLayer::instance == nullptr || ORMLayer::instance->GetUserNickName().empty();
        gameplay->SetShowingIntro(noNickname);
        // isChecking stays true on this path, so a later MainBody() returns at once and does not
        // start the scene change a second time.
        StartAutomaticSceneChange();
        return;
    }
    // Settled before the request goes out, so it holds whichever handler answers.
    gameplay->SetShowingIntro(false);
    RegistrationManager::Get().GetUserNameFromServer(
        [this](const std::string& text) { SetOurNickNameSameAsServerUserName(text); },
        [this](const std::string& errorCode) { FailedGettingUserNameFromServe(errorCode); });
}

bool StartupCheck::IsInternetConnected() const {
    // The network manager's own check comes first; the platform's is used while no manager exists.
    return NetworkCoreManager::instance != nullptr ? NetworkCoreManager::instance->checkForConnection()
                                                   : eng::Reachability::networkAvailable();
}

void StartupCheck::ShowNoInternetDialog() {
    DialogManager& dialogs = DialogManager::Instance();
    dialogs.showDialog(DialogTypes::NoInternet, true);
    if (Dialog* dialog = dialogs.getActiveDialog(DialogTypes::NoInternet)) {
        // Cleared first, so that after several showings one press still means one retry.
        dialog->OnDialogConfirmed.removeAll();
        dialog->OnDialogConfirmed.add([this](const std::string&) { RetryCheckingInternet(); });
    }
}

void StartupCheck::RetryCheckingInternet() {
    if (!IsInternetConnected()) {
        return;  // the dialog stays until a network is there
    }
    // Hidden before MainBody, which tests the network again and may have to show the same dialog
    // anew.
    DialogManager::Instance().hideDialog(DialogTypes::NoInternet);
    MainBody();
}

void StartupCheck::SetOurNickNameSameAsServerUserName(const std::string& text) {
    isChecking = false;
    // The answer is the server's: anything but an object with a text "userName" is a failed talk.
    nlohmann::json answer = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, malformed text parses to a discarded value, for which is_object() is
    // false. The tests run left to right, so the key is read only from an object that has it;
    // {"userName": 5} gets as far as is_string() and fails there.
    if (!answer.is_object() || !answer.contains("userName") || !answer["userName"].is_string()) {
        eng::Log::warning("StartupCheck: the account server's answer carries no user name");
        // The empty code stands for an answer that arrived but could not be used.
        FailedGettingUserNameFromServe("");
        return;
    }
    // An account the server knows no name for keeps the name the player already has.
    const std::string userName = answer["userName"].get<std::string>();
    if (!userName.empty()) {
        UpdateNickNameOnDB(userName);
    }
    StartAutomaticSceneChange();
    // After a retry the failure dialog is still up, since RetryTalkingToServer hides it only when
    // the network is gone.
    DialogManager::Instance().hideDialog(DialogTypes::FailedTalkingToServer);
}

void StartupCheck::FailedGettingUserNameFromServe(const std::string& errorCode) {
    isChecking = false;
    eng::Log::warning("StartupCheck: the user name could not be read from the server (code \"", errorCode,
                      "\")");
    DialogManager& dialogs = DialogManager::Instance();
    // A dialog that is still open already has its retry listener, so a repeated failure needs
    // nothing more than the log entry.
    if (dialogs.getActiveDialog(DialogTypes::FailedTalkingToServer) != nullptr) {
        return;
    }
    dialogs.showDialog(DialogTypes::FailedTalkingToServer, true);
    if (Dialog* dialog = dialogs.getActiveDialog(DialogTypes::FailedTalkingToServer)) {
        dialog->OnDialogConfirmed.removeAll();
        dialog->OnDialogConfirmed.add([this](const std::string&) { RetryTalkingToServer(); });
    }
}

void StartupCheck::RetryTalkingToServer() {
    if (!IsInternetConnected()) {
        // Makes way for the no-internet dialog that MainBody shows next. With a network this
        // dialog stays until a usable answer comes.
        DialogManager::Instance().hideDialog(DialogTypes::FailedTalkingToServer);
    }
    // A press while the last request is still running ends at the isChecking test, so no second
    // request goes out.
    MainBody();
}

void StartupCheck::UpdateNickNameOnDB(const std::string& nickname) {
    if (ORMLayer::instance != nullptr) {
        ORMLayer::instance->SetNickName(nickname);
    }
    GameplayManager* gameplay = GameplayManager::instance;
    // The player object holds its own copy of the name, updated even when there is no database
    // layer. The name is set before the event is raised, so listeners read the new one.
    if (Player* human = gameplay != nullptr ? gameplay->GetPlayer(PlayersSide::PlayerOne) : nullptr) {
        human->userProfile.nickname = nickname;
        human->onNickNameChanged.raise();
    }
}

void StartupCheck::MainMenuSceneIsLoaded() {
    if (StoreManager::instance == nullptr) {
        eng::Log::warning("StartupCheck: no store manager, no daily reward");
        return;
    }
    StoreManager::instance->CheckForDailyReward();
}

void StartupCheck::StartAutomaticSceneChange() {
    changeScene* change = SplashSceneChange();
    if (change == nullptr) {
        eng::Log::error("StartupCheck: the splash scene has no scene change");
        return;
    }
    // Set before Init(), so that the flag is in place when it runs.
    change->changeAutomatically = true;
    change->Init();
}
