// A store page.
#include "economy/Store.h"

#include <exception>
#include <stdexcept>

#include "data/ORMLayer.h"
#include "data/Player.h"
#include "economy/EnergyManager.h"
#include "economy/StoreItem.h"
#include "economy/WriteFailureNotice.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

// Sells energy for coins and keeps the page's texts and its items' enabled state in step with
// both. Bind takes effect once, from start, and joins the parts: a Life item's button leads to
// ItemClicked, and an energy change to CheckRelatedActivenesses. A purchase runs from ItemClicked
// through LifeStoreItemClicked to ConvertCoinToLife, which commits to the database first and only
// then changes energy and the player in memory. Until Bind has run, onEnable does nothing, since
// no items or texts are known yet.
void Store::Bind() {
    if (bound_) {
        return;
    }
    bound_ = true;
    if (GameplayManager::instance != nullptr) {
        playerOne = GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne);
    }
    storeGeneralText = node().findDeep(storeGeneralTextName);
    storeFullText = node().findDeep(storeFullTextName);
    storeItems.clear();
    node().getComponentsInChildren(storeItems);
    for (StoreItem* item : storeItems) {
        if (item->type != StoreType::Life) {
            continue;
        }
        if (auto* button = item->node().getComponent<eng::Button>()) {
            // StoreItem::start adds OnClick to the same button, but that does nothing for a Life
            // item, so one tap buys once.
            button->onClick.add([this, item] { ItemClicked(*item); });
        }
    }
    if (EnergyManager::instance != nullptr) {
        energyListener_ =
            EnergyManager::instance->onEnergyChanged.add([this] { CheckRelatedActivenesses(); });
    }
}

void Store::start() {
    Bind();
    CheckGeneralActiveNess();
}

void Store::onEnable() {
    // The first showing is handled by start, once the page's items exist.
    if (bound_) {
        CheckGeneralActiveNess();
    }
}

void Store::onDestroy() {
    // The id stays 0 when Bind found no energy manager, and the manager itself may be gone before
    // the page.
    if (EnergyManager::instance != nullptr && energyListener_ != 0) {
        EnergyManager::instance->onEnergyChanged.remove(energyListener_);
    }
}

void Store::ItemClicked(StoreItem& storeItem) {
    if (storeItem.type != StoreType::Life) {
        throw std::out_of_range("Store::ItemClicked sells energy items only; an advert item shows itself");
    }
    LifeStoreItemClicked(storeItem);
    // Needed even though a rise in energy refreshes the page through its event: that event comes
    // before the coins in memory go down, so the items would be judged by the old balance.
    CheckStoreItemsActiveness();
    CheckGeneralActiveNess();
}

void Store::LifeStoreItemClicked(StoreItem& storeItem) {
    ConvertCoinToLife(storeItem.neededCoin, storeItem.gainAmount);
}

void Store::ConvertCoinToLife(int neededCoinAmount, int life) {
    ORMLayer* database = ORMLayer::instance;
    EnergyManager* energy = EnergyManager::instance;
    if (database == nullptr || energy == nullptr || playerOne == nullptr) {
        eng::Log::warning("Store: no database, energy manager or player; nothing is sold");
        return;
    }
    try {
        // The stored balance decides, not the one in memory; a price of 100 sells at exactly 100
        // coins and does nothing at 99.
        if (database->GetUserCoin() < neededCoinAmount) {
            return;
        }
        // The price is paid before the energy is added, both in one transaction. Full energy stays full
        // and the price is still taken: the page tells the player while energy is below its maximum.
        database->RunInTransaction([&] {
            database->UpdateCoin(-neededCoinAmount);
            if (!energy->OfflineEnergyIsMax()) {
                database->IncreaseOfflineEnergy(life, energy->maxOfflineEnergy);
            }
        });
    } catch (const std::exception& error) {
        eng::Log::error("Store: the purchase was not stored, nothing was paid: ", error.what());
        WriteFailureNotice::Show(failureDialog, error);
        onPurchaseFailed.raise();
        return;
    }
    // Memory and the screens follow only what the committed transaction stored.
    energy->LivesAddedOnDisk(life);
    playerOne->UpdateCoin(-neededCoinAmount, false);
}

void Store::CheckRelatedActivenesses() {
    CheckStoreItemsActiveness();
    CheckGeneralActiveNess();
}

void Store::CheckStoreItemsActiveness() {
    for (StoreItem* item : storeItems) {
        item->CheckActiveness();
    }
}

void Store::CheckGeneralActiveNess() {
    if (storeType != StoreType::Life) {
        return;
    }
    EnergyManager* energy = EnergyManager::instance;
    // Without an energy manager the page counts as full, so the full text shows.
    const bool belowMax = energy != nullptr && energy->currentOfflineEnergy < energy->maxOfflineEnergy;
    if (storeGeneralText != nullptr) {
        storeGeneralText->setActive(belowMax);
    }
    if (storeFullText != nullptr) {
        storeFullText->setActive(!belowMax);
    }
}
