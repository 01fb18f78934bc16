// The daily reward dialog's content: a tap on the claim button opens the reward box, shows the reward
// and stores the coins; the dialog may be closed by its background 2.5 s later.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "ui/DialogTypes.h"

namespace eng {
class AudioSource;
class Label;
class Node;
class SkeletonAnimation;
}  // namespace eng

// Copied with its dialog; finds its parts by name below its node when it starts.
class DailyRewardDialog : public eng::Cloneable<DailyRewardDialog> {
public:
    // Settings: paths below the node.
    std::string buttonName = "ClaimButton";
    std::string rewardTextCoinName = "Rewards/CoinText";
    std::string rewardTextXPName = "Rewards/XPText";
    std::string boxArmatureName = "RewardBox";
    std::string claimClip = "sounds/reward_open.ogg";
    float closeToBackgroundDelay = 2.5f;  // seconds
    DialogTypes failureDialog = DialogTypes::errorDialog;

    eng::Node* button = nullptr;
    eng::Label* rewardTextCoin = nullptr;
    eng::Label* rewardTextXP = nullptr;
    eng::SkeletonAnimation* boxArmature = nullptr;
    eng::AudioSource* audioSource = nullptr;
    int rewardAmountCoin = 0;
    int rewardAmountXP = 0;

    void start() override;
    void DailyRewardClaimButtonClicked();

private:
    void Find();
    bool found_ = false;
};
