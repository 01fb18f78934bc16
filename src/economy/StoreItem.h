// One item of a store page: coins for energy (Life) or a rewarded advert (RewardAD). It is enabled only
// while the player can pay for it; an advert item always is.
#pragma once

#include <functional>
#include <string>

#include "economy/StoreType.h"
#include "platform/scene/Component.h"

class Player;
namespace eng {
class Node;
class TapArea;
}  // namespace eng

class StoreItem : public eng::Cloneable<StoreItem> {
public:
    // Settings.
    StoreType type = StoreType::Life;
    int neededCoin = 0;  // price of a Life item
    int gainAmount = 0;  // energy points of a Life item
    // A RewardAD item's hooks into the advert manager: show the advert (false when none is ready yet),
    // ask for one to load (each time the item shows), and whether one is ready.
    std::function<bool()> showRewardAD;
    std::function<void()> loadRewardAD;
    std::function<bool()> rewardADReady;
    // A RewardAD item's message that the video is not ready yet, shown after a tap that found none in
    // place of the caption, until one is ready or the item shows again. Both are found by name among
    // the item's siblings (the item is copied with its dialog); either may be missing.
    std::string notReadyTextName = "NotReady";
    std::string captionName = "Caption";
    eng::Node* notReadyText = nullptr;
    eng::Node* caption = nullptr;

    eng::TapArea* boxCollider = nullptr;
    bool initialized = false;

    void onEnable() override;
    void start() override;
    void update() override;

    void Initialize();
    // A RewardAD item: shows the advert, or says that it is not ready yet; other kinds do nothing
    // (their page buys them).
    void OnClick();
    bool NotReadyShown() const;
    // Throws std::out_of_range for a kind outside StoreType.
    void CheckActiveness();
    void SetActivenessMode(bool activeOrDeActive);
    bool IsActive() const;

private:
    static Player* PlayerOne();
    void ShowNotReady(bool notReady);
};
