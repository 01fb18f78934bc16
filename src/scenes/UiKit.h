// The one kit the scenes assemble their screen-space widgets and dialog templates with: pictures,
// labels with a text key or a fixed text, buttons with a tap area and a label, dialog frames and records.
#pragma once

#include <memory>
#include <string>

#include "match/MatchTypes.h"
#include "platform/core/Color.h"
#include "platform/core/Vec.h"
#include "shell/VolumeSwitcher.h"
#include "ui/DialogTypes.h"
#include "ui/PlayerUIItems.h"
#include "ui/TextType.h"

namespace eng {
class Label;
class Node;
class Sprite;
}  // namespace eng
class Dialog;
class DialogManager;
class PlayerUI;

namespace ui_kit {

inline const eng::Color kPanelText = eng::Color::fromBytes(0x2B, 0x1B, 0x0E);
inline const eng::Color kOutline = eng::Color::fromBytes(0x2B, 0x1B, 0x0E);

eng::Sprite& Picture(eng::Node& node, const std::string& picture, eng::Vec2 size, int order = 0);
eng::Node& PictureChild(eng::Node& parent, const std::string& name, const std::string& picture,
                        eng::Vec2 size, eng::Vec2 position, int order = 0);
// A label child showing a fixed text.
eng::Label& Text(eng::Node& parent, const std::string& name, const std::string& text, float size,
                 eng::Vec2 position, eng::Color color = kPanelText, int order = 0);
// A label child showing the text of a key in the current language (and following language changes).
eng::Label& KeyText(eng::Node& parent, const std::string& name, TextType key, eng::Vec2 position,
                    eng::Color color = kPanelText, int order = 0, float sizeScale = 1);
// Shows a player value on the node's widget (see PlayerUI for which widget each item needs).
PlayerUI& ShowPlayerValue(eng::Node& node, PlayerUIItems item, PlayersSide side = PlayersSide::PlayerOne);
// White text with a dark outline, for use over the battlefield.
void OutlineForField(eng::Label& label, float width = 3);
// A button child: picture, tap area, press look, an optional key label; clicks reach a DialogAction or
// the caller's own listener on the node's Button.
eng::Node& ButtonChild(eng::Node& parent, const std::string& name, const std::string& picture, eng::Vec2 size,
                       eng::Vec2 position, int order = 0);

// --- dialogs -------------------------------------------------------------------------------------------
inline constexpr eng::Vec3 kDialogCentre{640, 360, 0};

// A dialog template: the root with its own sound, and "Panel" holding a framed picture; kept inactive.
std::unique_ptr<eng::Node> Frame(const std::string& name, const std::string& picture, eng::Vec2 size);
// The template's "Panel".
eng::Node& Panel(eng::Node& root);
// The height of a row of buttons `buttonHeight` tall at the bottom of a framed panel of `panelSize`: clear
// of the frame's bottom edge by the kit's margin, so that no button sits on the frame.
float BottomRowY(eng::Vec2 panelSize, float buttonHeight = 80);
// A gold, green or red button with the text of a key.
eng::Node& KeyButton(eng::Node& panel, const std::string& name, const std::string& colour, TextType key,
                     eng::Vec2 position, eng::Vec2 size = {240, 80});
// A title ribbon at `at` (its centre) with the white, outlined text of a key on its band; a longer text is
// drawn smaller so that it stays on the band.
eng::Label& Ribbon(eng::Node& parent, TextType title, eng::Vec2 at, eng::Vec2 size = {460, 86},
                   const std::string& labelName = "Title");
// A question or notice on a template's panel: a ribbon with a title, and the text ("TitleLabel").
eng::Node& Notice(eng::Node& panel, TextType title, TextType text);
// A record of the game's usual kind: centred, popping open and shut with the dialog sounds.
std::unique_ptr<Dialog> Record(DialogTypes type, const eng::Node& templ, int order);
// A settings row for the sound or the music: icon and label; ConnectSwitch adds its switch.
void SwitchRow(eng::Node& panel, const std::string& name, TextType key, const std::string& icon, float y);
// The built dialog gets the game's sound switch in its row (it reads and stores the player's choice through
// the music manager); made on the built copy because a switch is no template part.
void ConnectSwitch(Dialog& record, const std::string& rowPath, VolumeSwitcherTypes type);
// The dimmed background behind dialogs: covers the screen and takes the taps meant for what lies behind.
std::unique_ptr<eng::Node> DialogBackground();
// The loading dialog, open while the account server works on a request: a turning ring and "Loading..."
// on a small panel over the dimmed background, above every other dialog. It has no button; its background
// takes every tap, so nothing behind it can be pressed (or the scene left) until the request ends.
std::unique_ptr<eng::Node> LoadingTemplate();
Dialog& AddLoadingDialog(DialogManager& manager, const eng::Node& templ);

}  // namespace ui_kit
