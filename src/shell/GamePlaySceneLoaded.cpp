// The match scene's start hook.
#include "shell/GamePlaySceneLoaded.h"

#include "match/GameplayManager.h"
#include "platform/core/Log.h"

// Passes the scene's start on to GameplayManager, or logs an error when there is no instance to
// tell.
void GamePlaySceneLoaded::start() {
    if (GameplayManager::instance == nullptr) {
        eng::Log::error("GamePlaySceneLoaded: no match controller");
        return;
    }
    GameplayManager::instance->GameplaySceneLoaded();
}
