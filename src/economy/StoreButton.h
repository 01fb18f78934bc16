// The main menu's store button: opens the coin store, and asks for a rewarded advert to be loaded each
// time it shows, so that one is ready when the store opens.
#pragma once

#include <functional>

#include "platform/scene/Component.h"

class StoreButton : public eng::Cloneable<StoreButton> {
public:
    // Loads a rewarded advert (the advert manager).
    std::function<void()> loadRewardAD;

    void start() override;
    void onEnable() override;

    void StoreButtonClicked();

private:
    void AskForAdvert();
    bool asked_ = false;  // the hook ran for the current showing
};
