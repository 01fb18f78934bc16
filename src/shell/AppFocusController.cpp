// Losing the match for leaving it.
#include "shell/AppFocusController.h"

#include "battle/BattleManager.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

void AppFocusController::awake() {
    focusListener_ =
        engine().input().onFocusChanged.add([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
    quitListener_ = engine().input().onQuit.add([this] { OnApplicationQuit(); });
}

void AppFocusController::onDestroy() {
    if (eng::Engine::exists()) {
        engine().input().onFocusChanged.remove(focusListener_);
        engine().input().onQuit.remove(quitListener_);
    }
}

bool AppFocusController::InTutorial() const {
    return GameplayManager::instance != nullptr && GameplayManager::instance->IsInTutorialMode();
}

void AppFocusController::OnApplicationFocus(bool hasFocus) {
    if (InTutorial()) {
        return;
    }
    const int64_t now = engine().wallClock().nowTicks();
    if (!hasFocus) {
        timeOfFocusLost = now;
        return;
    }
    // A focus that comes back without having gone (the window's first focus) is no absence.
    if (timeOfFocusLost != 0 && now - timeOfFocusLost > kAllowedAwayTicks) {
        eng::Log::info("AppFocusController: away for more than 10 s, the match is lost");
        LoseMatch();
    }
    timeOfFocusLost = 0;
}

void AppFocusController::OnApplicationQuit() {
    if (InTutorial()) {
        return;
    }
    // The results are saved at once, before the program's loop ends.
    LoseMatch();
}

void AppFocusController::LoseMatch() {
    if (BattleManager::instance == nullptr) {
        eng::Log::error("AppFocusController: no battle to lose");
        return;
    }
    // In pass and play the one holding the device, whose turn it is, left the match.
    const PlayersSide loser = GameplayManager::instance != nullptr
                                  ? GameplayManager::instance->ResigningSide()
                                  : PlayersSide::PlayerOne;
    BattleManager::instance->SideLost(loser, true);
}
