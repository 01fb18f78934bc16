// Templates and records of the name-change dialogs.
#include "scenes/NameDialogs.h"

#include "data/NicknameRule.h"
#include "data/ORMLayer.h"
#include "online/PlayerSetter.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "platform/ui/TextInput.h"
#include "scenes/MenuContext.h"
#include "scenes/MenuDialogs.h"
#include "scenes/UiKit.h"
#include "shell/SelectOnShow.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/PersianShaper.h"
#include "ui/SetPlaceholderText.h"

using namespace ui_kit;

namespace {

// Builds the name-change dialog and two notices as templates held by the menu's template keeper,
// and adds a record for each to the scene's dialog manager. What opens on screen is a separate
// instance of the template, so the handlers look up the text input in the record's instance each
// time they run. Opening fills the input with the stored nickname, and confirming hands the typed
// text to the player setter. Build has to run before a name change can be opened.
constexpr const char* kInputPath = "Panel/NameInput";

// A framed white field with a one-line text input, shaped as it is typed.
void NameField(eng::Node& panel) {
    eng::Node& field = PictureChild(panel, "NameInput", "UI/textField", {440, 76}, {0, -10}, 2);
    eng::Label& text = Text(field, "Text", "", 32, {0, -2}, kPanelText, 3);
    text.font = "Bold";
    auto& input = field.addComponent<eng::TextInput>();
    // The length limit comes from NicknameRule, so a change to the rule reaches the field too.
    input.characterLimit = static_cast<int>(NicknameRule::kLongest);
    input.displayFilter = [](const std::string& typed) { return PersianShaper::Shape(typed); };
    input.readsRightToLeft = [](const std::string& typed) { return PersianShaper::ReadsRightToLeft(typed); };
    // Same size as the field's picture, so the whole drawn field takes the tap; change both
    // together.
    field.addComponent<eng::TapArea>().size = {440, 76};
    field.addComponent<SelectOnShow>();  // typing goes there as soon as the dialog opens
    field.addComponent<SetPlaceholderText>().textType = TextType::Intro_NicknamePlaceholder;
}

// Gives nullptr when the dialog has no instance yet, the path is not found or the node has no text
// input, so callers test the result.
eng::TextInput* InputOf(const Dialog& dialog) {
    eng::Node* field = dialog._instantiatedGO ? dialog._instantiatedGO->find(kInputPath) : nullptr;
    return field ? field->getComponent<eng::TextInput>() : nullptr;
}

// The handlers keep references to the record and the setter, so both must outlive the dialog's
// use; menu is needed only during this call.
void ChangeNameDialog(MenuContext& menu, PlayerSetter& setter) {
    auto t = Frame("ChangeNeme", "Dialogs/panel_medium", {620, 400});
    eng::Node& p = Panel(*t);
    Ribbon(p, TextType::Dialog_Profile_ChangeName, {0, -180});
    NameField(p);
    // BottomRowY gets the same size as Frame above; resizing the panel means changing both.
    KeyButton(p, "ConfirmButton", "gold", TextType::ApplyButton, {0, BottomRowY({620, 400})});
    ButtonChild(p, "CloseButton", "Dialogs/closeButton", {64, 64}, {280, -170}, 3);
    Dialog& d =
        menu.dialogs->AddDialog(Record(DialogTypes::ChangeNeme, menu.templates->Keep(std::move(t)), 60));
    d.WithBackground = true;
    d.ConfirmButtonGOName = "ConfirmButton";
    d.CloseButtonGOName = "CloseButton";
    // The dialog stays while the name travels; the name setter closes it once the server took it.
    d.hideOnConfirm = false;
    // The typed text itself (the label shows it shaped for display).
    d.OnDialogConfirmed.add([&d, &setter](const std::string&) {
        // Without an input nothing is sent, and the dialog stays open because hideOnConfirm is
        // false.
        if (eng::TextInput* input = InputOf(d))
            setter.SaveNickName(input->text);
    });
    // Connected on the instance, since a copy of the template keeps no listeners. Submitting goes
    // through dialogConfirmed instead of calling the setter directly.
    d.OnDialogInstanciated.add([&d] {
        if (eng::TextInput* input = InputOf(d))
            input->onSubmit.add([&d](const std::string&) { d.dialogConfirmed(); });
    });
    // Whoever opens it (the top bar's pencil, the profile), it opens on the player's name.
    d.OnDialogOpened.add([&d] {
        eng::TextInput* input = InputOf(d);
        // Replaces whatever an earlier opening left in the field; without the data layer the text
        // stays as it is.
        if (input && ORMLayer::instance)
            input->setText(ORMLayer::instance->GetUserNickName());
    });
}

void Notices(MenuContext& menu) {
    {
        auto t = Frame("NotGoodName", "Dialogs/panel_medium", {600, 380});
        eng::Node& p =
            Notice(Panel(*t), TextType::Dialog_NotGoodName_Title, TextType::Dialog_ChangeName_NotGoodName);
        KeyButton(p, "ConfirmButton", "gold", TextType::Button_Okay, {0, BottomRowY({600, 380})});
        Dialog& d =
            menu.dialogs->AddDialog(Record(DialogTypes::NotGoodName, menu.templates->Keep(std::move(t)), 75));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
    }
    {
        auto t = Frame("FailedTalkingToServer", "Dialogs/panel_medium", {600, 380});
        eng::Node& p = Notice(Panel(*t), TextType::Dialog_FailedTalkingToServer_Title,
                              TextType::Dialog_FailedTalkingToServer);
        KeyButton(p, "ConfirmButton", "gold", TextType::Button_Retry, {0, BottomRowY({600, 380})});
        ButtonChild(p, "CloseButton", "Dialogs/closeButton", {64, 64}, {270, -160}, 3);
        Dialog& d = menu.dialogs->AddDialog(
            Record(DialogTypes::FailedTalkingToServer, menu.templates->Keep(std::move(t)), 75));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        // Confirming does not hide this notice, so the close button gives the player a way out
        // without retrying.
        d.CloseButtonGOName = "CloseButton";
        d.hideOnConfirm = false;  // the retry decides
    }
}

}  // namespace

namespace NameDialogs {

// The setter is created first because the confirm handler captures it. Its scene node owns it, so
// the returned reference is good only while that node lives.
PlayerSetter& Build(MenuContext& menu) {
    auto& setter = menu.sceneRoot->createChild("PlayerSetter").addComponent<PlayerSetter>();
    ChangeNameDialog(menu, setter);
    Notices(menu);
    return setter;
}

// Needs the record added by Build; callers pass no name, as the opening handler fills it in.
void OpenNameChange(DialogManager& dialogs) {
    dialogs.showDialog(DialogTypes::ChangeNeme, true);
}

}  // namespace NameDialogs
