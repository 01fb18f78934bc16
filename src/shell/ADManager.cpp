// The game's adverts over the adverts layer.
#include "shell/ADManager.h"

#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "shell/musicManager.h"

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
}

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

void ADManager::ShowRewardAD() {
    if (!IsGooglePlayMode() || rewardedAd == nullptr) {
        return;
    }
    if (!rewardedAd->show()) {
        eng::Log::info("ADManager: the rewarded advert has not loaded yet");
    }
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
    GameplayManager::instance->AddCoinToMainPlayer(kRewardedADCoins);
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
