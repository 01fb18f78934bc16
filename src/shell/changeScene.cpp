// Routing between scenes.
#include "shell/changeScene.h"

#include "data/FreePlayStore.h"
#include "data/ORMLayer.h"
#include "economy/EnergyManager.h"
#include "match/GameplayManager.h"
#include "online/NetworkCoreManager.h"
#include "platform/core/Log.h"
#include "platform/net/Reachability.h"
#include "platform/scene/Engine.h"
#include "shell/LoadingSceneManager.h"
#include "shell/StartupCheck.h"
#include "shell/musicManager.h"
#include "ui/DialogManager.h"

namespace {

// Picks the scene that follows the active one and loads it, or stops and opens a dialog. start
// reports the main menu first, then Init calls OnClick at once or after the delay. OnClick
// overwrites sceneName on the splash and intro scenes and keeps the configured one elsewhere. From
// the main menu RouteFromMainMenu must agree first, and its network dialog leads back into
// OnClick, which repeats the checks.
constexpr const char* kOnClick = "OnClick";

bool NetworkReachable() {
    return NetworkCoreManager::instance != nullptr ? NetworkCoreManager::instance->checkForConnection()
                                                   : eng::Reachability::networkAvailable();
}

// The player's last free-play choices; the defaults without any.
FreePlaySetup StoredFreePlaySetup() {
    if (ORMLayer::instance == nullptr) {
        return {};
    }
    // Stays 1 when the read throws, so the stored choice is then clamped to one reached arena.
    int reachedArenas = 1;
    try {
        reachedArenas = FreePlayReachedArenas(*ORMLayer::instance);
    } catch (const std::exception& e) {
        eng::Log::warning("free play: the arenas reached could not be read (", e.what(), "); the first one");
    }
    return FreePlayStore::LoadSetup(ORMLayer::instance->connection())
        .value_or(FreePlaySetup{})
        .Clamped(reachedArenas);
}

}  // namespace

void changeScene::start() {
    CheckIfIsMainMenu();
    Init();
}

void changeScene::CheckIfIsMainMenu() {
    if (engine().scenes().activeSceneName() == kMenu) {
        StartupCheck::Get().MainMenuSceneIsLoaded();
    }
}

void changeScene::Init() {
    // Started twice (by the start-up check and by this scene's start) it still changes once.
    if (!changeAutomatically || isInvoking(kOnClick)) {
        return;
    }
    if (changeSceneDelay != 0) {
        invoke(kOnClick, changeSceneDelay, [this] { OnClick(); });
    } else {
        OnClick();
    }
}

bool changeScene::OnClick() {
    const std::string active = engine().scenes().activeSceneName();
    GameplayManager* gameplay = GameplayManager::instance;
    // Without a gameplay manager both flags are false, so the splash and intro scenes lead to the
    // main menu and the pointer is not used below.
    const bool showIntro = gameplay != nullptr && gameplay->showIntro;
    const bool showTutorial = gameplay != nullptr && gameplay->showTutorial;
    if (active == kSplash && startWithDemo && gameplay != nullptr) {
        // The flag is static and cleared here, so one request opens one demo and a later splash
        // screen takes the usual route.
        startWithDemo = false;
        FreePlaySetup demo = StoredFreePlaySetup();
        demo.opponent = FreePlayOpponent::Demo;
        gameplay->freePlay = demo;
        gameplay->showTutorial = false;
        gameplay->comingFromPreviousScene = false;
        sceneName = kMatch;
    } else if (active == kSplash) {
        // With both flags true the intro comes first and its own OnClick then goes to the match;
        // with both false the menu follows.
        sceneName = showIntro ? kIntro : showTutorial ? kMatch : kMenu;
    } else if (active == kIntro) {
        sceneName = showTutorial ? kMatch : kMenu;
    } else if (active == kMatch) {
        if (showTutorial) {
            gameplay->TutorialIsFinished();
        }
    } else if (active == kMenu && !RouteFromMainMenu()) {
        return false;
    }
    if (!LoadingSceneManager::LoadScene(sceneName)) {
        return false;
    }
    musicManager::Get().changeSceneMusicIfNeeded(sceneName);
    return true;
}

// Energy is tested before the network, so a player lacking both sees the energy store. Without an
// EnergyManager the energy test is skipped. freePlay is reset even when the route is then refused.
bool changeScene::RouteFromMainMenu() {
    if (GameplayManager::instance != nullptr) {
        GameplayManager::instance->freePlay.reset();  // the play button starts the main game
    }
    EnergyManager* energy = EnergyManager::instance;
    if (energy != nullptr && energy->currentOfflineEnergy < 1) {
        DialogManager::Instance().showDialog(DialogTypes::HealthStore, true);
        return false;
    }
    if (!NetworkReachable()) {
        ShowNoInternetDialog();
        return false;
    }
    return true;
}

void changeScene::ShowNoInternetDialog() {
    DialogManager& dialogs = DialogManager::Instance();
    dialogs.showDialog(DialogTypes::NoInternet, true);
    if (Dialog* dialog = dialogs.getActiveDialog(DialogTypes::NoInternet)) {
        // One retry per opening: the record's listeners stay attached while it is reused.
        dialog->OnDialogConfirmed.removeAll();
        dialog->OnDialogConfirmed.add([this](const std::string&) { RetryFromNoInternetDialog(); });
    }
}

void changeScene::RetryFromNoInternetDialog() {
    if (!NetworkReachable()) {
        return;
    }
    // Hidden before OnClick, which may open another dialog, such as the energy store.
    DialogManager::Instance().hideDialog(DialogTypes::NoInternet);
    OnClick();
}
