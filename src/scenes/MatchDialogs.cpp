// Templates and records of the match scene's dialogs.
#include "scenes/MatchDialogs.h"

#include "match/GameplayManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "scenes/UiKit.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

using namespace ui_kit;

namespace {

constexpr eng::Vec3 kScreenCentre{640, 360, 0};

// A dialog template: the root with its own sound, and "Panel" holding a framed picture.
std::unique_ptr<eng::Node> Frame(const std::string& name, const std::string& picture, eng::Vec2 size) {
    auto root = std::make_unique<eng::Node>(name);
    auto& audio = root->addComponent<eng::AudioSource>();
    audio.mixerParameter = "SFXVolume";
    eng::Node& panel = root->createChild("Panel");
    panel.addComponent<eng::Panel>();
    PictureChild(panel, "Frame", picture, size, {0, 0});
    root->setActive(false);
    return root;
}

eng::Node& Panel(eng::Node& root) {
    return *root.find("Panel");
}

// A gold, green or red button with the text of a key.
eng::Node& KeyButton(eng::Node& panel, const std::string& name, const std::string& colour, TextType key,
                     eng::Vec2 position, eng::Vec2 size = {240, 80}) {
    eng::Node& button = ButtonChild(panel, name, "Dialogs/button_" + colour + "_normal", size, position, 2);
    eng::Label& label = KeyText(button, "Label", key, {0, -4}, eng::Color::white(), 3);
    label.outlineColor = kOutline;
    label.outlineWidth = 2;
    return button;
}

std::unique_ptr<Dialog> Record(DialogTypes type, const eng::Node& templ, int order) {
    auto d = std::make_unique<Dialog>();
    d->Type = type;
    d->Template = &templ;
    d->Order = order;
    d->Position = kScreenCentre;
    d->WithAnimation = true;
    d->ShowAnimateTime = 0.35f;
    d->HideAnimateTime = 0.2f;
    d->ShowEaseType = eng::Ease::OutBack;
    d->HideEaseType = eng::Ease::InBack;
    d->OpenSFX = "sounds/dialog_open.wav";
    d->CloseSFX = "sounds/dialog_close.wav";
    return d;
}

// A sound or music switch of the pause menu: the mixer parameter at 0 dB or silent.
void Switch(eng::Node& panel, const std::string& name, TextType key, const std::string& icon,
            const std::string& parameter, float y) {
    eng::Node& row = panel.createChild(name);
    row.setLocalPosition({0, y, 0});
    PictureChild(row, "Icon", icon, {52, 52}, {-170, 0}, 2);
    eng::Label& label = KeyText(row, "Label", key, {-40, 0}, kPanelText, 2);
    label.align = eng::TextAlign::Left;
    label.node().setLocalPosition({-130, 0, 0});
    eng::Node& toggle = ButtonChild(row, "Toggle", "Dialogs/toggle_back", {120, 56}, {150, 0}, 2);
    PictureChild(toggle, "Knob", "Dialogs/toggle_knob", {48, 48}, {30, 0}, 4);
    (void)parameter;
}

bool SwitchOn(const std::string& parameter) {
    float db = 0;
    eng::Engine::current().mixer().getFloat(parameter, db);
    return db > eng::AudioMixer::kSilentDb + 1;
}

void ShowSwitch(eng::Node& toggle, bool on) {
    toggle.find("Knob")->setLocalPosition({on ? 30.0f : -30.0f, 0, 0});
    toggle.getComponent<eng::Sprite>()->color =
        on ? eng::Color::fromBytes(0x8F, 0xD1, 0x5A) : eng::Color::fromBytes(0xB9, 0xB2, 0xA5);
}

// The built menu's switches follow the mixer and flip it when clicked.
void ConnectSwitch(Dialog& record, const std::string& path, const std::string& parameter) {
    record.OnDialogInstanciated.add([&record, path, parameter] {
        eng::Node* toggle = record._instantiatedGO->find(path);
        if (toggle == nullptr) {
            return;
        }
        toggle->getComponent<eng::Button>()->onClick.add([toggle, parameter] {
            eng::Engine::current().mixer().setFloat(parameter,
                                                    SwitchOn(parameter) ? eng::AudioMixer::kSilentDb : 0.0f);
            ShowSwitch(*toggle, SwitchOn(parameter));
        });
    });
    record.OnDialogOpened.add([&record, path, parameter] {
        if (eng::Node* toggle = record._instantiatedGO->find(path)) {
            ShowSwitch(*toggle, SwitchOn(parameter));
        }
    });
}

}  // namespace

