// The main menu's weekly leaderboard: a framed board with a scrolling list of rows, the player's own
// block, and the no-network and server-error panels with their retry buttons.
#pragma once

#include <memory>

namespace eng {
class Node;
}
class LeaderBoardView;

namespace LeaderboardPanel {

constexpr float kWidth = 460;
constexpr float kHeight = 560;

// Builds the board under `parent` (centred on it); the row template is kept by `rowTemplateOwner`.
LeaderBoardView& Build(eng::Node& parent, std::unique_ptr<eng::Node>& rowTemplateOwner);

// The row template alone (benchmarks and tests build rows from it).
std::unique_ptr<eng::Node> BuildRowTemplate();

}  // namespace LeaderboardPanel
