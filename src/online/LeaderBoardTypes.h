// The weekly leaderboard's kinds of board, what its view can show, and one fetched row.
#pragma once

#include <string>

enum class LeaderBoardScoreTypes { XP = 0 };

enum class LeaderBoardCondition { NoInternetConnection = 0, NoUserName = 2, ServerError = 3, Ready = 4 };

// One row as the server sent it; every field is text, `rank` the zero-based position.
struct LeaderBoardItemClass {
    std::string nickname;
    std::string score;
    std::string rank;
    std::string imageUrl;
    std::string flagPattern;
    std::string flagColor;
};
