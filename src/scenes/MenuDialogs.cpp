// Templates and records of the main menu's own dialogs.
#include "scenes/MenuDialogs.h"

#include <utility>

#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "scenes/UiKit.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/FullScreenChoice.h"
#include "ui/LanguageChoice.h"
#include "ui/ProfileStatistics.h"

using namespace ui_kit;

namespace {

// A dialog's panel under its title ribbon.
eng::Node& Titled(eng::Node& p, TextType title, float y) {
    Ribbon(p, title, {0, y});
    return p;
}

// Music, effects, the language and full screen.
void SettingsDialog(MenuDialogs& self, DialogManager& manager) {
    auto t = Frame("settingDialog", "Dialogs/panel_medium", {620, 540});
    eng::Node& p = Titled(Panel(*t), TextType::Dialog_Settings_Title, -260);
    SwitchRow(p, "Music", TextType::Dialog_Profile_Music, "UI/ic_music", -145);
    SwitchRow(p, "Sound", TextType::Dialog_Profile_SoundFx, "UI/ic_sound_on", -60);
    eng::Node& language = p.createChild("Language");
    language.setLocalPosition({0, 40, 0});
    eng::Label& caption =
        KeyText(language, "Label", TextType::Dialog_Settings_Language, {0, -40}, kPanelText, 2);
    caption.font = "Bold";
    auto& choice = language.addComponent<LanguageChoice>();
    choice.selectedPicture = "Dialogs/button_gold_normal";
    choice.normalPicture = "Dialogs/button_gold_disabled";
    KeyButton(language, LanguageChoice::kPersianButton, "gold", TextType::Language_Persian, {-120, 30},
              {210, 72});
    KeyButton(language, LanguageChoice::kEnglishButton, "gold", TextType::Language_English, {120, 30},
              {210, 72});
    // Green while the game fills the screen.
    auto& fullScreen = KeyButton(p, "FullScreen", "gold", TextType::Dialog_Settings_FullScreen,
                                 {0, BottomRowY({620, 540}, 68)}, {300, 68})
                           .addComponent<FullScreenChoice>();
    fullScreen.selectedPicture = "Dialogs/button_green_normal";
    fullScreen.normalPicture = "Dialogs/button_gold_normal";
    ButtonChild(p, "CloseButton", "Dialogs/closeButton", {64, 64}, {280, -240}, 3);
    Dialog& d = manager.AddDialog(Record(DialogTypes::settingDialog, self.Keep(std::move(t)), 30));
    d.WithBackground = true;
    d.addCloseDialogToBackgroundAction = true;
    d.CloseButtonGOName = "CloseButton";
    ConnectSwitch(d, "Panel/Music", VolumeSwitcherTypes::MusicVolume);
    ConnectSwitch(d, "Panel/Sound", VolumeSwitcherTypes::SFXVolume);
}

// The player: flag, name and level with the ways to change them, and the statistics page.
void ProfileDialog(MenuDialogs& self, DialogManager& manager) {
    auto t = Frame("Profile", "Dialogs/panel_large", {820, 540});
    eng::Node& p = Titled(Panel(*t), TextType::Dialog_Profile_Title, -255);

    eng::Node& player = p.createChild("Player");
    player.setLocalPosition({-215, -60, 0});
    PictureChild(player, "FlagFrame", "HUD/flagFrame", {150, 122}, {0, -70}, 2);
    ShowPlayerValue(PictureChild(player, "Flag", "UI/Flag_01", {112, 82}, {0, -73}, 3), PlayerUIItems::Flag);
    eng::Label& name = Text(player, "Nickname", "", 32, {0, 20}, kPanelText, 2);
    name.font = "Bold";
    name.maxWidth = 300;
    ShowPlayerValue(name.node(), PlayerUIItems::nickname);
    eng::Node& level = PictureChild(player, "LevelBadge", "UI/ic_xp", {64, 64}, {0, 78}, 2);
    eng::Label& number = Text(level, "Level", "0", 24, {0, 2}, eng::Color::white(), 3);
    number.font = "Bold";
    OutlineForField(number, 2);
    ShowPlayerValue(number.node(), PlayerUIItems::Level);
    const float lowest = BottomRowY({820, 540}, 70);
    KeyButton(p, "ChangeFlagButton", "gold", TextType::Dialog_Profile_ChangeFlag, {-215, lowest - 78},
              {250, 70});
    KeyButton(p, "ChangeNameButton", "green", TextType::Dialog_Profile_ChangeName, {-215, lowest}, {250, 70});

    // The statistics: one row per figure, the label at the start and the value at the end.
    eng::Node& stats = p.createChild("Statistics");
    stats.setLocalPosition({165, 0, 0});
    PictureChild(stats, "Back", "Dialogs/panel_small", {400, 420}, {0, 20}, 1);
    eng::Label& heading =
        KeyText(stats, "Heading", TextType::Dialog_Profile_Statistics, {0, -140}, kPanelText, 2);
    heading.font = "Bold";
    struct Row {
        const char* name;
        TextType key;
    };
    const Row rows[] = {{ProfileStatistics::kPlayed, TextType::Stats_Played},
                        {ProfileStatistics::kWon, TextType::Stats_Won},
                        {ProfileStatistics::kLost, TextType::Stats_Lost},
                        {ProfileStatistics::kBoxesClosed, TextType::Stats_BoxesClosed},
                        {ProfileStatistics::kBestScore, TextType::Stats_BestScore},
                        {ProfileStatistics::kTimePlayed, TextType::Stats_TimePlayed}};
    constexpr float kRowGap = 33;  // seven rows, the friends' row and free play's lines inside the frame
    float y = -112;
    for (const Row& r : rows) {
        eng::Node& row = stats.createChild(r.name);
        row.setLocalPosition({0, y, 0});
        PictureChild(row, "Line", "", {340, 2}, {0, kRowGap / 2}, 2).getComponent<eng::Sprite>()->color =
            eng::Color::fromBytes(0x5A, 0x3A, 0x1E, 60);
        eng::Label& label = KeyText(row, "Label", r.key, {-165, 0}, kPanelText, 3, 0.9f);
        label.align = eng::TextAlign::Left;
        eng::Label& value = Text(row, "Value", "0", 28, {165, 0}, kPanelText, 3);
        value.font = "Bold";
        value.align = eng::TextAlign::Right;
        y += kRowGap;
    }
    // Below the main game's: matches against friends on other devices (counted by the account server),
    // then free play's count (played / won / lost) and its most played lines.
    const std::pair<const char*, TextType> counts[] = {
        {ProfileStatistics::kFriends, TextType::Stats_Friends},
        {ProfileStatistics::kFreePlay, TextType::Stats_FreePlay}};
    for (const auto& [name, key] : counts) {
        eng::Node& count = stats.createChild(name);
        count.setLocalPosition({0, y, 0});
        eng::Label& label = KeyText(count, "Label", key, {-165, 0}, kPanelText, 3, 0.8f);
        label.align = eng::TextAlign::Left;
        eng::Label& value = Text(count, "Value", "0 / 0 / 0", 24, {165, 0}, kPanelText, 3);
        value.font = "Bold";
        value.align = eng::TextAlign::Right;
        y += kRowGap - 2;  // the smaller rows
    }
    eng::Node& lines = stats.createChild(ProfileStatistics::kFreePlayLines);
    lines.setLocalPosition({0, y + 4, 0});  // two lines, clear of free play's row above
    eng::Label& linesValue = Text(lines, "Value", "", 17, {0, 0}, kPanelText, 3);
    linesValue.fitWidth = 360;
    stats.addComponent<ProfileStatistics>();

    ButtonChild(p, "CloseButton", "Dialogs/closeButton", {64, 64}, {385, -240}, 3);
    Dialog& d = manager.AddDialog(Record(DialogTypes::Profile, self.Keep(std::move(t)), 30));
    d.WithBackground = true;
    d.addCloseDialogToBackgroundAction = true;
    d.CloseButtonGOName = "CloseButton";
    // A built dialog is a copy of the template, and a copy keeps no listeners: the buttons that open the
    // flag picker and the name change are connected on the copy.
    DialogManager* dialogs = &manager;
    d.OnDialogInstanciated.add([&d, dialogs] {
        const std::pair<const char*, DialogTypes> opens[] = {
            {"Panel/ChangeFlagButton", DialogTypes::ChangeFlag},
            {"Panel/ChangeNameButton", DialogTypes::ChangeNeme}};
        for (const auto& [path, type] : opens) {
            eng::Node* button = d._instantiatedGO->find(path);
            if (eng::Button* b = button ? button->getComponent<eng::Button>() : nullptr) {
                b->onClick.add([dialogs, type = type] { dialogs->showDialog(type, true); });
            }
        }
    });
}

}  // namespace

