// The dialogs of the economy screens between matches: the energy store, the coin store, the daily
// reward, the army purchase question, not enough coins, and a purchase the device could not store.
#pragma once

#include <functional>

class DialogManager;
class MenuDialogs;

namespace EconomyDialogs {

struct Adverts {
    std::function<void()> showRewardAD;  // the coin store's advert item
};

// Builds the templates (kept by the menu's template keeper) and their records on `manager`.
void Build(MenuDialogs& templates, DialogManager& manager, Adverts adverts = {});

}  // namespace EconomyDialogs
