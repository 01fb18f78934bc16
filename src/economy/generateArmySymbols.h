// The army page: builds the carousel of army cards, shows the centred army's title, price and buttons,
// buys an army after a confirmation and selects the army that fights in the player's matches.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "ui/DialogTypes.h"

class ArmySymbol;
class Player;
namespace eng {
class AudioSource;
class Label;
class Node;
class ScrollView;
}  // namespace eng

// Needs GameplayManager::instance with PlayerOne and ORMLayer::instance when it starts.
class generateArmySymbols : public eng::Component {
public:
    // Settings (the page builder wires them).
    std::function<void()> goToMainTab;        // the main menu's tab pager
    const eng::Node* cardTemplate = nullptr;  // carries an ArmySymbol
    eng::ScrollView* scrollView = nullptr;    // the carousel; its content is gridParentGO
    eng::Node* gridParentGO = nullptr;
    eng::Label* priceTitleLabel = nullptr;
    eng::Label* armyTitleLabel = nullptr;
    eng::Node* priceTitleGO = nullptr;
    eng::Node* doneButtonGO = nullptr;
    eng::Node* purchaseButtonGO = nullptr;
    eng::Node* paginationGO = nullptr;
    eng::AudioSource* objectCenteredAudioSource = nullptr;
    double centerDelay = 0.3;  // seconds from the start to centring the player's army
    // Opened when the database refuses a purchase or a selection.
    DialogTypes failureDialog = DialogTypes::errorDialog;

    // State.
    std::vector<ArmySymbol*> armySpriteGOList;
    ArmySymbol* latestCenteredObject = nullptr;
    // Raised after a refused purchase or selection (nothing changed), besides the failure dialog.
    eng::Event<> onStoreFailed;

    void start() override;
    void onDestroy() override;

    void centerizeUserCurrentArmy();
    void centerCallback(eng::Node& centeredObject);
    void PurchasedButtonClicked();
    void DoneButtonClicked();
    void PurchasedConfirmed();
    // False when the database refused it; then nothing changed.
    bool PurchaseIt(ArmySymbol& card);
    bool SetUserCurrentArmy(ArmySymbol& card);
    void ShowConfirmDialog();
    void ShowNotEnoughCoinDialog();
    void setPaginationByIndex(int pageIndex);

    void showPriceTitle() { show(priceTitleGO, true); }
    void hidePriceTitle() { show(priceTitleGO, false); }
    void showDoneButton() { show(doneButtonGO, true); }
    void hideDoneButton() { show(doneButtonGO, false); }
    void showPurchaseButton() { show(purchaseButtonGO, true); }
    void hidePurchaseButton() { show(purchaseButtonGO, false); }
    void setArmyTitle(const std::string& title);
    void setArmyPrice(int price);
    void reArrangeGrid();

private:
    static void show(eng::Node* node, bool visible);
    Player* PlayerOne() const;
    void Failed(const char* what, const std::exception& error);

    eng::ListenerId centeredListener_ = 0;
    eng::ListenerId languageListener_ = 0;
};
