// A store page: the energy store turns coins into energy through its items; the coin store holds the
// rewarded advert. The page keeps its items' enabled state in step with coins and energy.
#pragma once

#include <string>
#include <vector>

#include "economy/StoreType.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "ui/DialogTypes.h"

class Player;
class StoreItem;
namespace eng {
class Node;
}

// Lives in a dialog: copied from its template, it finds its items (every StoreItem below it) and its
// text by name when it starts. Needs EnergyManager::instance and ORMLayer::instance to sell energy.
class Store : public eng::Cloneable<Store> {
public:
    // Settings.
    StoreType storeType = StoreType::Life;
    std::string storeGeneralTextName = "GeneralText";      // shown while energy is below its maximum
    std::string storeFullTextName = "FullText";            // optional: shown instead while energy is full
    DialogTypes failureDialog = DialogTypes::errorDialog;  // opened when the database refuses a purchase

    std::vector<StoreItem*> storeItems;
    eng::Node* storeGeneralText = nullptr;
    eng::Node* storeFullText = nullptr;
    Player* playerOne = nullptr;
    // Raised after a refused purchase (nothing was paid or given), besides the failure dialog.
    eng::Event<> onPurchaseFailed;

    void start() override;
    void onEnable() override;
    void onDestroy() override;

    // Buys a Life item; any other kind is a programming error (std::out_of_range).
    void ItemClicked(StoreItem& storeItem);
    void LifeStoreItemClicked(StoreItem& storeItem);
    void ConvertCoinToLife(int neededCoinAmount, int life);
    void CheckRelatedActivenesses();
    void CheckStoreItemsActiveness();
    void CheckGeneralActiveNess();

private:
    void Bind();

    bool bound_ = false;
    eng::ListenerId energyListener_ = 0;
};
