// Templates and records of the start-up and search dialogs.
#include "scenes/FlowDialogs.h"

#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "scenes/UiKit.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

using namespace ui_kit;

namespace {
// Builds the node trees of the notice dialogs in code and registers a record for each with the
// dialog manager. A Build call goes through Begin first, which adds the component to the owner and
// points the manager at a background template, and then through AddNotice for its dialogs. The
// node trees belong to the component while the manager's background pointer merely refers to one,
// so the component has to live as long as the manager uses them.
constexpr eng::Vec2 kPanelSize{620, 400};
}  // namespace

eng::Node& FlowDialogs::Keep(std::unique_ptr<eng::Node> templ) {
    templates_.push_back(std::move(templ));
    // The nodes sit on the heap behind unique_ptr, so this reference stays good when a later
    // push_back moves the vector's storage.
    return *templates_.back();
}

FlowDialogs& FlowDialogs::Begin(eng::Node& owner, DialogManager& manager) {
    auto& self = owner.addComponent<FlowDialogs>();
    manager.backgroundTemplate = &self.Keep(DialogBackground());
    return self;
}

Dialog& FlowDialogs::AddNotice(DialogManager& manager, DialogTypes type, const char* name, const char* icon,
                               TextType text, TextType button, const char* buttonColour, int order) {
    auto t = Frame(name, "Dialogs/panel_medium", kPanelSize);
    eng::Node& p = Panel(*t);
    // y grows downwards: -400 / 2 + 16 = -184, which is 16 units below the panel's top edge at
    // -200.
    PictureChild(p, "Icon", icon, {104, 104}, {0, -kPanelSize.y / 2 + 16}, 3);
    eng::Label& label = KeyText(p, "TitleLabel", text, {0, -20}, kPanelText, 2);
    label.maxWidth = kPanelSize.x - 100;
    KeyButton(p, "ConfirmButton", buttonColour, button, {0, BottomRowY(kPanelSize)});
    Dialog& d = manager.AddDialog(Record(type, Keep(std::move(t)), order));
    d.WithBackground = true;
    // Must stay the same string as the name given to KeyButton above.
    d.ConfirmButtonGOName = "ConfirmButton";
    d.hideOnConfirm = false;
    // The icon starts at scale 0, waits 0.2 s and grows for 0.45 s, so it rests at full size after
    // 0.65 s; OutBack overshoots slightly before settling. elementName must match the picture
    // child's name.
    d.dialogElementTweens.push_back({.elementName = "Icon",
                                     .start = {0, 0, 0},
                                     .end = {1, 1, 1},
                                     .tweenType = TweenType::Scale,
                                     .duration = 0.45f,
                                     .delay = 0.2f,
                                     .easeType = eng::Ease::OutBack});
    return d;
}

FlowDialogs& FlowDialogs::BuildSplash(eng::Node& owner, DialogManager& manager) {
    FlowDialogs& self = Begin(owner, manager);
    self.AddNotice(manager, DialogTypes::NoInternet, "NoInternet", "UI/ic_no_internet",
                   TextType::Dialog_InternetConnectionFailed, TextType::Button_Retry, "gold", 70);
    self.AddNotice(manager, DialogTypes::FailedTalkingToServer, "FailedTalkingToServer", "UI/ic_server",
                   TextType::Dialog_FailedTalkingToServer, TextType::Button_Retry, "gold", 60);
    return self;
}

FlowDialogs& FlowDialogs::BuildSearch(eng::Node& owner, DialogManager& manager) {
    FlowDialogs& self = Begin(owner, manager);
    // The search cannot go on without a network: the only way is back to the main menu, so the dialog
    // closes with its button.
    Dialog& lost = self.AddNotice(
        manager, DialogTypes::ConnectionLossWithoutRetry, "ConnectionLossWithoutRetry", "UI/ic_no_internet",
        TextType::Dialog_InternetConnectionFailed, TextType::Button_ToHome, "gold", 60);
    // AddNotice has set this to false; its returned reference lets the one dialog differ.
    lost.hideOnConfirm = true;
    return self;
}
