// The castle page's rules: the price of the next castle, whether the player can pay it, the upgrade
// itself, and the page's final look once the last castle is owned.
#pragma once

#include <optional>
#include <vector>

#include "data/Castle.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "ui/DialogTypes.h"

class Player;
namespace eng {
class Button;
class Label;
class Node;
}  // namespace eng

// Needs GameplayManager::instance with PlayerOne and ORMLayer::instance when the page initializes.
class CastleUpgrade : public eng::Component {
public:
    // Settings (the page builder wires them).
    eng::Label* priceTitleLabel = nullptr;
    eng::Button* upgradeButton = nullptr;
    eng::Node* upgradeButtonBack = nullptr;
    eng::Node* lockGO = nullptr;  // hidden in unlock mode, shown in last-castle mode
    eng::Color priceLabelUnlockModeColor = eng::Color::white();
    eng::Color priceLabelLockModeColor = eng::Color(1, 0.4f, 0.4f);
    std::vector<eng::Node*> disableTheseOnLastCastleMode;
    // Opened when the database refuses the upgrade.
    DialogTypes failureDialog = DialogTypes::errorDialog;
    double initializeDelay = 0.1;  // seconds after the page starts

    // State.
    Player* player = nullptr;
    std::optional<Castle> nextCastle;
    int upgradePrice = 0;
    // Raised after a refused upgrade (nothing was paid or changed), besides the failure dialog.
    eng::Event<> onUpgradeFailed;

    void start() override;
    void onDestroy() override;

    void InitializePage();
    void HandleUpgradeBtn();
    void UpgradeCastleClicked();
    bool CheckIfCoinIsEnough() const;
    void UpgradeCastle();
    bool InLastCastleMode() const { return initialized_ && !nextCastle; }

private:
    void UnlockMode();
    void LastCastleMode();
    void SetButtonState(bool canPay);

    bool initialized_ = false;
    eng::ListenerId coinListener_ = 0;
    eng::ListenerId clickListener_ = 0;
};
