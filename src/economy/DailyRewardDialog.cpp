// The daily reward dialog's content.
#include "economy/DailyRewardDialog.h"

#include "economy/StoreManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "ui/DialogManager.h"

// Fills the daily reward dialog and handles the claim. Find looks up the named children once, and
// both start and the click call it, so either may come first. A click shows the amounts, plays the
// opening and then asks StoreManager to store the reward. If storing fails, the reward dialog
// gives way to the failure dialog.
void DailyRewardDialog::Find() {
    if (found_) {
        return;
    }
    found_ = true;
    button = node().find(buttonName);
    if (eng::Node* n = node().find(rewardTextCoinName)) {
        rewardTextCoin = n->getComponent<eng::Label>();
    }
    if (eng::Node* n = node().find(rewardTextXPName)) {
        rewardTextXP = n->getComponent<eng::Label>();
    }
    if (eng::Node* n = node().find(boxArmatureName)) {
        boxArmature = n->getComponent<eng::SkeletonAnimation>();
    }
    audioSource = node().getComponent<eng::AudioSource>();
    if (audioSource == nullptr) {
        // Added when absent, so audioSource is set once Find has run and the claim can play it
        // without a null check.
        audioSource = &node().addComponent<eng::AudioSource>();
    }
    audioSource->clip = claimClip;
}

void DailyRewardDialog::start() {
    Find();
    if (button != nullptr) {
        if (auto* b = button->getComponent<eng::Button>()) {
            b->onClick.add([this] { DailyRewardClaimButtonClicked(); });
        }
    }
}

void DailyRewardDialog::DailyRewardClaimButtonClicked() {
    Find();
    if (StoreManager::instance == nullptr) {
        eng::Log::warning("DailyRewardDialog: no store manager; the reward cannot be claimed");
        return;
    }
    // The hidden button doubles as the mark of a claim already made; a dialog without a button has
    // no such guard.
    if (button != nullptr && !button->activeSelf()) {
        return;  // the first tap claimed it
    }
    StoreManager& store = *StoreManager::instance;
    // The coin amount is computed once and used for both the label and DailyRewardGained, so the
    // number shown is the number handed to the store.
    rewardAmountCoin = store.ComputeDailyRewardCoin();
    rewardAmountXP = store.ComputeDailyRewardXP();
    if (rewardTextCoin != nullptr) {
        rewardTextCoin->text = std::to_string(rewardAmountCoin);
    }
    if (rewardTextXP != nullptr) {
        rewardTextXP->text = std::to_string(rewardAmountXP);
    }
    DialogManager& dialogs = DialogManager::Instance();
    Dialog* dialog = dialogs.getActiveDialog(DialogTypes::dailyReward);
    if (dialog != nullptr) {
        dialog->DoSubObjectsTweens();
    }
    // The dialog may have closed during the delay, so it is looked up again when the call fires
    // instead of capturing the pointer found above. The name is what cancelInvoke uses below.
    invoke("AddCloseToBackground", closeToBackgroundDelay, [] {
        if (Dialog* open = DialogManager::Instance().getActiveDialog(DialogTypes::dailyReward)) {
            open->SetCloseToBackground();
        }
    });
    if (button != nullptr) {
        // Hidden before the reward is stored, so a further tap stops at the check above.
        button->setActive(false);
    }
    if (boxArmature != nullptr) {
        boxArmature->fadeIn("open", 0.1f, 0, 0);
    }
    // Storing comes after the visual steps, so a failure has to cancel the pending call and close
    // the dialog that is already opening.
    if (!store.DailyRewardGained(rewardAmountCoin)) {
        // Nothing was stored: the reward is offered again on the next visit to the menu.
        cancelInvoke("AddCloseToBackground");
        dialogs.hideDialog(DialogTypes::dailyReward);
        dialogs.showDialog(failureDialog, true);
        return;
    }
    // Reached after the reward was stored, so a failed claim stays silent.
    audioSource->play();
}
