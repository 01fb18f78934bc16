// The arena themes.
#include "ui/display/ThemeManager.h"

#include <algorithm>
#include <string>

#include "data/Player.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"

ThemeManager::ThemeManager() {
    for (int i = 0; i < kThemeCount; ++i) {
        arena_Themes.push_back({i, {i, "Arena" + std::to_string(i)}});
    }
}

void ThemeManager::awake() {
    claimInstance(this, false);
}

void ThemeManager::start() {
    if (!showPlayerOneArenaOnStart || GameplayManager::instance == nullptr) {
        return;
    }
    if (Player* one = GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne)) {
        change_Arena_Theme(one->userProfile.arena.idx);
    }
}

void ThemeManager::onDestroy() {
    releaseInstance(this);
}

void ThemeManager::change_Arena_Theme(int themeID) {
    // Arenas past the tenth are a normal part of the game and wear the last theme; a negative index is
    // a fault.
    const int position = std::clamp(themeID, 0, kThemeCount - 1);
    if (themeID < 0) {
        eng::Log::warning("ThemeManager: no arena theme ", themeID, "; theme ", position, " is shown");
    }
    Current_Arena_Theme = arena_Themes[static_cast<size_t>(position)];
    On_Arena_ThemeChanged.raise();
}

void ThemeManager::refresh_Arena_Theme() {
    if (Current_Arena_Theme) {
        change_Arena_Theme(Current_Arena_Theme->themeKey);
    }
}
