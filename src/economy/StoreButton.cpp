// The main menu's store button.
#include "economy/StoreButton.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "ui/DialogManager.h"

void StoreButton::start() {
    if (auto* button = node().getComponent<eng::Button>()) {
        button->onClick.add([this] { StoreButtonClicked(); });
    }
    // The first showing: a button made in code is enabled before its settings are filled in.
    if (!loaded_ && loadRewardAD) {
        loadRewardAD();
    }
}

void StoreButton::onEnable() {
    if (loadRewardAD) {
        loaded_ = true;
        loadRewardAD();
    }
}

void StoreButton::StoreButtonClicked() {
    DialogManager::Instance().showDialog(DialogTypes::CoinStore, true);
}