// Takes over a template that must not be null, as it is dereferenced at once. When the vector
// grows it moves the pointers and not the nodes, so references returned earlier stay valid.
eng::Node& MenuDialogs::Keep(std::unique_ptr<eng::Node> templ) {
    templates_.push_back(std::move(templ));
    return *templates_.back();
}

MenuDialogs& MenuDialogs::Build(eng::Node& owner, DialogManager& manager) {
    auto& self = owner.addComponent<MenuDialogs>();
    manager.backgroundTemplate = &self.Keep(DialogBackground());

    SettingsDialog(self, manager);
    ProfileDialog(self, manager);
    // Open while the account server works on a name change or the leaderboard.
    AddLoadingDialog(manager, self.Keep(LoadingTemplate()));

    // Leave the game? Yes quits, No (or the back key again) closes.
    {
        auto t = Frame("ExitFromApp", "Dialogs/panel_medium", {600, 380});
        eng::Node& p = Notice(Panel(*t), TextType::Dialog_AppExit_Title, TextType::Dialog_AppExit);
        const float row = BottomRowY({600, 380});
        KeyButton(p, "ConfirmButton", "red", TextType::Dialog_Confirm_Confirm, {-135, row}, {220, 80});
        KeyButton(p, "CancelButton", "green", TextType::Dialog_Confirm_Cancel, {135, row}, {220, 80});
        Dialog& d = manager.AddDialog(Record(DialogTypes::ExitFromApp, self.Keep(std::move(t)), 80));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        d.CancelButtonGOName = "CancelButton";
        d.keysStartOn = "CancelButton";
    }

    // No network: retry (whoever opens it decides what the retry does; it stays open until that works).
    {
        auto t = Frame("NoInternet", "Dialogs/panel_medium", {600, 380});
        eng::Node& p =
            Notice(Panel(*t), TextType::Dialog_NoInternet_Title, TextType::Dialog_InternetConnectionFailed);
        KeyButton(p, "ConfirmButton", "gold", TextType::Button_Retry, {0, BottomRowY({600, 380})});
        ButtonChild(p, "CloseButton", "Dialogs/closeButton", {64, 64}, {270, -160}, 3);
        Dialog& d = manager.AddDialog(Record(DialogTypes::NoInternet, self.Keep(std::move(t)), 70));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        d.CloseButtonGOName = "CloseButton";
        d.hideOnConfirm = false;
    }
    return self;
}
