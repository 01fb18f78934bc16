// The daily reward.
#include "economy/StoreManager.h"

#include <exception>

#include "data/ORMLayer.h"
#include "data/Player.h"
#include "economy/WriteFailureNotice.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ticks.h"
#include "platform/scene/Engine.h"
#include "ui/DialogManager.h"

// Decides when the daily reward is due, draws its amounts and stores the claim.
// CheckForDailyReward opens the dialog when CanClaimDailyRewardForToday agrees; DailyRewardGained
// writes the coins and the claim in one transaction and then updates the player in memory. The
// stored claim time is what the next check reads, so a claim closes the reward for 24 hours.
void StoreManager::awake() {
    claimInstance(this);
}

void StoreManager::onDestroy() {
    releaseInstance(this);
}

void StoreManager::CheckForDailyReward() {
    DialogManager& dialogs = DialogManager::Instance();
    // Asked twice while it is open (two callers on the same visit), the dialog stays as it is.
    if (dialogs.getActiveDialog(DialogTypes::dailyReward) == nullptr && CanClaimDailyRewardForToday()) {
        dialogs.showDialog(DialogTypes::dailyReward, false);
    }
}

bool StoreManager::CanClaimDailyRewardForToday() const {
    if (ORMLayer::instance == nullptr) {
        return false;
    }
    try {
        // A last claim of 0 makes the difference far more than a day; a claim time ahead of the
        // clock makes it negative, and no reward is due.
        const std::int64_t last = ORMLayer::instance->GetLastDailyRewardClaimTime();
        const std::int64_t now = eng::Engine::current().wallClock().nowTicks();
        // As a difference: a stored claim near the end of the tick range must not wrap round to "due".
        return now - last >= eng::Ticks::perDay;
    } catch (const std::exception& error) {
        eng::Log::warning("StoreManager: the last claim cannot be read, no daily reward now: ", error.what());
        return false;
    }
}

int StoreManager::ComputeDailyRewardCoin() const {
    // The upper bound is excluded, so passing 499 + 1 makes 499 the highest draw.
    return eng::Random::Range(kMinRewardCoin, kMaxRewardCoin + 1);
}

int StoreManager::ComputeDailyRewardXP() const {
    // Without a match manager the larger amounts apply.
    const bool withAdverts = GameplayManager::instance == nullptr ||
                             GameplayManager::instance->gameDownloadType == GameDownloadType::GooglePlay;
    return withAdverts ? eng::Random::Range(100, 500) : eng::Random::Range(10, 50);
}

bool StoreManager::DailyRewardGained(int amount) {
    ORMLayer* database = ORMLayer::instance;
    if (database == nullptr) {
        return false;
    }
    try {
        database->RunInTransaction([&] {
            database->UpdateCoin(amount);
            database->DailyRewardClaimed();
        });
    } catch (const std::exception& error) {
        eng::Log::error("StoreManager: the daily reward was not stored: ", error.what());
        // Only the cause is kept here; no dialog opens, and the caller learns of the failure from
        // the result.
        WriteFailureNotice::Note(error);
        return false;
    }
    if (GameplayManager::instance != nullptr) {
        if (Player* player = GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne)) {
            player->UpdateCoin(amount, false);
        }
    }
    return true;
}
