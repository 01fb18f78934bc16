// A castle's health over the battlefield: the fill bar and the counting number the player display shows
// for a side's castle (remaining share, current health), refreshed whenever that castle is hit.
#pragma once

#include <cstdint>

#include "match/MatchTypes.h"
#include "platform/core/Tween.h"
#include "platform/scene/Component.h"

namespace eng {
class FillSprite;
class Label;
}  // namespace eng
class Player;

class CastleHealthDisplay : public eng::Component {
public:
    PlayersSide playersSide = PlayersSide::PlayerOne;
    eng::FillSprite* progress = nullptr;  // remaining health as a fraction; may be null
    eng::Label* currentHealth = nullptr;  // counts to the current health; may be null
    float tweenDuration = 0.5f;           // seconds of each refresh

    void update() override;
    void onDestroy() override;

    // Shows the side's castle as it stands now, tweening from what is shown.
    void Refresh();
    // The health the label counts to and the share the bar fills to, from the last refresh.
    float shownHealth() const { return targetHealth_; }
    float shownShare() const { return targetShare_; }

private:
    void Bind(Player& player);

    Player* player_ = nullptr;
    std::uint64_t listener_ = 0;
    float fill_ = 1, count_ = 0;
    float targetShare_ = 1, targetHealth_ = 0;
    eng::TweenId fillTween_ = 0, countTween_ = 0;
};
