// The main menu's leaderboard: one of its panels (no network, server error, or the board with the
// player's own block) and one row per entry, built from the row template inside the grid.
#pragma once

#include <vector>

#include "online/LeaderBoardTypes.h"
#include "platform/scene/Component.h"

namespace eng {
class Grid;
class Node;
}  // namespace eng

class LeaderBoardView : public eng::Component {
public:
    // Settings (the menu's builder sets them).
    eng::Node* noLeaderBoardPanel_NoInternet = nullptr;
    eng::Node* noLeaderBoardPanel_NoUsername = nullptr;
    eng::Node* noLeaderBoardPanel_ServerError = nullptr;
    eng::Node* leaderBoardPanel = nullptr;
    eng::Node* leaderBoardPanelUser = nullptr;
    eng::Grid* grid = nullptr;
    const eng::Node* rowTemplate = nullptr;  // a node with a LeaderBoardItemUI, kept outside the scene

    // Registers with the run's manager and fetches the board.
    void start() override;
    void onDestroy() override;

    void ShowXPScore();
    void RetryTalkingToServerClicked();
    void RetryCheckingInternetClicked();
    void HandleViewCondition(LeaderBoardCondition condition);
    void DrawLeaderBoardItems(const std::vector<LeaderBoardItemClass>& items);
    void DisableAllObjects();
    void ClearGrid(eng::Grid& gridP);
};
