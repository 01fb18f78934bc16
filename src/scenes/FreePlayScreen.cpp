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
#include "platform/ui/TextInput.h"
#include "scenes/FreePlayMenu.h"
#include "scenes/UiKit.h"
#include "ui/PersianShaper.h"
#include "ui/SetPlaceholderText.h"

using namespace ui_kit;

namespace {

// The panel's parchment is about 924 x 580 inside its frame; the ribbon covers its top 60 pixels. Nine
// rows at most stand between the ribbon and the bottom buttons, which keep the kit's margin to the frame.
constexpr eng::Vec2 kPanelSize{960, 660};
constexpr float kFirstRowY = -218;
constexpr float kRowGap = 45;
constexpr float kLabelX = -390;
constexpr float kPreviousX = 20, kValueX = 190, kNextX = 360;
constexpr eng::Vec2 kStepSize{60, 42};
constexpr eng::Vec2 kNameFieldSize{400, 42};
constexpr eng::Vec2 kBottomButtonSize{200, 64};
// Start and Back stand under the rows' ends, so that the arrows go along a row from "<" to ">" and
// down from ">" to Start; 42 pixels inside the parchment's side edges.
constexpr float kBottomX = 320;
const eng::Color kHintColour = eng::Color::fromBytes(176, 32, 32, 255);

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
    RowText{FreePlayMenu::LeftName, "LeftName", TextType::FreePlay_LeftName},
    RowText{FreePlayMenu::RightName, "RightName", TextType::FreePlay_RightName},
    RowText{FreePlayMenu::LeftArmy, "LeftArmy", TextType::FreePlay_LeftArmy},
    RowText{FreePlayMenu::RightArmy, "RightArmy", TextType::FreePlay_RightArmy},
    RowText{FreePlayMenu::LeftArena, "LeftArena", TextType::FreePlay_LeftArena},
    RowText{FreePlayMenu::RightArena, "RightArena", TextType::FreePlay_RightArena},
    RowText{FreePlayMenu::Battle, "Battle", TextType::FreePlay_Battle},
};

// A round button with the play triangle, pointing back for a step back: pictures, so that a right-to-left
// language does not mirror them the way it mirrors "<" and ">".
void StepButton(eng::Node& row, const char* name, float x, FreePlayMenu& menu, FreePlayMenu::Row which,
                int direction) {
    eng::Node& button = ButtonChild(row, name, "Dialogs/button_round_normal", kStepSize, {x, 0}, 3);
    PictureChild(button, "Sign", direction > 0 ? "UI/ic_play" : "UI/ic_previous", {34, 34},
                 {direction > 0 ? 2.0f : -2.0f, -3}, 4);
    button.getComponent<eng::Button>()->onClick.add(
        [&menu, which, direction] { menu.Step(which, direction); });
}

// A person's name: the game's framed text field, shaped as it is typed, with the side's default name as
// its hint while it is empty.
eng::TextInput& NameField(eng::Node& row, TextType placeholder) {
    eng::Node& field = PictureChild(row, "Field", "UI/textField", kNameFieldSize, {kValueX, 0}, 3);
    eng::Label& text = Text(field, "Text", "", 24, {0, -2}, kPanelText, 4);
    text.font = "Bold";
    text.fitWidth = kNameFieldSize.x - 24;
    auto& input = field.addComponent<eng::TextInput>();
    input.displayFilter = [](const std::string& typed) { return PersianShaper::Shape(typed); };
    input.readsRightToLeft = [](const std::string& typed) { return PersianShaper::ReadsRightToLeft(typed); };
    field.addComponent<eng::TapArea>().size = kNameFieldSize;
    field.addComponent<SetPlaceholderText>().textType = placeholder;
    return input;
}

bool IsNameRow(FreePlayMenu::Row row) {
    return row == FreePlayMenu::LeftName || row == FreePlayMenu::RightName;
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
    PictureChild(screen, "Back", "Dialogs/panel_wide", kPanelSize, {0, 0}, 1);
    Ribbon(screen, TextType::FreePlay_Title, {0, -300});
    menu.firstRowY = kFirstRowY;
    menu.rowGap = kRowGap;
    for (size_t i = 0; i < kRows.size(); ++i) {
        const RowText& r = kRows[i];
        eng::Node& row = screen.createChild(r.name);
        row.setLocalPosition({0, kFirstRowY + kRowGap * static_cast<float>(i), 0});
        menu.rows[static_cast<size_t>(r.row)] = &row;
        eng::Label& label = KeyText(row, "Label", r.key, {kLabelX, 0}, kPanelText, 3, 0.8f);
        label.align = eng::TextAlign::Left;
        if (IsNameRow(r.row)) {
            const bool left = r.row == FreePlayMenu::LeftName;
            menu.nameInputs[left ? 0 : 1] =
                &NameField(row, left ? TextType::FreePlay_FirstPlayer : TextType::FreePlay_SecondPlayer);
            continue;
        }
        StepButton(row, "Previous", kPreviousX, menu, r.row, -1);
        eng::Label& value = Text(row, "Value", "", 26, {kValueX, -2}, kPanelText, 3);
        value.font = "Bold";
        value.fitWidth = 250;
        menu.values[static_cast<size_t>(r.row)] = &value;
        StepButton(row, "Next", kNextX, menu, r.row, 1);
    }
    const float bottomY = BottomRowY(kPanelSize, kBottomButtonSize.y);
    eng::Node& back = KeyButton(screen, "BackButton", "gold", TextType::FreePlay_Back, {-kBottomX, bottomY},
                                kBottomButtonSize);
    back.getComponent<eng::Button>()->onClick.add([&menu] { menu.Close(); });
    eng::Node& start = KeyButton(screen, "StartButton", "green", TextType::FreePlay_Start,
                                 {kBottomX, bottomY}, kBottomButtonSize);
    start.getComponent<eng::Button>()->onClick.add([&menu] { menu.Start(); });
    // Between the buttons, so that it stands next to Start when Start refuses a name.
    eng::Label& hint =
        KeyText(screen, "NameHint", TextType::FreePlay_NameTooShort, {0, bottomY}, kHintColour, 3, 0.8f);
    hint.fitWidth = 2 * (kBottomX - kBottomButtonSize.x / 2) - 24;
    hint.node().setActive(false);
    menu.nameHint = &hint;
    auto& keys = screen.addComponent<eng::FocusScope>();
    keys.modal = true;
    keys.defaultFocus = "StartButton";
    keys.backButton = "BackButton";
    screen.setActive(false);
    return menu;
}

}  // namespace FreePlayScreen
