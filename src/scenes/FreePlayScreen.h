// Assembling the free-play set-up screen (see FreePlayMenu) over the main menu.
#pragma once

class FreePlayMenu;
namespace eng {
class Node;
}

namespace FreePlayScreen {

// Builds the screen, hidden, under `canvas` (screen space) and returns its controller.
FreePlayMenu& Build(eng::Node& canvas);

}  // namespace FreePlayScreen
