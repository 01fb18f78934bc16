// The main menu's store button.
#include "economy/StoreButton.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "ui/DialogManager.h"

void StoreButton::start() {
    if (auto* button = node().getComponent<eng::Button>()) {
        button->onClick.add([this] { StoreButtonClicked(); });
    }
}

void StoreButton::onEnable() {
    if (loadRewardAD) {
        loadRewardAD();
    }
}

void StoreButton::StoreButtonClicked() {
    DialogManager::Instance().showDialog(DialogTypes::CoinStore, true);
}
