// The game's adverts: the rewarded advert of the coin store (25 coins, stored at once, only when it was
// watched to its end); no advert follows a match, and the second edition shows none at all.
#pragma once

#include <functional>
#include <string>

#include "platform/device/Advert.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

// Lives for the whole run (the first one claims ADManager::instance, a later one destroys itself).
class ADManager : public eng::Component, public eng::SingleInstance<ADManager> {
public:
    using ResultScreenConfirmedDelegate = std::function<void()>;

    static constexpr int kRewardedADCoins = 25;

    // Settings.
    std::string advertAccountId;
    std::string rewardedUnitId;
    // The adverts layer's unit, set by the scene (its overlay is a child of this node).
    eng::Advert* rewardedAd = nullptr;

    eng::AdRequest _ADRequest;
    ResultScreenConfirmedDelegate gameFinishedADDelegate;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Wires the rewarded advert; after each showing (watched or closed early) the next one loads at once.
    void RequestRewarded();
    bool IsGooglePlayMode() const;
    // The store button and the coin store's advert item, each time they become visible; ignored while an
    // advert is loading, loaded or showing.
    void LoadRewardAD();
    // The coin store's advert item: shows the advert if it has loaded. False when this edition offers
    // adverts and none is ready yet (a load is then started), so the store can tell the player.
    bool ShowRewardAD();
    bool IsRewardADReady() const;
    void HandleUserEarnedReward(const eng::AdReward& reward);
    // Credits and stores the 25 coins; a refused write is logged and shown as the error dialog.
    void ClaimRewardedADReward();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& reason);

    // The result screen's confirmation: the delegate (the way back to the menu) is kept and runs at once;
    // no advert is shown after a match.
    void ShowGameFinishAD(ResultScreenConfirmedDelegate confirmedDelegate);

private:
    void WireAdvert(eng::Advert& advert, const std::string& unitId);
    bool initialized_ = false;
};
