// The main menu's main page: the arena and castle, the play button, the store button and the place of
// the leaderboard panel.
#pragma once

#include "scenes/MenuContext.h"

namespace eng {
class Node;
}

namespace MainPage {

inline constexpr const char* kLeaderboardPanel = "LeaderboardPanel";

// Fills `page` (origin at the screen's centre when the page is shown).
void Build(eng::Node& page, MenuContext& menu);

}  // namespace MainPage
