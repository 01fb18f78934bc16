// Building, opening, closing and the buttons of a dialog.
#include "ui/Dialog.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/input/TapArea.h"
#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/GroupFade.h"
#include "platform/ui/Panel.h"
#include "ui/DialogAction.h"
#include "ui/DialogManager.h"
#include "ui/PersianShaper.h"
#include "ui/SetLanguageText.h"

namespace {

// Turns a dialog record into a node tree and runs its life on screen. The first show calls build,
// which copies the template, looks up the parts by name under "Panel" and wires the buttons; later
// shows reuse that tree until it is destroyed. Button taps reach dialogConfirmed, dialogCanceled
// or dialogClosed, which raise their event and then hide. _instantiatedGO is the shared state:
// null means nothing is built, and forgetBuiltObject clears it together with the pointers into the
// tree. Closing animations are tracked in closingTweens_ so that a new show can stop them.
eng::Node* panelChild(eng::Node* dialog, const std::string& name) {
    return dialog ? dialog->find("Panel/" + name) : nullptr;
}

eng::GroupFade& groupFadeOf(eng::Node& node) {
    auto* fade = node.getComponent<eng::GroupFade>();
    return fade ? *fade : node.addComponent<eng::GroupFade>();
}

}  // namespace

// Replaces {0}, {1} and so on with the arguments: "{0} of {1}" with "3" and "5" gives "3 of 5".
// Doubled braces stand for one, so "{{0}}" gives "{0}". A placeholder without a matching argument,
// or with anything but digits inside, is copied unchanged. Inserted text is not scanned again, so
// braces in an argument stay as they are.
std::string FormatComposite(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = format.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                std::string digits = format.substr(i + 1, close - i - 1);
                // At most five digits are accepted, which keeps std::stoul from throwing on an
                // overflowing number.
                bool numeric =
                    digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 6;
                if (numeric) {
                    size_t index = std::stoul(digits);
                    if (index < args.size()) {
                        out += args[index];
                        // The loop's own increment then steps past the closing brace.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}

// An empty name means the dialog has no such button and is passed over silently; a name that is
// not found is logged. The handler is added to the node's action, so it must be connected once per
// built tree, as build does.
void Dialog::connectButton(const std::string& name, void (Dialog::*handler)()) {
    if (name.empty()) {
        return;
    }
    eng::Node* button = panelChild(_instantiatedGO, name);
    if (!button) {
        eng::Log::error("dialog ", static_cast<int>(Type), ": no button \"Panel/", name,
                        "\" in its template");
        return;
    }
    auto* action = button->getComponent<DialogAction>();
    if (!action) {
        action = &button->addComponent<DialogAction>();
    }
    action->actionMethod.add([this, handler] { (this->*handler)(); });
}

// Without a template _instantiatedGO stays null, which show takes as the sign to give up. A
// missing Parent is filled in from the manager and kept for later builds.
void Dialog::build() {
    if (!Template) {
        eng::Log::error("dialog ", static_cast<int>(Type), " has no template to build from");
        return;
    }
    if (!Parent) {
        Parent = manager->DefaultRoot();
    }
    eng::Node& built = eng::Node::instantiate(*Template, *Parent, Position);
    built.setLocalEulerAngles({0, 0, 0});
    built.setLocalScale({1, 1, 1});
    _instantiatedGO = &built;
    if (eng::Node* panel = built.find("Panel")) {
        auto* p = panel->getComponent<eng::Panel>();
        if (!p) {
            p = &panel->addComponent<eng::Panel>();
        }
        if (setDepthValue) {
            p->depth = Order;
        }
        // A panel that is a canvas of its own also sorts among canvases by the order.
        auto* canvas = panel->getComponent<eng::Canvas>();
        if (setOrderValue && canvas) {
            canvas->sortingOrder = Order;
        }
    }
    for (DialogElementTween& t : dialogElementTweens) {
        // Looked up once per build; runElementTweens skips the entries whose element was not
        // found.
        t.element = panelChild(&built, t.elementName);
        t.label = t.element ? t.element->getComponent<eng::Label>() : nullptr;
        if (!t.element) {
            eng::Log::error("dialog ", static_cast<int>(Type), ": no element \"Panel/", t.elementName, "\"");
        }
    }
    // The keys' focus starts on the confirming button; the back key closes as the close button does.
    auto& keys = built.addComponent<eng::FocusScope>();
    keys.defaultFocus = !keysStartOn.empty()           ? keysStartOn
                        : !ConfirmButtonGOName.empty() ? ConfirmButtonGOName
                        : !CancelButtonGOName.empty()  ? CancelButtonGOName
                                                       : CloseButtonGOName;
    // This stays empty when the dialog has neither a close nor a cancel button;
    // SetCloseToBackground then puts the background's name here.
    keys.backButton = !CloseButtonGOName.empty() ? CloseButtonGOName : CancelButtonGOName;
    connectButton(ConfirmButtonGOName, &Dialog::dialogConfirmed);
    connectButton(CancelButtonGOName, &Dialog::dialogCanceled);
    connectButton(CloseButtonGOName, &Dialog::dialogClosed);
    inputLableGO = nullptr;
    if (!inputLabelGOName.empty()) {
        if (eng::Node* input = panelChild(&built, inputLabelGOName)) {
            inputLableGO = input->getComponent<eng::Label>();
        }
    }
    AudioSourceComponent = built.getComponent<eng::AudioSource>();
    // Raised last, so listeners find the buttons, the input label and the audio source in place.
    // The background does not exist yet at this point.
    OnDialogInstanciated.raise();
}

// Position, rotation and scale jump to their start values at once, even with a delay, so a reused
// dialog replays from the beginning instead of from where the last showing ended.
void Dialog::runElementTweens() {
    for (DialogElementTween& t : dialogElementTweens) {
        if (!t.element) {
            continue;
        }
        eng::TweenOptions o{.ease = t.easeType, .delay = t.delay};
        switch (t.tweenType) {
            case TweenType::Position:
                t.element->setLocalPosition(t.start);
                manager->moveTo(*t.element, t.end, t.duration, o);
                break;
            case TweenType::Rotation:
                t.element->setLocalEulerAngles(t.start);
                manager->rotateTo(*t.element, t.end, t.duration, o);
                break;
            case TweenType::Scale:
                t.element->setLocalScale(t.start);
                manager->scaleTo(*t.element, t.end, t.duration, o);
                break;
            case TweenType::alpha: {
                // The label keeps its alpha until the delay has passed.
                eng::Label* label = t.label;
                // tweenFloat is given no node of its own, unlike moveTo, rotateTo and scaleTo, so
                // the element is named in the options.
                o.target = t.element;
                if (label) {
                    manager->tweenFloat(
                        t.start.x, t.end.x, t.duration, [label](float a) { label->color.a = a; }, o);
                }
                break;
            }
        }
    }
}

// Runs on every show but builds one background per built tree. It needs _instantiatedGO, so build
// must have succeeded.
void Dialog::buildBackground() {
    if (!WithBackground || _instantiatedBackgroundGO || !manager->backgroundTemplate) {
        return;
    }
    eng::Node* panel = _instantiatedGO->find("Panel");
    eng::Node& under = panel ? *panel : *_instantiatedGO;
    eng::Node& background = eng::Node::instantiate(*manager->backgroundTemplate, under, {0, 0, 0});
    background.setLocalScale({1, 1, 1});
    background.setSiblingIndex(0);  // behind the dialog's own content
    _instantiatedBackgroundGO = &background;
    if (auto* sprite = background.getComponent<eng::Sprite>()) {
        sprite->color.a = 0;
        // BackgroundTransparency is a percentage of opacity: 60 fades the sprite to an alpha of
        // 0.6.
        manager->tweenFloat(0, BackgroundTransparency * 0.01f, 0.7f,
                            [sprite](float a) { sprite->color.a = a; }, {.target = &background});
    }
    if (auto* blocker = background.getComponent<eng::TapArea>()) {
        blocker->setEnabled(addColliderToBackground);
    }
    if (addCloseDialogToBackgroundAction) {
        SetCloseToBackground();
    }
}

void Dialog::show(bool withSubObjectsTween) {
    if (!_instantiatedGO) {
        build();
        if (!_instantiatedGO) {
            return;
        }
    } else {
        // Opening again during a closing animation: its end must not hide or destroy this opening.
        cancelClosing();
        _instantiatedGO->setLocalPosition(Position);
        // An earlier closing animation ends at scale zero, so without this a reused dialog shown
        // without animation would stay invisible.
        _instantiatedGO->setLocalScale({1, 1, 1});
    }
    if (withSubObjectsTween) {
        runElementTweens();
    }
    buildBackground();
    OnDialogOpened.raise();
    if (!_instantiatedGO) {
        return;  // a listener destroyed it
    }
    if (WithAnimation) {
        eng::Node& go = *_instantiatedGO;
        // Scale and alpha are set to zero before the node is activated, so the dialog does not
        // appear at full size before its animation begins.
        go.setLocalScale({0, 0, 0});
        eng::GroupFade& fade = groupFadeOf(go);
        fade.alpha = 0;
        eng::TweenOptions o{.ease = ShowEaseType, .realTime = ignoreTimeScale, .target = &go};
        manager->tweenFloat(
            0, 1, ShowAnimateTime, [&fade](float a) { fade.alpha = a; }, o);
        manager->scaleTo(go, {1, 1, 1}, ShowAnimateTime, o);
    }
    _instantiatedGO->setActive(true);
    focusScope().setEnabled(true);
    if (SelfDestructTime > 0) {
        hideAnimateDialog(true, SelfDestructTime);
    }
    manager->AddActiveDialog(this);
    if (!OpenSFX.empty() && AudioSourceComponent) {
        AudioSourceComponent->playOneShot(OpenSFX);
    }
}

// Fades and shrinks the dialog together, then destroys it or only deactivates it for reuse. The
// manager's active list is touched here only when destroying; hide removes the dialog from it by
// itself.
void Dialog::hideAnimateDialog(bool destroyAfter, float delay) {
    if (!_instantiatedGO) {
        return;
    }
    eng::Node& go = *_instantiatedGO;
    focusScope().setEnabled(false);  // a closing dialog takes the keys no more
    eng::GroupFade& fade = groupFadeOf(go);
    // Ids of finished tweens are dropped here, so the list does not grow with each closing.
    std::erase_if(closingTweens_, [this](eng::TweenId id) { return !manager->isTweenRunning(id); });
    eng::TweenOptions o{.ease = HideEaseType, .delay = delay, .realTime = ignoreTimeScale, .target = &go};
    closingTweens_.push_back(manager->tweenFloat(
        1, 0, HideAnimateTime, [&fade](float a) { fade.alpha = a; }, o));
    // Set after the fade has been started, so only the scale tween carries the completion and it
    // runs once. Both tweens share duration and delay.
    o.onComplete = [this, destroyAfter, node = &go] {
        if (_instantiatedGO != node) {
            return;  // rebuilt in the meantime
        }
        if (destroyAfter) {
            // The pointers are cleared before the node goes, so nothing in the record refers to a
            // destroyed tree.
            forgetBuiltObject();
            node->destroy();
            manager->RemoveActiveDialog(Type);
        } else {
            node->setActive(false);
        }
    };
    closingTweens_.push_back(manager->scaleTo(go, {0, 0, 0}, HideAnimateTime, o));
}

eng::FocusScope& Dialog::focusScope() {
    return *_instantiatedGO->getComponent<eng::FocusScope>();
}

void Dialog::cancelClosing() {
    for (eng::TweenId id : closingTweens_) {
        manager->cancelTween(id);
    }
    closingTweens_.clear();
}

// Keeps the built tree for the next show. The manager drops the dialog from its active list at
// once, while the closing animation may still be running.
void Dialog::hide() {
    if (!_instantiatedGO) {
        return;
    }
    if (WithAnimation) {
        hideAnimateDialog(false, 0);
    } else {
        _instantiatedGO->setActive(false);
    }
    manager->RemoveActiveDialog(Type);
}

// With no arguments the title is shown as written, so its braces are not interpreted.
void Dialog::setTitle() {
    setTitle({});
}

void Dialog::setTitle(const std::vector<std::string>& args) {
    eng::Node* titleNode = panelChild(_instantiatedGO, "TitleLabel");
    eng::Label* label = titleNode ? titleNode->getComponent<eng::Label>() : nullptr;
    if (!label) {
        return;
    }
    // The template's label names its own key; the caller's title must win over it on this and every later
    // showing, and a record without a title must leave (or give back) the key's text.
    auto* localized = titleNode->getComponent<SetLanguageText>();
    if (title.empty()) {
        // Automatic text is given back only if this record had switched it off; a label that was
        // never automatic keeps whatever text it has.
        if (titleReplacesTemplateText_ && localized) {
            localized->setTextAutomaticlly = true;
            localized->UpdateText();
        }
        titleReplacesTemplateText_ = false;
        return;
    }
    if (localized && localized->setTextAutomaticlly) {
        localized->setTextAutomaticlly = false;
        titleReplacesTemplateText_ = true;
    }
    // Arguments go in before shaping, so the whole sentence is shaped as one text. The reading
    // direction is judged from the title alone, so an argument in another script cannot change it.
    label->text = PersianShaper::Shape(args.empty() ? title : FormatComposite(title, args));
    label->wrapFromRightEnd = PersianShaper::ReadsRightToLeft(title);
}

// The text is shown exactly as given, without shaping, so Persian text must arrive already shaped.
// A missing label is ignored.
void Dialog::setPromptText(const std::string& txt) {
    eng::Node* prompt = panelChild(_instantiatedGO, PromptLabelName);
    if (auto* label = prompt ? prompt->getComponent<eng::Label>() : nullptr) {
        label->text = txt;
    }
}

// Works only once the background is built. Each call adds another listener, so one call per
// background is enough.
void Dialog::SetCloseToBackground() {
    if (!_instantiatedBackgroundGO) {
        return;
    }
    auto* action = _instantiatedBackgroundGO->getComponent<DialogAction>();
    if (!action) {
        action = &_instantiatedBackgroundGO->addComponent<DialogAction>();
    }
    action->actionMethod.add([this] { dialogClosed(); });
    // Without a close button of its own, the back key closes it as a tap beside it does.
    if (eng::FocusScope& keys = focusScope(); keys.backButton.empty()) {
        keys.backButton = _instantiatedBackgroundGO->name();
    }
}

void Dialog::closeAndDestroy() {
    if (!_instantiatedGO) {
        return;
    }
    if (WithAnimation) {
        hideAnimateDialog(true, 0);
    } else {
        _instantiatedGO->setActive(false);
    }
}

void Dialog::destroy() {
    if (_instantiatedGO) {
        eng::Node* go = _instantiatedGO;
        forgetBuiltObject();
        go->destroy();
    }
}

// Only drops references: the caller destroys the node, and the tween ids are forgotten without
// being cancelled. A closing tween that still completes sees that _instantiatedGO has changed and
// does nothing. The title flag is reset because the next copy of the template starts with its own
// settings.
void Dialog::forgetBuiltObject() {
    _instantiatedGO = nullptr;
    _instantiatedBackgroundGO = nullptr;
    AudioSourceComponent = nullptr;
    inputLableGO = nullptr;
    closingTweens_.clear();
    titleReplacesTemplateText_ = false;
    for (auto& t : dialogElementTweens) {
        t.element = nullptr;
        t.label = nullptr;
    }
}

// Listeners receive the input label's text, or an empty string without one, while the dialog is
// still open. With hideOnConfirm off, closing is left to them.
void Dialog::dialogConfirmed() {
    OnDialogConfirmed.raise(inputLableGO ? inputLableGO->text : std::string());
    if (hideOnConfirm) {
        hide();
    }
}

void Dialog::dialogCanceled() {
    OnDialogCanceled.raise();
    hide();
}

void Dialog::dialogClosed() {
    OnDialogClosed.raise();
    // Tested after the event, since a listener may have destroyed the dialog; the audio pointer is
    // then null and hide returns at once.
    if (!CloseSFX.empty() && AudioSourceComponent) {
        AudioSourceComponent->playOneShot(CloseSFX);
    }
    hide();
}
