// The main menu's weekly leaderboard: a framed board with a scrolling list of rows, the player's own
// block, and the no-network and server-error panels with their retry buttons.
#pragma once

#include <memory>

#include "platform/core/Vec.h"

namespace eng {
class Node;
}
class LeaderBoardView;

namespace LeaderboardPanel {

// Builds the board of `size` logical pixels under `parent` (centred on it); the row template goes to
// `rowTemplateOwner`, who must keep it for as long as the board lives.
LeaderBoardView& Build(eng::Node& parent, eng::Vec2 size, std::unique_ptr<eng::Node>& rowTemplateOwner);

// The row template alone, for rows `width` wide (benchmarks and tests build rows from it).
std::unique_ptr<eng::Node> BuildRowTemplate(float width);

}  // namespace LeaderboardPanel
