// Templates and records of the main menu's own dialogs.
#include "scenes/MenuDialogs.h"

#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "scenes/UiKit.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

using namespace ui_kit;

eng::Node& MenuDialogs::Keep(std::unique_ptr<eng::Node> templ) {
    templates_.push_back(std::move(templ));
    return *templates_.back();
}

MenuDialogs& MenuDialogs::Build(eng::Node& owner, DialogManager& manager) {
    auto& self = owner.addComponent<MenuDialogs>();
    manager.backgroundTemplate = &self.Keep(DialogBackground());

    // Leave the game? Yes quits, No (or the back key again) closes.
    {
        auto t = Frame("ExitFromApp", "Dialogs/panel_medium", {600, 380});
        eng::Node& p = Notice(Panel(*t), TextType::Dialog_AppExit_Title, TextType::Dialog_AppExit);
        KeyButton(p, "ConfirmButton", "red", TextType::Dialog_Confirm_Confirm, {-135, 100}, {220, 80});
        KeyButton(p, "CancelButton", "green", TextType::Dialog_Confirm_Cancel, {135, 100}, {220, 80});
        Dialog& d = manager.AddDialog(Record(DialogTypes::ExitFromApp, self.Keep(std::move(t)), 80));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        d.CancelButtonGOName = "CancelButton";
    }

    // No network: retry (whoever opens it decides what the retry does; it stays open until that works).
    {
        auto t = Frame("NoInternet", "Dialogs/panel_medium", {600, 380});
        eng::Node& p =
            Notice(Panel(*t), TextType::Dialog_NoInternet_Title, TextType::Dialog_InternetConnectionFailed);
        KeyButton(p, "ConfirmButton", "gold", TextType::Button_Retry, {0, 100});
        ButtonChild(p, "CloseButton", "Dialogs/closeButton", {64, 64}, {270, -160}, 3);
        Dialog& d = manager.AddDialog(Record(DialogTypes::NoInternet, self.Keep(std::move(t)), 70));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        d.CloseButtonGOName = "CloseButton";
        d.hideOnConfirm = false;
    }
    return self;
}
