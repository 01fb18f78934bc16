// Assembling the main menu's top bar.
#include "scenes/MenuTopBar.h"

#include <string>

#include "platform/input/TapArea.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "scenes/UiKit.h"
#include "ui/DialogManager.h"
#include "ui/NextLifeTimer.h"
#include "ui/PlayerUI.h"

using namespace ui_kit;

namespace {

constexpr float kBarY = 50;
constexpr eng::Vec2 kFlagAt{66, kBarY};
constexpr eng::Vec2 kNameAt{124, 30};
constexpr eng::Vec2 kRenameAt{406, 30};
constexpr eng::Vec2 kProfileIconAt{400, 74};
constexpr eng::Vec2 kXPBarAt{250, 72};
constexpr eng::Vec2 kXPBarSize{230, 26};
constexpr eng::Vec2 kLevelBadgeAt{128, 72};
constexpr eng::Vec2 kCoinsAt{620, kBarY};
constexpr eng::Vec2 kLivesAt{925, kBarY};
constexpr eng::Vec2 kSettingsAt{1226, kBarY};
constexpr int kLives = 5;
constexpr float kLifeGap = 36;

// Every label made here starts as "0". Callers whose value isn't a plain count put their own text
// in afterwards, as the nickname, the slash and the timer do.
eng::Label& WhiteText(eng::Node& parent, const std::string& name, float size, eng::Vec2 at, int order) {
    eng::Label& label = Text(parent, name, "0", size, at, eng::Color::white(), order);
    label.font = "Bold";
    OutlineForField(label, 2);
    return label;
}

// A tap anywhere on `node` (its sprite's size, or `size`) opens a dialog of the scene.
void OpensDialog(eng::Node& node, DialogManager& dialogs, DialogTypes type) {
    // Nodes made by ButtonChild already carry a button, while the name plate and the life bar have
    // only a tap area and get theirs here. Checking first avoids a second button on one node.
    if (node.getComponent<eng::Button>() == nullptr) {
        node.addComponent<eng::Button>();
    }
    // The dialog is asked for by type at the tap, so its record may be added after the bar is
    // built. The manager is held by reference and must live as long as the bar's buttons.
    node.getComponent<eng::Button>()->onClick.add([&dialogs, type] { dialogs.showDialog(type, true); });
}

void Profile(eng::Node& bar, DialogManager& dialogs) {
    // The flag: a tap opens the flag picker.
    eng::Node& flag = ButtonChild(bar, "FlagButton", "HUD/flagFrame", {88, 72}, kFlagAt, 2);
    ShowPlayerValue(PictureChild(flag, "Flag", "UI/Flag_01", {66, 48}, {0, -2}, 3), PlayerUIItems::Flag);
    OpensDialog(flag, dialogs, DialogTypes::ChangeFlag);

    // The name plate with the nickname, the level and the XP bar: a tap opens the profile.
    eng::Node& profile = bar.createChild("ProfileButton");
    profile.setLocalPosition({kNameAt.x + 120, kBarY, 0});
    auto& area = profile.addComponent<eng::TapArea>();
    area.size = {260, 90};
    area.focusable = true;
    eng::Label& name = WhiteText(bar, "Nickname", 26, kNameAt, 4);
    name.text = "";
    name.align = eng::TextAlign::Left;
    name.maxWidth = 0;
    ShowPlayerValue(name.node(), PlayerUIItems::nickname);
    OpensDialog(profile, dialogs, DialogTypes::Profile);
    // The pencil beside the name plate changes the nickname.
    eng::Node& rename = ButtonChild(bar, "ChangeNameButton", "UI/ic_edit", {44, 44}, kRenameAt, 5);
    OpensDialog(rename, dialogs, DialogTypes::ChangeNeme);
    // The name plate opens the profile; the profile's own icon at the bar's end says so.
    eng::Node& profileIcon = ButtonChild(bar, "ProfileIcon", "UI/ic_profile", {38, 38}, kProfileIconAt, 5);
    OpensDialog(profileIcon, dialogs, DialogTypes::Profile);

    PictureChild(bar, "XPBarBack", "HUD/progressBar_back", kXPBarSize, kXPBarAt, 2);
    eng::Node& fill = bar.createChild("XPBar");
    fill.setLocalPosition({kXPBarAt.x, kXPBarAt.y, 0});
    auto& xp = fill.addComponent<eng::FillSprite>();
    xp.picture = "HUD/progressBar_fill";
    xp.size = {kXPBarSize.x - 12, kXPBarSize.y - 10};
    xp.color = eng::Color::fromBytes(0x4A, 0x6C, 0xF0);
    xp.fillAmount = 0;
    xp.sortingOrder = 3;
    ShowPlayerValue(fill, PlayerUIItems::XPProgressWithoutAnimation);
    // "XP / required" over the bar; each count is its own label, since a count always shows a number.
    eng::Label& have = WhiteText(bar, "XP", 17, {kXPBarAt.x - 6, kXPBarAt.y}, 5);
    have.align = eng::TextAlign::Right;
    ShowPlayerValue(have.node(), PlayerUIItems::XP);
    WhiteText(bar, "XPSlash", 17, {kXPBarAt.x, kXPBarAt.y}, 5).text = "/";
    eng::Label& need = WhiteText(bar, "RequiredXP", 17, {kXPBarAt.x + 6, kXPBarAt.y}, 5);
    need.align = eng::TextAlign::Left;
    ShowPlayerValue(need.node(), PlayerUIItems::RequiredXP);

    // The level in a star at the bar's start.
    eng::Node& badge = PictureChild(bar, "LevelBadge", "UI/ic_xp", {52, 52}, kLevelBadgeAt, 4);
    ShowPlayerValue(WhiteText(badge, "Level", 20, {0, 2}, 5).node(), PlayerUIItems::Level);
}

// The whole board is one button. The coin and the plus are pictures without a handler of their
// own.
void Coins(eng::Node& bar, DialogManager& dialogs) {
    eng::Node& board = ButtonChild(bar, "Coins", "UI/valueBoard", {230, 60}, kCoinsAt, 2);
    PictureChild(board, "Icon", "UI/ic_coin", {58, 58}, {-108, 0}, 3);
    ShowPlayerValue(WhiteText(board, "Value", 28, {-4, 0}, 4).node(), PlayerUIItems::coins);
    PictureChild(board, "Plus", "UI/ic_plus", {44, 44}, {100, 0}, 3);
    OpensDialog(board, dialogs, DialogTypes::CoinStore);
}

void Lives(eng::Node& bar, DialogManager& dialogs) {
    eng::Node& board = PictureChild(bar, "Lives", "UI/valueBoard", {300, 60}, kLivesAt, 2);
    // The five lives; the bar's tap area opens the energy store until energy is full.
    eng::Node& lifeBar = board.createChild("LifeBar");
    lifeBar.setLocalPosition({-62, 0, 0});
    for (int i = 0; i < kLives; ++i) {
        // The 2 is the middle index of five lives, so they stand at -72, -36, 0, 36 and 72 around
        // the life bar's centre. If kLives changes, the 2 has to change with it or the row goes
        // off centre.
        PictureChild(lifeBar, "Life" + std::to_string(i), "ic_energy_empty", {34, 34},
                     {(static_cast<float>(i) - 2) * kLifeGap, 0}, 3);
    }
    auto& lifeArea = lifeBar.addComponent<eng::TapArea>();
    lifeArea.size = {300, 64};
    lifeArea.focusable = true;
    ShowPlayerValue(lifeBar, PlayerUIItems::LifeBar);
    OpensDialog(lifeBar, dialogs, DialogTypes::HealthStore);
    // The time to the next life, or the full mark.
    eng::Node& timer = board.createChild("NextLife");
    timer.setLocalPosition({92, 0, 0});
    PictureChild(timer, "Icon", "UI/ic_timer", {26, 26}, {-34, 0}, 3);
    eng::Label& time = WhiteText(timer, "Time", 20, {14, 0}, 4);
    // Shown until the first remaining time arrives, in place of WhiteText's "0".
    time.text = "--:--";
    ShowPlayerValue(time.node(), PlayerUIItems::RemainedTimeToNextLife);
    // The mark stands at the same spot as the timer, x 92, so only one of the two may be visible
    // at a time.
    eng::Label& full = KeyText(board, "Full", TextType::MainMenu_EnergyFull, {92, 0}, eng::Color::white(), 4);
    OutlineForField(full, 2);
    // The switcher sits on the board, the parent of both, and not on either of the nodes it
    // chooses between.
    auto& switcher = board.addComponent<NextLifeTimer>();
    switcher.timer = &timer;
    switcher.fullMark = &full.node();
}

}  // namespace

namespace MenuTopBar {

// `uiRoot` and `dialogs` are dereferenced unchecked and start out null in MenuContext, so the
// scene must fill in both before this call.
void Build(MenuContext& menu) {
    eng::Node& bar = menu.uiRoot->createChild("TopBar");
    bar.addComponent<eng::Panel>().depth = 5;
    Profile(bar, *menu.dialogs);
    Coins(bar, *menu.dialogs);
    Lives(bar, *menu.dialogs);
    eng::Node& settings =
        ButtonChild(bar, "SettingsButton", "Dialogs/button_round_normal", {68, 72}, kSettingsAt, 2);
    PictureChild(settings, "Icon", "UI/ic_settings", {40, 40}, {0, -3}, 3);
    OpensDialog(settings, *menu.dialogs, DialogTypes::settingDialog);
}

}  // namespace MenuTopBar
