// The main menu's leaderboard: one of its panels (no network, server error, or the board with the
// player's own block) and one row per entry, built from the row template inside the grid.
#pragma once

#include <vector>

#include "online/LeaderBoardTypes.h"
#include "platform/scene/Component.h"

namespace eng {
class Grid;
class Label;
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
    // The board's word when the week has no rows yet.
    eng::Node* emptyBoardMessage = nullptr;
    // The player's own block: the rank and score when the player is among the rows, else why not: the
    // edition posts no scores (GooglePlay), or the player is not on this week's board yet.
    eng::Node* ownStanding = nullptr;  // holds the two labels below
    eng::Label* ownRankLabel = nullptr;
    eng::Label* ownScoreLabel = nullptr;
    eng::Node* ownScoresNotSent = nullptr;
    eng::Node* ownNotRanked = nullptr;

    // Registers with the run's manager and fetches the board.
    void start() override;
    void onDestroy() override;

    void ShowXPScore();
    void RetryTalkingToServerClicked();
    void RetryCheckingInternetClicked();
    void HandleViewCondition(LeaderBoardCondition condition);
    void DrawLeaderBoardItems(const std::vector<LeaderBoardItemClass>& items);
    // Fills the player's own block from the rows (the player's row is the one with their nickname).
    void ShowOwnStanding(const std::vector<LeaderBoardItemClass>& items);
    void DisableAllObjects();
    void ClearGrid(eng::Grid& gridP);
};
