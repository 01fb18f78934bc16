// One item of a store page: coins for energy (Life) or a rewarded advert (RewardAD). It is enabled only
// while the player can pay for it; an advert item always is.
#pragma once

#include <functional>

#include "economy/StoreType.h"
#include "platform/scene/Component.h"

class Player;
namespace eng {
class TapArea;
}

class StoreItem : public eng::Cloneable<StoreItem> {
public:
    // Settings.
    StoreType type = StoreType::Life;
    int neededCoin = 0;  // price of a Life item
    int gainAmount = 0;  // energy points of a Life item
    // Shows the rewarded advert (the advert manager); called by a RewardAD item's tap.
    std::function<void()> showRewardAD;

    eng::TapArea* boxCollider = nullptr;
    bool initialized = false;

    void onEnable() override;
    void start() override;

    void Initialize();
    // A RewardAD item: shows the advert; other kinds do nothing (their page buys them).
    void OnClick();
    // Throws std::out_of_range for a kind outside StoreType.
    void CheckActiveness();
    void SetActivenessMode(bool activeOrDeActive);
    bool IsActive() const;

private:
    static Player* PlayerOne();
};
