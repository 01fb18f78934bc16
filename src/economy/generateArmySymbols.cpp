// The army page.
#include "economy/generateArmySymbols.h"

#include <exception>
#include <string>

#include "data/ORMLayer.h"
#include "data/Player.h"
#include "economy/ArmySymbol.h"
#include "economy/WriteFailureNotice.h"
#include "economy/pagination.h"
#include "match/GameplayManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ScrollView.h"
#include "ui/DialogManager.h"
#include "ui/LanguageManager.h"
#include "ui/TextType.h"

// Builds one card for each army in the database and runs the page around the centred one: its
// name, price, buttons and page bullet. The scroll view's onCentered event reaches centerCallback,
// which keeps the card in latestCenteredObject; buying and choosing act on that card. Buying goes
// from PurchasedButtonClicked through a confirm dialog to PurchaseIt, choosing from
// DoneButtonClicked to SetUserCurrentArmy. Both write to the database before memory changes, and a
// refused write ends in Failed.
void generateArmySymbols::start() {
    armySpriteGOList.clear();
    if (ORMLayer::instance == nullptr || cardTemplate == nullptr || gridParentGO == nullptr) {
        eng::Log::warning("generateArmySymbols: no database, card template or grid; no cards are built");
        return;
    }
    if (scrollView != nullptr) {
        centeredListener_ = scrollView->onCentered.add([this](eng::Node& card) { centerCallback(card); });
    }
    for (const Army& army : ORMLayer::instance->getArmys()) {
        eng::Node& card = eng::Node::instantiate(*cardTemplate, *gridParentGO, {0, 0, 0});
        auto* symbol = card.getComponent<ArmySymbol>();
        if (symbol == nullptr) {
            symbol = &card.addComponent<ArmySymbol>();
        }
        // The position in this list is also the card's page index for the bullets, so both follow
        // the order of getArmys.
        armySpriteGOList.push_back(symbol);
        symbol->generatorScript = this;
        symbol->army = army;
        symbol->Refresh();
    }
    if (!armySpriteGOList.empty() && paginationGO != nullptr) {
        if (auto* bullets = paginationGO->getComponent<pagination>()) {
            bullets->setPageCount(static_cast<int>(armySpriteGOList.size()));
        }
    }
    reArrangeGrid();
    // The centred army's name follows a change of language.
    languageListener_ = LanguageManager::Get().onLanguageChange.add([this] {
        if (latestCenteredObject != nullptr) {
            setArmyTitle(LanguageManager::Get().GetLanguageTextText(latestCenteredObject->army->title));
        }
    });
    invoke("centerizeUserCurrentArmy", centerDelay, [this] { centerizeUserCurrentArmy(); });
}

void generateArmySymbols::onDestroy() {
    // An id is still 0 when start left early or had nothing to listen to, so each is tested before
    // removal.
    if (scrollView != nullptr && centeredListener_ != 0) {
        scrollView->onCentered.remove(centeredListener_);
    }
    if (languageListener_ != 0 && LanguageManager::instance != nullptr) {
        LanguageManager::instance->onLanguageChange.remove(languageListener_);
    }
}

Player* generateArmySymbols::PlayerOne() const {
    return GameplayManager::instance != nullptr ? GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne)
                                                : nullptr;
}

void generateArmySymbols::centerizeUserCurrentArmy() {
    Player* player = PlayerOne();
    if (player == nullptr || scrollView == nullptr) {
        return;
    }
    for (ArmySymbol* card : armySpriteGOList) {
        // Cards are matched by the army's id, not by idx or by place in the list.
        if (card->army && card->army->id == player->userProfile.currentArmyId) {
            scrollView->centerOn(card->node());
            return;
        }
    }
    eng::Log::warning("generateArmySymbols: the player's army ", player->userProfile.currentArmyId,
                      " is not offered; no card is centred");
}

void generateArmySymbols::centerCallback(eng::Node& centeredObject) {
    if (objectCenteredAudioSource != nullptr) {
        objectCenteredAudioSource->play();
    }
    auto* card = centeredObject.getComponent<ArmySymbol>();
    // The sound has already played; centring the same card again stops here, so its tween and the
    // buttons are left alone.
    if (card == nullptr || card == latestCenteredObject || !card->army) {
        return;
    }
    latestCenteredObject = card;
    scaleTo(card->node(), {1.2f, 1.2f, 1.2f}, 0.5f, {.ease = eng::Ease::OutElastic});
    for (ArmySymbol* other : armySpriteGOList) {
        if (other != card) {
            // Duration 0 puts the other cards back to normal size at once, while the centred one
            // takes half a second to spring to 1.2.
            scaleTo(other->node(), {1, 1, 1}, 0, {.ease = eng::Ease::OutElastic});
        }
    }
    const Army& army = *card->army;
    setArmyTitle(LanguageManager::Get().GetLanguageTextText(army.title));
    if (army.purchased) {
        hidePriceTitle();
        showDoneButton();
        hidePurchaseButton();
    } else {
        setArmyPrice(army.price);
        showPriceTitle();
        showPurchaseButton();
        hideDoneButton();
    }
    // This must come after the purchased test, whose buttons it overrides: a locked, unbought army
    // with a price of 300 still shows the 300, but neither button.
    if (!army.unlocked) {
        hidePurchaseButton();
        hideDoneButton();
    }
    for (int i = 0; i < static_cast<int>(armySpriteGOList.size()); ++i) {
        if (armySpriteGOList[i] == card) {
            setPaginationByIndex(i);
        }
    }
}

