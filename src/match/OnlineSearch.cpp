// The opponent search screen.
#include "match/OnlineSearch.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "match/GameplayManager.h"
#include "online/NetworkCoreManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/net/Reachability.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "ui/DialogManager.h"

namespace {

// Runs the search as named timers on the component: one keeps drawing random opponents, one polls
// the connection and one ends the search after a random delay. StartSearch builds the real players
// before that delay begins, so the wait is only for show. When it ends, SearchFinished stops the
// other two timers and hands over to a coroutine that fills the bar and opens the match scene. A
// failed set-up or a lost connection leads to the main menu instead. The scene references are
// tested for null, so the flow also runs without pictures, labels, sounds or a bar.
constexpr const char* kChooseRandomOpponent = "chooseRandomOpponent";
constexpr const char* kCheckConnection = "CheckConnection";
constexpr const char* kSearchFinished = "SearchFinished";
constexpr const char* kMatchScene = "mainGame";
constexpr const char* kMainMenuScene = "mainMenu";
constexpr const char* kQuestionMarks = "??????????";
constexpr int kFlagCount = 26;              // Flag_01 .. Flag_26
constexpr float kSmallestLoadStep = 0.01f;  // a bar that never grows would never open the match

// The device's reachability, the same test as the network manager's.
bool Connected(const std::function<bool()>& check) {
    // A check set from outside wins; the platform's own test is the last resort, used when no
    // network manager exists.
    if (check) {
        return check();
    }
    return NetworkCoreManager::instance != nullptr ? NetworkCoreManager::instance->checkForConnection()
                                                   : eng::Reachability::networkAvailable();
}

}  // namespace

void OnlineSearch::start() {
    // StartSearch arms the SearchFinished timer as its last step and returns before it on failure,
    // so a pending timer afterwards means the search is really under way.
    StartSearch();
    ToggleProgressFiller(false);
    // The search may already have ended (no controller, broken content); then nothing is watched.
    if (!searchIsFinished && isInvoking(kSearchFinished)) {
        invokeRepeating(kCheckConnection, 0, kConnectionCheckPeriod, [this] { CheckConnection(); });
    }
}

void OnlineSearch::onDestroy() {
    *alive_ = false;
}

void OnlineSearch::StartSearch() {
    float period = eng::Random::Range(0.2f, 0.3f);
    invokeRepeating(kChooseRandomOpponent, 0, period, [this] { chooseRandomOpponent(); });
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr) {
        eng::Log::error("OnlineSearch: no match controller, back to the main menu");
        LoadMainMenu();
        return;
    }
    try {
        gameplay->SetToOnlineSearching();
        gameplay->InitializePlayers();
        gameplay->comingFromPreviousScene = true;  // the match plays against the opponent shown here
        gameplay->UpdateThemes();
    } catch (const std::out_of_range& e) {
        // Broken content (a bot without its flag, a missing castle): no opponent can be shown.
        eng::Log::error("OnlineSearch: the opponent could not be set up: ", e.what());
        LoadMainMenu();
        return;
    }
    // Drawn only after the players exist: with the default settings the search lasts between 3 and
    // 6 seconds.
    float duration = eng::Random::Range(minSearchTimeDuration, maxSearchTimeDuration);
    invoke(kSearchFinished, duration, [this] { SearchFinished(); });
}

void OnlineSearch::chooseRandomOpponent() {
    if (audioSource != nullptr && !opponentRandomChangeSFXAudioClip.empty()) {
        audioSource->playOneShot(opponentRandomChangeSFXAudioClip);
    }
    // Integer ranges leave out their upper end, so this gives 0 to 4, the valid indexes of the
    // five pictures.
    int picture = eng::Random::Range(0, 5);
    if (characterSprite != nullptr) {
        characterSprite->picture = kOpponentPictures[picture];
    }
    // Gives 3 to 9 marks. The count must not exceed the ten characters of kQuestionMarks, because
    // the string below copies that many from it.
    int marks = eng::Random::Range(3, 10);
    if (characterNameLabel != nullptr) {
        characterNameLabel->text = std::string(kQuestionMarks, static_cast<size_t>(marks));
    }
    // The + 1 lets the last flag be drawn. A draw of 7 becomes "Flag_07", padded to two digits to
    // match the picture names.
    int flag = eng::Random::Range(1, kFlagCount + 1);
    char name[16];
    std::snprintf(name, sizeof name, "Flag_%02d", flag);
    eng::Color color = eng::Random::ColorHSV(0, 1, 0, 1, 0, 1).withAlpha(1);
    if (characterFlagSprite != nullptr) {
        characterFlagSprite->picture = name;
        characterFlagSprite->color = color;
    }
}

