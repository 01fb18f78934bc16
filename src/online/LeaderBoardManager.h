// Fetches this week's leaderboard from the account server, one fetch at a time, keeps the rows of the
// last good answer and hands them to the main menu's view. One manager lives for the whole run.
#pragma once

#include <string>
#include <vector>

#include "online/LeaderBoardTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

class LeaderBoardView;

class LeaderBoardManager : public eng::Component, public eng::SingleInstance<LeaderBoardManager> {
public:
    static constexpr size_t kMaxRows = 30;

    LeaderBoardView* leaderBoardView = nullptr;  // the current menu's view; cleared when it goes
    std::vector<LeaderBoardItemClass> leaderBoardItemsClasses;
    bool reloading = false;
    LeaderBoardScoreTypes leaderBoardScoreType = LeaderBoardScoreTypes::XP;

    // The live manager, created on the persistent root when there is none yet.
    static LeaderBoardManager& Get();

    void awake() override { claimInstance(this); }
    void onDestroy() override { releaseInstance(this); }

    // Starts a fetch unless one is running; without a network shows the no-internet panel and asks nothing.
    void Reload(LeaderBoardScoreTypes type);
    void SuccessGettingLeaderBoard(const std::string& text);
    void FailedGettingLeaderBoard(const std::string& errorCode);
    void ClearItem() { leaderBoardItemsClasses.clear(); }
    void AddItem(std::string nickname, std::string score, std::string rank, std::string imageUrl,
                 std::string flagPattern, std::string flagColor);
    void DrawLeaderBoard();

private:
    void ShowCondition(LeaderBoardCondition condition);
};
