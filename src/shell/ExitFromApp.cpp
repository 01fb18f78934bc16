// The exit question of the main menu.
#include "shell/ExitFromApp.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

// Polls the back key once per frame and lets dialogIsOpen decide whether a press opens or closes
// the exit question. Cancelling in the dialog and pressing the key again share CloseDialog, so the
// flag and the dialog change together. Confirming skips that step and goes straight to the quit
// request.
void ExitFromApp::update() {
    if (engine().input().backKeyPressed()) {
        ShowExitDialogue();
    }
}

void ExitFromApp::ShowExitDialogue() {
    if (dialogIsOpen) {
        CloseDialog();
    } else {
        OpenDialog();
    }
}

void ExitFromApp::OpenDialog() {
    // Raised first and taken back below when no dialog results, so the next press tries to open
    // again instead of closing nothing.
    dialogIsOpen = true;
    DialogManager& dialogs = DialogManager::Instance();
    dialogs.showDialog(DialogTypes::ExitFromApp, true);
    Dialog* dialog = dialogs.getActiveDialog(DialogTypes::ExitFromApp);
    if (dialog == nullptr) {
        dialogIsOpen = false;
        return;
    }
    // Set afresh at every opening, so that the listeners never pile up.
    dialog->OnDialogCanceled.removeAll();
    dialog->OnDialogCanceled.add([this] { CloseDialog(); });
    dialog->OnDialogConfirmed.removeAll();
    dialog->OnDialogConfirmed.add([this](const std::string& text) { Exit(text); });
}

void ExitFromApp::CloseDialog() {
    dialogIsOpen = false;
    // Tests the pointer instead of calling Instance(): with no manager there is nothing to hide,
    // and clearing the flag is enough.
    if (DialogManager::instance != nullptr) {
        DialogManager::instance->hideDialog(DialogTypes::ExitFromApp);
    }
}

void ExitFromApp::Exit(const std::string&) {
    engine().input().requestQuit();
}
