// Scene changes and the play button's routing.
#include "shell/changeScene.h"

#include "economy/EnergyManager.h"
#include "online/NetworkCoreManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "shell/musicManager.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

namespace {

constexpr const char* kMainMenu = "mainMenu";
constexpr const char* kInvokeOnClick = "OnClick";

bool NetworkReachable() {
    return NetworkCoreManager::instance == nullptr || NetworkCoreManager::instance->checkForConnection();
}

}  // namespace

void changeScene::start() {
    CheckIfIsMainMenu();
    Init();
}

bool changeScene::InMainMenu() const {
    const eng::Scene* scene = engine().scenes().activeScene();
    return scene != nullptr && scene->name() == kMainMenu;
}

void changeScene::CheckIfIsMainMenu() {
    if (!InMainMenu()) {
        return;
    }
    // The start-up controller's MainMenuSceneIsLoaded (the daily-reward check) is called from here once
    // the start-up controller and the store manager exist.
}

void changeScene::Init() {
    if (!changeAutomatically) {
        return;
    }
    if (changeSceneDelay != 0) {
        invoke(kInvokeOnClick, changeSceneDelay, [this] { OnClick(); });
    } else {
        OnClick();
    }
}

void changeScene::OnClick() {
    if (InMainMenu()) {
        if (EnergyManager::instance != nullptr && EnergyManager::instance->currentOfflineEnergy < 1) {
            DialogManager::Instance().showDialog(DialogTypes::HealthStore, true);
            return;
        }
        if (!NetworkReachable()) {
            ShowNoInternetDialog();
            return;
        }
    }
    LoadNextScene(sceneName);
}

void changeScene::ShowNoInternetDialog() {
    DialogManager& dialogs = DialogManager::Instance();
    dialogs.showDialog(DialogTypes::NoInternet, true);
    if (Dialog* dialog = dialogs.getActiveDialog(DialogTypes::NoInternet)) {
        dialog->OnDialogConfirmed.removeAll();
        dialog->OnDialogConfirmed.add([this](const std::string&) { RetryFromNoInternetDialog(); });
    }
}

// The retry presses play again once the network is back; until then the dialog stays.
void changeScene::RetryFromNoInternetDialog() {
    if (!NetworkReachable()) {
        return;
    }
    DialogManager::Instance().hideDialog(DialogTypes::NoInternet);
    OnClick();
}

// The one place where a scene is loaded; the loading scene goes in here once it exists.
void changeScene::LoadNextScene(const std::string& name) {
    eng::SceneManager& scenes = engine().scenes();
    if (!scenes.hasScene(name)) {
        eng::Log::warning("changeScene: no scene named \"", name, "\" is registered");
        return;
    }
    scenes.loadScene(name);
    if (musicManager::instance != nullptr) {
        musicManager::instance->changeSceneMusicIfNeeded(name);
    }
}
