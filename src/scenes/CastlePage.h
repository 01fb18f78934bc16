// The main menu's castle page: the current and next castle and the upgrade.
#pragma once

#include "scenes/MenuContext.h"

namespace eng {
class Node;
}

namespace CastlePage {

// Fills `page`, a page of the menu's pager whose origin is the screen's centre when it is shown
// (x -640..640, y -360..360; the top bar covers y < -265 and the tab bar y > 255).
void Build(eng::Node& page, MenuContext& menu);

}  // namespace CastlePage
