// Castle health over the battlefield, bound to one side's Player.
#include "ui/CastleHealthDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/CastleObject.h"
#include "data/Player.h"
#include "match/GameplayManager.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"

namespace {

// Draws one side's castle health as a bar and a number that glide to each new value. Update looks
// up the side's player every frame and binds to it when it changes; from then on the player's
// health event calls Refresh. Refresh works out the target health and share and starts a tween for
// each. The tweens write fill_ and count_ as they run, so these hold what is on screen and are
// where the next tween starts.
Player* CurrentPlayer(PlayersSide side) {
    return GameplayManager::instance != nullptr ? GameplayManager::instance->GetPlayer(side) : nullptr;
}

}  // namespace

void CastleHealthDisplay::update() {
    // The match controller builds the players after the scene starts and again for every match.
    Player* now = CurrentPlayer(playersSide);
    // When the player disappears, only the pointer is dropped and the last picture stays until
    // another player is bound.
    if (now != player_) {
        if (now != nullptr)
            Bind(*now);
        else
            player_ = nullptr;
    }
}

void CastleHealthDisplay::onDestroy() {
    // The old player may have been destroyed along with its match, so its pointer is only
    // compared, and it is used only while the game still reports it as current.
    if (player_ != nullptr && CurrentPlayer(playersSide) == player_)
        player_->onCastleHealthChanged.remove(listener_);
    player_ = nullptr;
}

void CastleHealthDisplay::Bind(Player& player) {
    if (player_ != nullptr && CurrentPlayer(playersSide) == player_)
        player_->onCastleHealthChanged.remove(listener_);
    player_ = &player;
    listener_ = player.onCastleHealthChanged.add([this] { Refresh(); });
    // The first picture shows the castle as it stands, without a tween.
    Refresh();
    // Refresh has just started tweens from the old picture, so the targets are copied and both
    // tweens cancelled. A castle at 600 of 800 then appears at once as 0.75 and 600.
    fill_ = targetShare_;
    count_ = targetHealth_;
    cancelTween(fillTween_);
    cancelTween(countTween_);
    if (progress != nullptr)
        progress->fillAmount = fill_;
    if (currentHealth != nullptr)
        currentHealth->text = std::to_string(static_cast<int>(std::lround(count_)));
}

void CastleHealthDisplay::Refresh() {
    if (player_ == nullptr)
        return;
    const UserProfile& p = player_->userProfile;
    const CastleObject* castle = p.castleObject;
    // The castle object's total counts only when positive; with no object or a total of 0, the
    // profile's castle health stands in.
    const float total = castle != nullptr && castle->totalHealth > 0 ? castle->totalHealth
                                                                     : static_cast<float>(p.castle.health);
    // Without a castle object the castle counts as full. Health 250 of 1000 gives a share of 0.25,
    // health -30 is shown as 0, and a total of 0 gives share 0 without dividing.
    targetHealth_ = std::max(0.0f, castle != nullptr ? castle->currentHealth : total);
    targetShare_ = total > 0 ? std::clamp(targetHealth_ / total, 0.0f, 1.0f) : 0;
    cancelTween(fillTween_);
    // Starting from fill_ lets a second hit during the tween carry on from the bar as drawn
    // instead of jumping.
    fillTween_ = tweenFloat(fill_, targetShare_, tweenDuration,
                            [this](float v) {
                                fill_ = v;
                                if (progress != nullptr)
                                    progress->fillAmount = v;
                            },
                            {.ease = eng::Ease::InBounce});
    cancelTween(countTween_);
    countTween_ = tweenFloat(count_, targetHealth_, tweenDuration,
                             [this](float v) {
                                 // The unrounded value is kept for the next tween; only the text
                                 // is rounded, so 249.6 reads 250.
                                 count_ = v;
                                 if (currentHealth != nullptr)
                                     currentHealth->text = std::to_string(static_cast<int>(std::lround(v)));
                             },
                             {.ease = eng::Ease::OutSine});
}
