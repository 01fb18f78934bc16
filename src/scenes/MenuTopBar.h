// The main menu's top bar: the player's flag, nickname, level and XP, coins with the coin store, lives with
// the time to the next one and the energy store, and the settings button.
#pragma once

#include "scenes/MenuContext.h"

namespace MenuTopBar {

// Under the menu's canvas (screen coordinates), over the pager.
void Build(MenuContext& menu);

}  // namespace MenuTopBar