void generateArmySymbols::PurchasedButtonClicked() {
    Player* player = PlayerOne();
    if (latestCenteredObject == nullptr || player == nullptr) {
        return;
    }
    // A balance equal to the price is enough: for a price of 300, 300 coins lead to the confirm
    // dialog and 299 do not.
    if (player->userProfile.coin < latestCenteredObject->army->price) {
        ShowNotEnoughCoinDialog();
        return;
    }
    ShowConfirmDialog();
}

void generateArmySymbols::ShowNotEnoughCoinDialog() {
    DialogManager::Instance().showDialog(DialogTypes::notEnoughCoins, true);
}

void generateArmySymbols::ShowConfirmDialog() {
    DialogManager& dialogs = DialogManager::Instance();
    dialogs.showDialog(DialogTypes::ConfirmDialog, true);
    // Fetched after showing, as the title and the listener belong to the open dialog; null means
    // there is none to fill in.
    Dialog* confirm = dialogs.getActiveDialog(DialogTypes::ConfirmDialog);
    if (confirm == nullptr) {
        return;
    }
    confirm->title = LanguageManager::Get().GetLanguageTextArmy(*latestCenteredObject->army);
    confirm->setTitle();
    // Listeners from an earlier showing could otherwise remain, and one confirmation would run the
    // purchase more than once.
    confirm->OnDialogConfirmed.removeAll();
    confirm->OnDialogConfirmed.add([this](const std::string&) { PurchasedConfirmed(); });
}

void generateArmySymbols::PurchasedConfirmed() {
    // PurchaseIt has already told the player of a refused write, so the page just keeps its price
    // and buttons.
    if (latestCenteredObject == nullptr || !PurchaseIt(*latestCenteredObject)) {
        return;
    }
    hidePriceTitle();
    showDoneButton();
    hidePurchaseButton();
    // PlayerOne was found a moment ago: PurchaseIt returns true only with a player.
    PlayerOne()->onArmyPurchased.raise();
}

bool generateArmySymbols::PurchaseIt(ArmySymbol& card) {
    Player* player = PlayerOne();
    ORMLayer* database = ORMLayer::instance;
    if (player == nullptr || database == nullptr || !card.army) {
        return false;
    }
    const int price = card.army->price;
    try {
        // The army and its price are stored together, so a refusal neither takes coins nor gives the army.
        database->RunInTransaction([&] {
            // The purchase goes by the army's idx, while SetUserCurrentArmy goes by its id; they
            // are separate fields.
            database->PurchaceArmyByIndex(card.army->idx);
            database->UpdateCoin(-price);
        });
    } catch (const std::exception& error) {
        Failed("purchase", error);
        return false;
    }
    // Reached only after the commit: the card and the coins in memory now follow the database.
    card.army->purchased = true;
    card.unLockArmySymbol();
    player->UpdateCoin(-price, false);
    return true;
}

void generateArmySymbols::DoneButtonClicked() {
    // A selection that was not stored keeps the player on this page.
    if (latestCenteredObject == nullptr || !SetUserCurrentArmy(*latestCenteredObject)) {
        return;
    }
    if (goToMainTab) {
        goToMainTab();
    }
}

bool generateArmySymbols::SetUserCurrentArmy(ArmySymbol& card) {
    Player* player = PlayerOne();
    ORMLayer* database = ORMLayer::instance;
    if (player == nullptr || database == nullptr || !card.army) {
        return false;
    }
    const int id = card.army->id;
    try {
        // Stored before the profile in memory changes, so a refused write leaves the old army everywhere.
        const ArmyType type = database->GetArmyTypeById(id);
        // The type is read before this write, so a lookup that throws leaves the stored army as it
        // was.
        database->SetUserCurrentArmyId(id);
        player->userProfile.currentArmyId = id;
        player->userProfile.armyType = type;
    } catch (const std::exception& error) {
        Failed("selection", error);
        return false;
    }
    // Raised last, so listeners find the new id and type together in the profile.
    player->onCurrentArmyChange.raise();
    return true;
}

// Shared end of a refused purchase or selection: what completes the log line, and the notice is
// asked for before onStoreFailed is raised.
void generateArmySymbols::Failed(const char* what, const std::exception& error) {
    eng::Log::error("generateArmySymbols: the army ", what,
                    " was not stored, nothing changed: ", error.what());
    WriteFailureNotice::Show(failureDialog, error);
    onStoreFailed.raise();
}

void generateArmySymbols::setPaginationByIndex(int pageIndex) {
    if (paginationGO == nullptr) {
        return;
    }
    if (auto* bullets = paginationGO->getComponent<pagination>()) {
        bullets->setCurrentPageIndex(pageIndex);
    }
}

void generateArmySymbols::setArmyTitle(const std::string& title) {
    if (armyTitleLabel != nullptr) {
        armyTitleLabel->text = title;
    }
}

void generateArmySymbols::setArmyPrice(int price) {
    if (priceTitleLabel != nullptr) {
        priceTitleLabel->text = std::to_string(price);
    }
}

void generateArmySymbols::reArrangeGrid() {
    if (gridParentGO == nullptr) {
        return;
    }
    if (auto* grid = gridParentGO->getComponent<eng::Grid>()) {
        grid->reposition();
    }
}

// A null node is skipped, so callers need no test for an element the page lacks.
void generateArmySymbols::show(eng::Node* node, bool visible) {
    if (node != nullptr) {
        node->setActive(visible);
    }
}