DialogTypes MatchDialogs::TypeOf(MatchDialog dialog) {
    switch (dialog) {
        case MatchDialog::ConnectionLoss:
            return DialogTypes::ConnectionLoss;
        case MatchDialog::InGamePauseMenu:
            return DialogTypes::InGamePauseMenu;
        case MatchDialog::ConfirmDialog:
            return DialogTypes::ConfirmDialog;
        case MatchDialog::WinDialog:
            return DialogTypes::WinDialog;
        case MatchDialog::LooseDialog:
            return DialogTypes::LooseDialog;
    }
    return DialogTypes::ConnectionLoss;
}

eng::Node& MatchDialogs::Keep(std::unique_ptr<eng::Node> templ) {
    templates_.push_back(std::move(templ));
    return *templates_.back();
}

MatchDialogs& MatchDialogs::Build(eng::Node& owner, DialogManager& manager) {
    auto& self = owner.addComponent<MatchDialogs>();

    // The dimmed background: covers the screen and takes the taps meant for what lies behind.
    {
        auto bg = std::make_unique<eng::Node>("DialogBackground");
        auto& sprite = Picture(*bg, "", {1600, 1000}, -1);
        sprite.color = eng::Color(0.05f, 0.04f, 0.03f, 1);
        bg->addComponent<eng::TapArea>().size = {1600, 1000};
        manager.backgroundTemplate = &self.Keep(std::move(bg));
    }

    // Who starts: one of two texts, chosen when it opens.
    {
        auto t = Frame("StarterPlayer", "Dialogs/panel_wide", {720, 200});
        eng::Node& p = Panel(*t);
        PictureChild(p, "Ribbon", "Dialogs/titleRibbon", {460, 86}, {0, -110}, 1);
        eng::Label& you =
            KeyText(p, "YouStart", TextType::Dialog_StarterPlayer_YouStart, {0, 10}, kPanelText, 2);
        eng::Label& they = KeyText(p, "OpponentWillStart", TextType::Dialog_StarterPlayer_OpponentWillStart,
                                   {0, 10}, kPanelText, 2);
        (void)you;
        (void)they;
        Dialog& d = manager.AddDialog(Record(DialogTypes::StarterPlayer, self.Keep(std::move(t)), 30));
        d.OpenSFX = "";
        d.CloseSFX = "";
        d.dialogElementTweens.push_back({.elementName = "Ribbon",
                                         .start = {0, 0, 0},
                                         .end = {1, 1, 1},
                                         .tweenType = TweenType::Scale,
                                         .duration = 0.5f,
                                         .delay = 0.15f,
                                         .easeType = eng::Ease::OutBack});
        Dialog* record = &d;
        d.OnDialogOpened.add([record] {
            const bool humanStarts =
                GameplayManager::instance == nullptr ||
                GameplayManager::instance->GetCurrentPlayerSide() == PlayersSide::PlayerOne;
            eng::Node& panel = *record->_instantiatedGO->find("Panel");
            panel.find("YouStart")->setActive(humanStarts);
            panel.find("OpponentWillStart")->setActive(!humanStarts);
        });
    }

    // Results: a banner, the title, and the way on.
    for (bool won : {true, false}) {
        auto t = Frame(won ? "WinDialog" : "LooseDialog", "Dialogs/panel_medium", {600, 400});
        eng::Node& p = Panel(*t);
        PictureChild(p, "Banner", won ? "Dialogs/banner_win" : "Dialogs/banner_lose", {500, 196}, {0, -190},
                     1);
        KeyText(p, "TitleLabel",
                won ? TextType::Dialog_GameResult_YouWon : TextType::Dialog_GameResult_YouLoose, {0, -40},
                kPanelText, 2);
        Text(p, "PromptLabel", "", 28, {0, 40}, kPanelText, 2);
        KeyButton(p, "ConfirmButton", won ? "green" : "gold", TextType::Button_ToHome, {0, 140});
        Dialog& d = manager.AddDialog(
            Record(won ? DialogTypes::WinDialog : DialogTypes::LooseDialog, self.Keep(std::move(t)), 40));
        d.WithBackground = true;
        d.BackgroundTransparency = 55;
        d.ConfirmButtonGOName = "ConfirmButton";
        d.dialogElementTweens.push_back({.elementName = "Banner",
                                         .start = {0, -260, 0},
                                         .end = {0, -190, 0},
                                         .tweenType = TweenType::Position,
                                         .duration = 0.6f,
                                         .delay = 0.2f,
                                         .easeType = eng::Ease::OutBounce});
    }

    // A question with yes and no; the caller sets the title.
    {
        auto t = Frame("ConfirmDialog", "Dialogs/panel_medium", {620, 380});
        eng::Node& p = Panel(*t);
        eng::Label& title = KeyText(p, "TitleLabel", TextType::Dialog_Confirm_Title, {0, -50}, kPanelText, 2);
        title.maxWidth = 520;
        KeyButton(p, "ConfirmButton", "red", TextType::Dialog_Confirm_Confirm, {-135, 110}, {220, 80});
        KeyButton(p, "CancelButton", "green", TextType::Dialog_Confirm_Cancel, {135, 110}, {220, 80});
        Dialog& d = manager.AddDialog(Record(DialogTypes::ConfirmDialog, self.Keep(std::move(t)), 50));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        d.CancelButtonGOName = "CancelButton";
    }

    // The pause menu: sound and music switches, resign (confirm) and close.
    {
        auto t = Frame("InGamePauseMenu", "Dialogs/panel_medium", {560, 420});
        eng::Node& p = Panel(*t);
        PictureChild(p, "PauseIcon", "HUD/pauseButton", {84, 84}, {0, -200}, 2);
        Switch(p, "Sound", TextType::Dialog_InGamePauseMenu_Sound, "UI/ic_sound_on", "SFXVolume", -80);
        Switch(p, "Music", TextType::Dialog_InGamePauseMenu_Music, "UI/ic_music", "MusicVolume", 0);
        eng::Node& resign =
            KeyButton(p, "ResignButton", "red", TextType::Dialog_InGamePauseMenu_Resign, {0, 120}, {280, 84});
        PictureChild(resign, "Icon", "UI/ic_resign", {40, 40}, {-100, -4}, 3);
        ButtonChild(p, "CloseButton", "Dialogs/closeButton", {64, 64}, {250, -180}, 3);
        Dialog& d = manager.AddDialog(Record(DialogTypes::InGamePauseMenu, self.Keep(std::move(t)), 20));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ResignButton";
        d.CloseButtonGOName = "CloseButton";
        ConnectSwitch(d, "Panel/Sound/Toggle", "SFXVolume");
        ConnectSwitch(d, "Panel/Music/Toggle", "MusicVolume");
    }

    // The connection is gone: retry.
    {
        auto t = Frame("ConnectionLoss", "Dialogs/panel_medium", {600, 360});
        eng::Node& p = Panel(*t);
        eng::Label& text =
            KeyText(p, "TitleLabel", TextType::Dialog_InternetConnectionFailed, {0, -40}, kPanelText, 2);
        text.maxWidth = 520;
        KeyButton(p, "ConfirmButton", "gold", TextType::Button_Retry, {0, 100});
        Dialog& d = manager.AddDialog(Record(DialogTypes::ConnectionLoss, self.Keep(std::move(t)), 60));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        d.hideOnConfirm = false;  // only a working retry hides it
    }
    return self;
}
