// The back key and the pause button in a match.
#include "ui/InGamePauseMenuDialogLuncher.h"

#include "match/GameplayManager.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

void InGamePauseMenuDialogLuncher::update() {
    if (engine().input().backKeyPressed()) {
        ShowExitDialogue();
    }
}

void InGamePauseMenuDialogLuncher::ShowExitDialogue() {
    if (GameplayManager::instance != nullptr) {
        GameplayManager::instance->ToggleInGamePauseMenu();
    }
}
