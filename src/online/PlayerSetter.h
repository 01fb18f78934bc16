// The main menu's name change: sends the typed nickname to the account server, one change at a time,
// keeps it locally only once the server took it, and offers a retry through a dialog for a missing
// network, a refused name or a failed server.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "online/RequestDelegate.h"
#include "platform/scene/Component.h"
#include "ui/DialogTypes.h"

class PlayerSetter : public eng::Component {
public:
    bool settingName = false;  // a change is on its way to the server
    std::string name;          // the newest name asked for

    // The name-change dialog's confirmation, with the typed name.
    void SaveNickName(const std::string& text);
    void SuccessUpdatingNameOn(const std::string& text);
    void FailedUpdatingNameOn(const std::string& errorCode);
    void RetrySavingName(const std::string& text);
    void RetryConnectionError(const std::string& text);
    void RetryServerError(const std::string& text);

    void onDestroy() override;

private:
    // The request runs on the match controller, which outlives the menu: its answer reaches this setter
    // only while the setter is there (a menu left during the request leaves no one to call).
    RequestDelegate WhileHere(void (PlayerSetter::*outcome)(const std::string&));
    // Opens the dialog with sub-object tweens and makes `onConfirm` its only confirmation.
    void ShowWithRetry(DialogTypes type, std::function<void()> onConfirm);
    static bool HasNetwork();

    std::shared_ptr<PlayerSetter*> here_ = std::make_shared<PlayerSetter*>(this);
};
