// The main menu's store button.
#include "economy/StoreButton.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "ui/DialogManager.h"

void StoreButton::start() {
    if (auto* button = node().getComponent<eng::Button>()) {
        button->onClick.add([this] { StoreButtonClicked(); });
    }
    // The first showing: a scene sets the hook after adding the button, when onEnable has already run.
    if (!asked_) {
        AskForAdvert();
    }
}

void StoreButton::onEnable() {
    asked_ = false;
    AskForAdvert();
}

void StoreButton::AskForAdvert() {
    if (loadRewardAD) {
        loadRewardAD();
        asked_ = true;
    }
}

void StoreButton::StoreButtonClicked() {
    DialogManager::Instance().showDialog(DialogTypes::CoinStore, true);
}
