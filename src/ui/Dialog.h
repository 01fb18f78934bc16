// One dialog record: which template it is built from, where it goes, how it animates, which buttons
// confirm, cancel or close it, and the events it raises. The record outlives its built object; listeners
// stay attached across openings until removed.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Easing.h"
#include "platform/core/Event.h"
#include "platform/core/Tween.h"
#include "platform/core/Vec.h"
#include "ui/DialogElementTween.h"
#include "ui/DialogTypes.h"

namespace eng {
class AudioSource;
class FocusScope;
class Label;
class Node;
}  // namespace eng

class DialogManager;

class Dialog {
public:
    std::string PromptLabelName = "PromptLabel";
    std::string titleLabelName = "TitleLabel";
    int ID = 0;
    const eng::Node* Template = nullptr;  // owned by the scene's configuration
    DialogTypes Type = DialogTypes::settingDialog;
    // The caller's title in logical order (never shaped: setTitle shapes it once). Empty: the template's own
    // text stays, in the current language.
    std::string title;
    int Order = 0;
    bool setOrderValue = true;
    bool setDepthValue = true;
    eng::Node* Parent = nullptr;
    std::string inputLabelGOName, ConfirmButtonGOName, CancelButtonGOName, CloseButtonGOName;
    // The button the keyboard's focus starts on; empty: the confirming one (a question whose yes leaves
    // or gives up names its no here).
    std::string keysStartOn;
    bool WithAnimation = false;
    float SelfDestructTime = 0;
    eng::Vec3 Position;
    eng::Node* _instantiatedGO = nullptr;
    float ShowAnimateTime = 0.3f;
    float HideAnimateTime = 0.2f;
    eng::Ease ShowEaseType = eng::Ease::OutBack;
    eng::Ease HideEaseType = eng::Ease::InBack;
    bool ignoreTimeScale = false;
    bool WithBackground = false;
    int BackgroundTransparency = 60;
    eng::Node* _instantiatedBackgroundGO = nullptr;
    bool addColliderToBackground = true;
    bool addCloseDialogToBackgroundAction = false;
    eng::AudioSource* AudioSourceComponent = nullptr;
    std::string OpenSFX, CloseSFX;
    eng::Event<> OnDialogInstanciated, OnDialogOpened, OnDialogClosed;
    eng::Event<std::string> OnDialogConfirmed;
    eng::Event<> OnDialogCanceled;
    bool hideOnConfirm = true;
    std::vector<DialogElementTween> dialogElementTweens;
    eng::Label* inputLableGO = nullptr;

    void show(bool withSubObjectsTween);
    void hide();
    // Writes `title` into "Panel/TitleLabel", shaped for display, in place of the template's text; with an
    // empty title the label shows the template's own text again.
    void setTitle();
    // The title with {0}, {1}, ... replaced by the arguments, shaped for display.
    void setTitle(const std::vector<std::string>& args);
    void setPromptText(const std::string& txt);
    void SetCloseToBackground();
    // Plays the entrance animations of the dialog's parts (dialogElementTweens) again, now.
    void DoSubObjectsTweens() { runElementTweens(); }
    void closeAndDestroy();
    void destroy();

    // Button handlers.
    void dialogConfirmed();
    void dialogCanceled();
    void dialogClosed();

    // Set by the manager that holds the record.
    DialogManager* manager = nullptr;

private:
    void build();
    void buildBackground();
    void runElementTweens();
    void hideAnimateDialog(bool destroyAfter, float delay);
    void connectButton(const std::string& name, void (Dialog::*handler)());
    void forgetBuiltObject();
    void cancelClosing();
    eng::FocusScope& focusScope();

    // The closing animation under way (fade and shrink), cancelled when the dialog opens again.
    std::vector<eng::TweenId> closingTweens_;
    // The title label's localized text was switched off for the caller's title (and comes back without one).
    bool titleReplacesTemplateText_ = false;
};

// "{0} and {1}" with the arguments in place; placeholders without an argument stay as written, and
// "{{" / "}}" stand for single braces.
std::string FormatComposite(const std::string& format, const std::vector<std::string>& args);
