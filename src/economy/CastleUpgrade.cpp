// The castle page's rules.
#include "economy/CastleUpgrade.h"

#include <exception>
#include <string>

#include "data/ORMLayer.h"
#include "data/Player.h"
#include "economy/WriteFailureNotice.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

// Runs the castle page from its first display to the last purchase. Starting hooks up the button
// and schedules the initialization, which looks up the player and the next castle and then listens
// for coin changes. Each coin change and each stored purchase leads back to HandleUpgradeBtn,
// which picks the unlock look or the last-castle look from whether nextCastle holds a value. Until
// initialization succeeds, initialized_ keeps taps and refreshes without effect.
void CastleUpgrade::start() {
    if (upgradeButton != nullptr) {
        clickListener_ = upgradeButton->onClick.add([this] { UpgradeCastleClicked(); });
    }
    invoke("InitializePage", initializeDelay, [this] { InitializePage(); });
}

// Both listeners capture this, so one left behind would call into a destroyed page. An id of 0
// means the listener was not added, as when the page goes away before its delayed initialization.
void CastleUpgrade::onDestroy() {
    if (player != nullptr && coinListener_ != 0) {
        player->onCoinChanged.remove(coinListener_);
    }
    if (upgradeButton != nullptr && clickListener_ != 0) {
        upgradeButton->onClick.remove(clickListener_);
    }
}

void CastleUpgrade::InitializePage() {
    if (GameplayManager::instance == nullptr || ORMLayer::instance == nullptr) {
        eng::Log::warning("CastleUpgrade: no player or database; the page stays as built");
        return;
    }
    player = GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne);
    if (player == nullptr) {
        eng::Log::warning("CastleUpgrade: PlayerOne is not built; the page stays as built");
        return;
    }
    try {
        nextCastle = ORMLayer::instance->GetNextCastle();
    } catch (const std::exception& error) {
        // A profile whose castle is missing from the content: the page stays as built, nothing to buy.
        eng::Log::warning("CastleUpgrade: the player's castle cannot be read; no upgrade offered: ",
                          error.what());
        return;
    }
    // Must be set before the call below, which returns at once while it is false. The early
    // returns above leave it false, so a tap then buys nothing.
    initialized_ = true;
    HandleUpgradeBtn();
    coinListener_ = player->onCoinChanged.add([this] { HandleUpgradeBtn(); });
}

// An empty nextCastle means there is no castle left to buy.
void CastleUpgrade::HandleUpgradeBtn() {
    if (!initialized_) {
        return;
    }
    if (nextCastle) {
        UnlockMode();
    } else {
        LastCastleMode();
    }
}

void CastleUpgrade::UnlockMode() {
    if (priceTitleLabel != nullptr) {
        priceTitleLabel->node().setActive(true);
    }
    if (upgradeButton != nullptr) {
        upgradeButton->node().setActive(true);
    }
    if (lockGO != nullptr) {
        lockGO->setActive(false);
    }
    // Stored before the coin check further down, which compares against this member and not
    // against nextCastle.
    upgradePrice = nextCastle->price;
    if (priceTitleLabel != nullptr) {
        priceTitleLabel->text = std::to_string(upgradePrice);
    }
    SetButtonState(CheckIfCoinIsEnough());
}

void CastleUpgrade::SetButtonState(bool canPay) {
    if (priceTitleLabel != nullptr) {
        priceTitleLabel->color = canPay ? priceLabelUnlockModeColor : priceLabelLockModeColor;
    }
    if (upgradeButton != nullptr) {
        upgradeButton->setInteractable(canPay);
        // The tap area is switched along with the button, where the node has one.
        if (auto* area = upgradeButton->node().getComponent<eng::TapArea>()) {
            area->setEnabled(canPay);
        }
    }
}

void CastleUpgrade::LastCastleMode() {
    // The page lives as long as the menu, so the final look brings back what unlock mode hid.
    if (lockGO != nullptr) {
        lockGO->setActive(true);
    }
    if (priceTitleLabel != nullptr) {
        priceTitleLabel->node().setActive(false);
    }
    if (upgradeButton != nullptr) {
        upgradeButton->node().setActive(false);
    }
    // UnlockMode does not show this node or the listed ones again, so they stay hidden once this
    // look is reached.
    if (upgradeButtonBack != nullptr) {
        upgradeButtonBack->setActive(false);
    }
    for (eng::Node* node : disableTheseOnLastCastleMode) {
        if (node != nullptr) {
            node->setActive(false);
        }
    }
}

void CastleUpgrade::UpgradeCastleClicked() {
    // Tested again at the tap, whatever state the button shows.
    if (initialized_ && nextCastle && CheckIfCoinIsEnough()) {
        UpgradeCastle();
    }
}

bool CastleUpgrade::CheckIfCoinIsEnough() const {
    // Having exactly the price is enough: 500 coins pay for a castle of 500.
    return player != nullptr && player->GetCoin() >= upgradePrice;
}

void CastleUpgrade::UpgradeCastle() {
    try {
        // The price and the castle are stored together; the page hears the coin change first, with the
        // castle just bought still as the next one, and is set right below.
        player->BuyNextCastle(upgradePrice);
    } catch (const std::exception& error) {
        // nextCastle and upgradePrice are untouched on this path, so the same castle stays on
        // offer for another try.
        eng::Log::error("CastleUpgrade: the upgrade was not stored, nothing was paid: ", error.what());
        WriteFailureNotice::Show(failureDialog, error);
        onUpgradeFailed.raise();
        return;
    }
    // Moves the page on to the castle after the one bought. With 900 coins and a price of 500, the
    // coin change compares the remaining 400 with the old 500 and shows the button as
    // unaffordable; if the following castle costs 300, the refresh here enables it again.
    nextCastle = ORMLayer::instance->GetNextCastle();
    HandleUpgradeBtn();
}
