// The army tab's mark of an army for sale.
#include "ui/ArmyForSaleBadge.h"

#include <algorithm>

#include "data/ORMLayer.h"
#include "data/Player.h"
#include "match/GameplayManager.h"
#include "platform/scene/Node.h"

namespace {
// Shows or hides the node's first child by testing the stored armies against the first player's
// coins. Each enable schedules one delayed Bind and Refresh; Bind subscribes to the player's
// events, and these call Refresh again. The subscriptions outlast a disable and end in onDestroy.
constexpr const char* kBindInvoke = "BindArmyForSaleBadge";
}

// The price may equal the coins: with 300 coins an army at 300 counts, one at 301 does not.
bool ArmyForSaleBadge::AnyArmyForSale(const std::vector<Army>& armies, int coins) {
    return std::any_of(armies.begin(), armies.end(),
                       [coins](const Army& a) { return a.unlocked && !a.purchased && a.price <= coins; });
}

void ArmyForSaleBadge::onEnable() {
    cancelInvoke(kBindInvoke);
    invoke(kBindInvoke, kBindDelay, [this] {
        Bind();
        Refresh();
    });
}

void ArmyForSaleBadge::onDisable() {
    cancelInvoke(kBindInvoke);
}

void ArmyForSaleBadge::onDestroy() {
    subscriptions_.Clear();
}

void ArmyForSaleBadge::Bind() {
    GameplayManager* gameplay = GameplayManager::instance;
    Player* player = gameplay != nullptr ? gameplay->GetPlayer(PlayersSide::PlayerOne) : nullptr;
    // Existing subscriptions are kept, so enabling again does not double them.
    if (!subscriptions_.empty() || player == nullptr) {
        return;
    }
    subscriptions_.Add(gameplay->onPlayersInitialized, [this] {
        // Cleared first, since Bind returns early while subscriptions remain.
        subscriptions_.Clear();
        Bind();
        Refresh();
    });
    // Coins make an army affordable, a level unlocks one, a purchase takes one off the list.
    for (eng::Event<>* e : {&player->onCoinChanged, &player->onLevelChanged, &player->onArmyPurchased}) {
        subscriptions_.Add(*e, [this] { Refresh(); });
    }
}

void ArmyForSaleBadge::Refresh() {
    if (node().childCount() == 0) {
        return;
    }
    GameplayManager* gameplay = GameplayManager::instance;
    Player* player = gameplay != nullptr ? gameplay->GetPlayer(PlayersSide::PlayerOne) : nullptr;
    // Without a player or a database the mark is hidden.
    bool forSale = false;
    if (player != nullptr && ORMLayer::instance != nullptr) {
        forSale = AnyArmyForSale(ORMLayer::instance->getArmys(), player->GetCoin());
    }
    node().child(0).setActive(forSale);
}
