// Assembling the "Play a friend" screen (see FriendMenu) over the main menu.
#pragma once

class FriendMenu;
namespace eng {
class Node;
}

namespace FriendScreen {

// Builds the screen, hidden, under `canvas` (screen space) and returns its controller.
FriendMenu& Build(eng::Node& canvas);

}  // namespace FriendScreen
