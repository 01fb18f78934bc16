// The main menu scene "mainMenu": the player's values in the top bar, the pager with the main, castle and
// army pages, the tab bar, the menu's dialogs and the back key's exit question.
#pragma once

#include "platform/scene/Scene.h"

namespace MainMenuScene {

inline constexpr const char* kName = "mainMenu";

void build(eng::Scene& scene);

}  // namespace MainMenuScene
