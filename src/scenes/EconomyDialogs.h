// The dialogs of the economy screens between matches: the energy store, the coin store, the daily
// reward, the army purchase question, not enough coins, and a purchase the device could not store.
#pragma once

#include <functional>

class DialogManager;
class MenuDialogs;

namespace EconomyDialogs {

// The coin store's advert item's hooks into the advert manager (see StoreItem).
struct Adverts {
    std::function<bool()> showRewardAD;  // false when no advert is ready yet
    std::function<void()> loadRewardAD;  // each time the coin store shows
    std::function<bool()> rewardADReady;
};

// Builds the templates (kept by the menu's template keeper) and their records on `manager`.
void Build(MenuDialogs& templates, DialogManager& manager, Adverts adverts = {});

}  // namespace EconomyDialogs