void OnlineSearch::CheckConnection() {
    if (!Connected(checkForConnection) && !searchIsFinished) {
        // The poll stops itself first, so one loss raises the dialog once and not again every 0.1
        // seconds.
        cancelInvoke(kCheckConnection);
        ConnectionLost();
    }
}

void OnlineSearch::ConnectionLost() {
    // Without this the search could still end and open the match behind the dialog.
    cancelInvoke(kSearchFinished);
    DialogManager& dialogs = DialogManager::Instance();
    dialogs.showDialog(DialogTypes::ConnectionLossWithoutRetry, true);
    Dialog* dialog = dialogs.getActiveDialog(DialogTypes::ConnectionLossWithoutRetry);
    if (dialog == nullptr) {
        // The scene offers no such dialog: without it the screen would wait for ever.
        eng::Log::warning("OnlineSearch: no ConnectionLossWithoutRetry dialog, back to the main menu");
        LoadMainMenu();
        return;
    }
    // The dialog may outlive this screen, so the listener holds only a weak pointer. It acts if
    // the flag still exists and onDestroy has not cleared it.
    std::weak_ptr<bool> alive = alive_;
    dialog->OnDialogConfirmed.add([this, alive](const std::string&) {
        if (auto a = alive.lock(); a && *a) {
            LoadMainMenu();
        }
    });
}

void OnlineSearch::SearchFinished() {
    // Stopped before anything is revealed, so no random picture can replace what the finished
    // search shows.
    cancelInvoke(kChooseRandomOpponent);
    searchIsFinished = true;
    cancelInvoke(kCheckConnection);
    startRoutine(AddFillerProgress());
    ToggleProgressFiller(true);
    ToggleSearchFinishedObjects();
    if (audioSource != nullptr && !opponentFoundAudioClip.empty()) {
        audioSource->playOneShot(opponentFoundAudioClip);
    }
}

// Each step is both the fill added and the seconds waited, so the whole bar takes less than a
// second. With steps of 0.25 it waits at 0.25, 0.5 and 0.75, then the fourth step reaches 1 and
// the match scene loads without a further wait. The fill is kept in a local, so the timing holds
// without a bar.
eng::Routine OnlineSearch::AddFillerProgress() {
    float fill = 0;
    if (fillerProgressBar != nullptr) {
        fillerProgressBar->fillAmount = 0;
    }
    while (true) {
        float step = std::max(eng::Random::Range(minLoadStepAmount, maxLoadStepAmount), kSmallestLoadStep);
        if (fill + step >= 1) {
            if (fillerProgressBar != nullptr) {
                fillerProgressBar->fillAmount = 1;
            }
            LoadNextScene();
            co_return;
        }
        fill += step;
        if (fillerProgressBar != nullptr) {
            fillerProgressBar->fillAmount = fill;
        }
        co_await eng::WaitSeconds{step};
    }
}

void OnlineSearch::ToggleProgressFiller(bool show) {
    if (fillerProgressBar != nullptr && fillerProgressBar->node().parent() != nullptr) {
        fillerProgressBar->node().parent()->setActive(show);
    }
}

void OnlineSearch::ToggleSearchFinishedObjects() {
    for (eng::Node* node : disableOnSearchFinished) {
        node->setActive(false);
    }
    for (eng::Node* node : enableOnSearchFinished) {
        node->setActive(true);
    }
}

void OnlineSearch::LoadNextScene() {
    ChangeScene(kMatchScene);
}

void OnlineSearch::LoadMainMenu() {
    ChangeScene(kMainMenuScene);
}

void OnlineSearch::ChangeScene(const std::string& sceneName) {
    // An unknown scene name is only logged and leaves this screen open.
    if (changeScene) {
        changeScene(sceneName);
    } else if (engine().scenes().hasScene(sceneName)) {
        engine().scenes().loadScene(sceneName);
    } else {
        eng::Log::warning("OnlineSearch: no scene named \"", sceneName, "\" is registered");
    }
}
