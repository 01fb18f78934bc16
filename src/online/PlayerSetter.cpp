// The name change and its three retries.
#include "online/PlayerSetter.h"

#include "match/GameplayManager.h"
#include "online/NetworkCoreManager.h"
#include "platform/core/Log.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

namespace {
// The account server's answer for a name it does not accept.
constexpr const char* kNotGoodName = "3000";
}  // namespace

// A temporary manager does when none is live, since the check uses no state of the object.
bool PlayerSetter::HasNetwork() {
    return NetworkCoreManager::instance ? NetworkCoreManager::instance->checkForConnection()
                                        : NetworkCoreManager().checkForConnection();
}

void PlayerSetter::ShowWithRetry(DialogTypes type, std::function<void()> onConfirm) {
    DialogManager& dialogs = DialogManager::Instance();
    if (Dialog* dialog = dialogs.findDialog(type)) {
        // Earlier handlers go first. The dialog is reused, and without this every showing would
        // add one more retry to a single press.
        dialog->OnDialogConfirmed.removeAll();
        dialog->OnDialogConfirmed.add(
            [onConfirm = std::move(onConfirm)](const std::string&) { onConfirm(); });
    }
    dialogs.showDialog(type, true);
}

void PlayerSetter::SaveNickName(const std::string& text) {
    // Stored even when a request is already running. That request is not restarted, but the
    // retries read `name` when pressed and so send the latest text.
    name = text;
    if (settingName)
        return;
    // Blocks a second request until this one is settled. Every way out must clear it: the early
    // returns below, or else one of the two outcome methods.
    settingName = true;
    if (!HasNetwork()) {
        ShowWithRetry(DialogTypes::NoInternet, [this] { RetryConnectionError(name); });
        settingName = false;
        return;
    }
    if (!GameplayManager::instance) {
        eng::Log::error("PlayerSetter: no match controller to send the name through");
        settingName = false;
        return;
    }
    // From here the flag stays set until the server's answer arrives through one of these
    // callbacks.
    GameplayManager::instance->UpdateUserNameOnServerAndDB(name,
                                                           WhileHere(&PlayerSetter::SuccessUpdatingNameOn),
                                                           WhileHere(&PlayerSetter::FailedUpdatingNameOn));
}

// The callback holds only a weak pointer, so it does not keep the setter reachable. If the answer
// comes after onDestroy, the lock fails and the answer is dropped.
RequestDelegate PlayerSetter::WhileHere(void (PlayerSetter::*outcome)(const std::string&)) {
    return [here = std::weak_ptr<PlayerSetter*>(here_), outcome](const std::string& text) {
        if (auto setter = here.lock())
            ((*setter)->*outcome)(text);
    };
}

void PlayerSetter::onDestroy() {
    // Expires the weak pointers handed out by WhileHere, so late answers no longer reach this
    // object.
    here_.reset();
}

void PlayerSetter::SuccessUpdatingNameOn(const std::string&) {
    settingName = false;
    DialogManager& dialogs = DialogManager::Instance();
    dialogs.hideDialog(DialogTypes::FailedTalkingToServer);
    dialogs.hideDialog(DialogTypes::ChangeNeme);
}

void PlayerSetter::FailedUpdatingNameOn(const std::string& errorCode) {
    settingName = false;
    DialogManager& dialogs = DialogManager::Instance();
    if (errorCode == kNotGoodName) {
        // The name dialog is not closed here, unlike on success, so the player can go back to it
        // and type another name.
        ShowWithRetry(DialogTypes::NotGoodName, [this] { RetrySavingName(name); });
        dialogs.hideDialog(DialogTypes::FailedTalkingToServer);
        return;
    }
    // A dialog already on screen is left alone; its retry reads `name` at the press, so it needs
    // no new handler.
    if (!dialogs.getActiveDialog(DialogTypes::FailedTalkingToServer))
        ShowWithRetry(DialogTypes::FailedTalkingToServer, [this] { RetryServerError(name); });
}

// Sends nothing: the same name would be refused again, so confirming just closes the message.
void PlayerSetter::RetrySavingName(const std::string&) {
    DialogManager::Instance().hideDialog(DialogTypes::NotGoodName);
}

void PlayerSetter::RetryConnectionError(const std::string&) {
    // Still offline, so the dialog is left as it is.
    if (!HasNetwork())
        return;
    DialogManager::Instance().hideDialog(DialogTypes::NoInternet);
    SaveNickName(name);
}

void PlayerSetter::RetryServerError(const std::string&) {
    // Offline, this dialog is closed and SaveNickName shows the no-internet one instead. Online,
    // it stays open during the new attempt and is hidden by a success or a refused name.
    if (!HasNetwork())
        DialogManager::Instance().hideDialog(DialogTypes::FailedTalkingToServer);
    SaveNickName(name);
}
