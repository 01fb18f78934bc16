// One row of the leaderboard: rank, nickname, score, flag, avatar picture and the gift marker of the
// first three places. Its parts are found by name under the row, so a copy of the template works alike.
#pragma once

#include <string>

#include "platform/core/Routine.h"
#include "platform/net/PictureCheck.h"
#include "platform/scene/Component.h"

namespace eng {
class Label;
class Node;
class Sprite;
}  // namespace eng

class LeaderBoardItemUI : public eng::Cloneable<LeaderBoardItemUI> {
public:
    // Settings: how long an avatar download may take (seconds of real time) and what it may be.
    double avatarTimeOut = 10;
    eng::PictureLimits avatarLimits;
    size_t nicknameLetters = 12;  // a longer nickname is cut there and ends in "…"

    // Found under the row at the first Set().
    eng::Label* nicknameLabel = nullptr;
    eng::Label* scoreLabel = nullptr;
    eng::Label* rankLabel = nullptr;
    eng::Sprite* avatarImage = nullptr;
    eng::Sprite* flagImage = nullptr;
    eng::Node* firstGo = nullptr;
    eng::Node* secondGo = nullptr;
    eng::Node* thirdGo = nullptr;

    LeaderBoardItemUI() = default;
    LeaderBoardItemUI(const LeaderBoardItemUI& other);  // settings only; parts are found again

    // The nickname as a row shows it: at most `letters` characters, shaped for display.
    static std::string ShortNickname(const std::string& nickname, size_t letters);

    void Set(const std::string& nickname, const std::string& score, int rank, const std::string& textureUrl,
             const std::string& flagPattern, const std::string& flagColor, bool showGifts);
    // Downloads the avatar once per run and address; a refused or failed one leaves the default picture.
    eng::Routine LoadAvatarImage(std::string url);

    // The key under which a downloaded avatar is drawn.
    static std::string AvatarKey(const std::string& url) { return "avatar:" + url; }

private:
    void FindParts();
    void ShowFlag(const std::string& flagPattern, const std::string& flagColor);
};
