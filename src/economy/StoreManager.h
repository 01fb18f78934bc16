// The daily reward: whether 24 hours have passed since the last claim, the reward's amounts, and the
// claim stored together with its coins.
#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

// Lives for the whole run (the first one claims StoreManager::instance, a later one destroys itself).
// Reads and writes through ORMLayer::instance; local times are ticks of the engine's wall clock.
class StoreManager : public eng::Component, public eng::SingleInstance<StoreManager> {
public:
    static constexpr int kMinRewardCoin = 100, kMaxRewardCoin = 499;

    void awake() override;
    void onDestroy() override;

    // Opens the daily reward dialog (without its entrance tweens) when the player may claim; run each
    // time the main menu has loaded.
    void CheckForDailyReward();
    // A rolling 24 hours since the last claim on the local clock (0: never claimed). False without a
    // readable profile.
    bool CanClaimDailyRewardForToday() const;
    // Uniform in kMinRewardCoin..kMaxRewardCoin.
    int ComputeDailyRewardCoin() const;
    // 100..499 in the edition with adverts, 10..49 otherwise.
    int ComputeDailyRewardXP() const;
    // Stores the coins and the moment of the claim together, then credits the coins in memory. False
    // (nothing changed) when the database refused it.
    bool DailyRewardGained(int amount);
};
