// One store item.
#include "economy/StoreItem.h"

#include <stdexcept>

#include "data/Player.h"
#include "match/GameplayManager.h"
#include "platform/input/TapArea.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

// Enables an item while the player can pay for it, and handles the advert item's tap and its
// not-ready message. CheckActiveness decides from the type and the coins, and SetActivenessMode
// applies the answer to the tap area and the button; the page asks again after a purchase or an
// energy change. For an advert, OnClick puts the message up, and update or the next onEnable takes
// it down.
Player* StoreItem::PlayerOne() {
    return GameplayManager::instance != nullptr ? GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne)
                                                : nullptr;
}

void StoreItem::start() {
    // Also here: a component made in code is enabled before its settings are filled in.
    Initialize();
    CheckActiveness();
    if (auto* button = node().getComponent<eng::Button>()) {
        button->onClick.add([this] { OnClick(); });
    }
}

void StoreItem::onEnable() {
    Initialize();
    CheckActiveness();
    if (type == StoreType::RewardAD) {
        ShowNotReady(false);
        if (loadRewardAD) {
            loadRewardAD();
        }
    }
}

void StoreItem::update() {
    // The message is tested first, so readiness is polled only while it shows; an empty hook is
    // skipped, as calling it would throw.
    if (NotReadyShown() && rewardADReady && rewardADReady()) {
        ShowNotReady(false);
    }
}

void StoreItem::Initialize() {
    if (initialized) {
        return;
    }
    boxCollider = node().getComponent<eng::TapArea>();
    initialized = true;
}

void StoreItem::OnClick() {
    if (type == StoreType::RewardAD && showRewardAD) {
        // Without a ready video the tap would seem to do nothing: the player is told why.
        ShowNotReady(!showRewardAD());
    }
}

bool StoreItem::NotReadyShown() const {
    return notReadyText != nullptr && notReadyText->activeSelf();
}

void StoreItem::ShowNotReady(bool notReady) {
    // Found on first use: the item may be enabled before its dialog's other parts are copied.
    eng::Node* page = node().parent();
    if (notReadyText == nullptr && page != nullptr) {
        notReadyText = page->find(notReadyTextName);
    }
    if (caption == nullptr && page != nullptr) {
        caption = page->find(captionName);
    }
    if (notReadyText != nullptr) {
        notReadyText->setActive(notReady);
    }
    if (caption != nullptr) {
        caption->setActive(!notReady);
    }
}

void StoreItem::CheckActiveness() {
    switch (type) {
        case StoreType::RewardAD:
            SetActivenessMode(true);
            return;
        case StoreType::Life: {
            Player* player = PlayerOne();
            // No player means disabled; with a price of 50, 50 coins enable the item and 49 do
            // not.
            SetActivenessMode(player != nullptr && player->GetCoin() >= neededCoin);
            return;
        }
        case StoreType::Coin:
            break;
    }
    // Coin, which names a page, and values outside the enum end up here.
    throw std::out_of_range("StoreItem: an item is a Life or a RewardAD item, not a page kind");
}

void StoreItem::SetActivenessMode(bool activeOrDeActive) {
    // The page may call this before the item's own start, and the tap area must be looked up by
    // then.
    Initialize();
    if (boxCollider != nullptr) {
        boxCollider->setEnabled(activeOrDeActive);
    }
    if (auto* button = node().getComponent<eng::Button>()) {
        button->setInteractable(activeOrDeActive);
    }
}

bool StoreItem::IsActive() const {
    return boxCollider == nullptr || boxCollider->enabled();
}
