// Assembling the free-play set-up screen.
#include "scenes/FreePlayScreen.h"

#include <array>

#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Panel.h"
#include "scenes/FreePlayMenu.h"
#include "scenes/UiKit.h"

using namespace ui_kit;

namespace {

constexpr float kFirstRowY = -222;
constexpr float kRowGap = 52;
constexpr float kLabelX = -390;
constexpr float kPreviousX = 20, kValueX = 190, kNextX = 360;
constexpr eng::Vec2 kStepSize{64, 48};
// Start and Back stand under the rows' ends, so that the arrows go along a row from "<" to ">" and
// down from ">" to Start.
constexpr float kBottomX = kNextX;

struct RowText {
    FreePlayMenu::Row row;
    const char* name;
    TextType key;
};
constexpr std::array kRows{
    RowText{FreePlayMenu::Size, "Size", TextType::FreePlay_Board},
    RowText{FreePlayMenu::Opponent, "Opponent", TextType::FreePlay_Opponent},
    RowText{FreePlayMenu::DemoLeft, "DemoLeft", TextType::FreePlay_DemoLeft},
    RowText{FreePlayMenu::DemoRight, "DemoRight", TextType::FreePlay_DemoRight},
    RowText{FreePlayMenu::LeftArmy, "LeftArmy", TextType::FreePlay_LeftArmy},
    RowText{FreePlayMenu::RightArmy, "RightArmy", TextType::FreePlay_RightArmy},
    RowText{FreePlayMenu::LeftArena, "LeftArena", TextType::FreePlay_LeftArena},
    RowText{FreePlayMenu::RightArena, "RightArena", TextType::FreePlay_RightArena},
    RowText{FreePlayMenu::Battle, "Battle", TextType::FreePlay_Battle},
};

// A round button with the play triangle, pointing back for a step back: a picture, so that a right-to-left
// language does not mirror it the way it mirrors "<" and ">".
void StepButton(eng::Node& row, const char* name, float x, FreePlayMenu& menu, FreePlayMenu::Row which,
                int direction) {
    eng::Node& button = ButtonChild(row, name, "Dialogs/button_round_normal", kStepSize, {x, 0}, 3);
    PictureChild(button, "Sign", "UI/ic_play", {36, 36}, {direction > 0 ? 2.0f : -2.0f, -3}, 4)
        .getComponent<eng::Sprite>()
        ->flipX = direction < 0;
    button.getComponent<eng::Button>()->onClick.add(
        [&menu, which, direction] { menu.Step(which, direction); });
}

}  // namespace

namespace FreePlayScreen {

FreePlayMenu& Build(eng::Node& canvas) {
    eng::Node& screen = canvas.createChild("FreePlayScreen");
    screen.setLocalPosition({640, 360, 0});
    screen.addComponent<eng::Panel>().depth = 8;
    auto& menu = screen.addComponent<FreePlayMenu>();
    // The whole screen takes the taps that miss the panel, so the menu below stays still.
    eng::Node& shade = PictureChild(screen, "Shade", "", {1280, 720}, {0, 0}, 0);
    shade.getComponent<eng::Sprite>()->color = eng::Color::fromBytes(0, 0, 0, 150);
    shade.addComponent<eng::TapArea>().size = {1280, 720};
    PictureChild(screen, "Back", "Dialogs/panel_wide", {960, 660}, {0, 0}, 1);
    Ribbon(screen, TextType::FreePlay_Title, {0, -300});
    for (size_t i = 0; i < kRows.size(); ++i) {
        const RowText& r = kRows[i];
        eng::Node& row = screen.createChild(r.name);
        row.setLocalPosition({0, kFirstRowY + kRowGap * static_cast<float>(i), 0});
        eng::Label& label = KeyText(row, "Label", r.key, {kLabelX, 0}, kPanelText, 3, 0.8f);
        label.align = eng::TextAlign::Left;
        StepButton(row, "Previous", kPreviousX, menu, r.row, -1);
        eng::Label& value = Text(row, "Value", "", 26, {kValueX, -2}, kPanelText, 3);
        value.font = "Bold";
        value.fitWidth = 250;
        menu.values[static_cast<size_t>(r.row)] = &value;
        StepButton(row, "Next", kNextX, menu, r.row, 1);
    }
    eng::Node& back =
        KeyButton(screen, "BackButton", "gold", TextType::FreePlay_Back, {-kBottomX, 262}, {200, 72});
    back.getComponent<eng::Button>()->onClick.add([&menu] { menu.Close(); });
    eng::Node& start =
        KeyButton(screen, "StartButton", "green", TextType::FreePlay_Start, {kBottomX, 262}, {200, 72});
    start.getComponent<eng::Button>()->onClick.add([&menu] { menu.Start(); });
    auto& keys = screen.addComponent<eng::FocusScope>();
    keys.modal = true;
    keys.defaultFocus = "StartButton";
    keys.backButton = "BackButton";
    screen.setActive(false);
    return menu;
}

}  // namespace FreePlayScreen
