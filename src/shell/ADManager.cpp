// The game's adverts over the adverts layer.
#include "shell/ADManager.h"

#include <exception>

#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "shell/musicManager.h"
#include "ui/DialogManager.h"

// Sets up two advert units once and then loads and shows them on request. awake claims the shared
// instance, and start wires the events of both units before any load is asked for. An earned
// reward travels from the unit's event through HandleUserEarnedReward to the GameplayManager as
// coins. IsGooglePlayMode gates start and the load and show calls, but the result screen's
// delegate runs in either edition.
void ADManager::awake() {
    claimInstance(this);
}

void ADManager::onDestroy() {
    releaseInstance(this);
}

void ADManager::start() {
    if (instance != this || initialized_ || !IsGooglePlayMode()) {
        return;
    }
    initialized_ = true;
    eng::Advert::initialize(advertAccountId);
    _ADRequest = eng::AdRequest{};
    RequestRewarded();
}

void ADManager::RequestRewarded() {
    if (rewardedAd == nullptr) {
        eng::Log::warning("ADManager: no rewarded advert unit in this scene");
        return;
    }
    WireAdvert(*rewardedAd, rewardedUnitId);
    rewardedAd->rewarded = true;
    rewardedAd->reward = {"coins", kRewardedADCoins};
    rewardedAd->onUserEarnedReward.add(
        [this](const eng::AdReward& reward) { HandleUserEarnedReward(reward); });
    // A shown advert is spent. The store button stays on screen under the coin store, so waiting for it
    // to show again would leave "Watch a video" dead until the menu loads anew.
    rewardedAd->onAdClosed.add([this] { LoadRewardAD(); });
}

// The load handlers capture this manager, whereas the music listeners look up the music manager
// when the event fires, as there may be none at that moment.
void ADManager::WireAdvert(eng::Advert& advert, const std::string& unitId) {
    advert.unitId = unitId;
    advert.onAdLoaded.add([this] { HandleOnAdLoaded(); });
    advert.onAdFailedToLoad.add([this](const std::string& reason) { HandleOnAdFailedToLoad(reason); });
    // The music pauses while an advert plays; a player's stored "off" stays off afterwards.
    advert.onAdOpening.add([] {
        if (musicManager::instance != nullptr)
            musicManager::instance->muteMusicVolumeTemporary();
    });
    advert.onAdClosed.add([] {
        if (musicManager::instance != nullptr)
            musicManager::instance->unMuteMusicVolumeTemporary();
    });
}

// Evaluated afresh on each call, so the answer follows whichever GameplayManager exists at the
// time.
bool ADManager::IsGooglePlayMode() const {
    // Without a match controller the build is taken for the edition that shows adverts (its default).
    return GameplayManager::instance == nullptr ||
           GameplayManager::instance->gameDownloadType == GameDownloadType::GooglePlay;
}

void ADManager::LoadRewardAD() {
    if (!IsGooglePlayMode() || rewardedAd == nullptr) {
        return;
    }
    rewardedAd->load(_ADRequest);
}

bool ADManager::ShowRewardAD() {
    if (!IsGooglePlayMode() || rewardedAd == nullptr) {
        return true;
    }
    if (rewardedAd->show()) {
        return true;
    }
    eng::Log::info("ADManager: the rewarded advert has not loaded yet");
    LoadRewardAD();  // after a failed load nothing else would ask again
    return false;
}

bool ADManager::IsRewardADReady() const {
    return rewardedAd != nullptr && rewardedAd->isLoaded();
}

void ADManager::HandleUserEarnedReward(const eng::AdReward& reward) {
    eng::Log::info("ADManager: reward earned: ", reward.type, " ", reward.amount);
    ClaimRewardedADReward();
}

void ADManager::ClaimRewardedADReward() {
    if (GameplayManager::instance == nullptr) {
        eng::Log::error("ADManager: no GameplayManager to credit the advert's coins to");
        return;
    }
    try {
        GameplayManager::instance->AddCoinToMainPlayer(kRewardedADCoins);
    } catch (const std::exception& error) {
        // Nothing was credited (the coins follow the file); the player is told instead of the game ending.
        eng::Log::error("ADManager: the advert's coins could not be stored: ", error.what());
        DialogManager::Instance().showDialog(DialogTypes::errorDialog, true);
    }
}

void ADManager::HandleOnAdLoaded() {
    eng::Log::info("ADManager: advert loaded");
}

void ADManager::HandleOnAdFailedToLoad(const std::string& reason) {
    eng::Log::info("ADManager: advert failed to load: ", reason);
}

void ADManager::ShowGameFinishAD(ResultScreenConfirmedDelegate confirmedDelegate) {
    gameFinishedADDelegate = std::move(confirmedDelegate);
    if (gameFinishedADDelegate) {
        gameFinishedADDelegate();
    }
}
