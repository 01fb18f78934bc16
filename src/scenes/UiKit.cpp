// The scenes' widget and dialog kit.
#include "scenes/UiKit.h"

#include "platform/audio/AudioSource.h"
#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Panel.h"
#include "scenes/SoundSetup.h"
#include "shell/Rotate.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/PlayerUI.h"
#include "ui/SetLanguageText.h"

namespace ui_kit {

// Puts together the sprites, labels, buttons and dialog templates that scenes build their screens
// from. Small builders nest: a button is a picture child with a tap area, and a dialog template is
// an inactive root whose "Panel" child holds the content. A template is paired with a Dialog
// record, which points at it and carries its animation and sounds; work that needs a live dialog
// hangs on the record's OnDialogInstanciated event. Child names such as "Panel", "Spinner" and
// "TitleLabel" are looked up as strings by other functions here, so a rename must be made on both
// sides.
eng::Sprite& Picture(eng::Node& node, const std::string& picture, eng::Vec2 size, int order) {
    auto& sprite = node.addComponent<eng::Sprite>();
    sprite.picture = picture;
    sprite.size = size;
    sprite.sortingOrder = order;
    return sprite;
}

eng::Node& PictureChild(eng::Node& parent, const std::string& name, const std::string& picture,
                        eng::Vec2 size, eng::Vec2 position, int order) {
    eng::Node& node = parent.createChild(name);
    node.setLocalPosition({position.x, position.y, 0});
    Picture(node, picture, size, order);
    return node;
}

eng::Label& Text(eng::Node& parent, const std::string& name, const std::string& text, float size,
                 eng::Vec2 position, eng::Color color, int order) {
    eng::Node& node = parent.createChild(name);
    node.setLocalPosition({position.x, position.y, 0});
    auto& label = node.addComponent<eng::Label>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.sortingOrder = order;
    return label;
}

// Creates the label with no text and leaves the key to a SetLanguageText component. The scale goes
// both into the starting font size (28 at scale 1, 42 at 1.5) and into the setter, so the two
// agree.
eng::Label& KeyText(eng::Node& parent, const std::string& name, TextType key, eng::Vec2 position,
                    eng::Color color, int order, float sizeScale) {
    eng::Label& label = Text(parent, name, "", 28 * sizeScale, position, color, order);
    auto& setter = label.node().addComponent<SetLanguageText>();
    setter.textType = key;
    setter.sizeScale = sizeScale;
    return label;
}

PlayerUI& ShowPlayerValue(eng::Node& node, PlayerUIItems item, PlayersSide side) {
    auto& binding = node.addComponent<PlayerUI>();
    binding.dataType = item;
    binding.playersSide = side;
    return binding;
}

// Replaces whatever colour the label was created with by white, so call it after Text or KeyText.
void OutlineForField(eng::Label& label, float width) {
    label.color = eng::Color::white();
    label.outlineColor = kOutline;
    label.outlineWidth = width;
}

// The tap area takes the picture's size, so the two match at creation. No action is attached: the
// caller fetches the Button from the returned node and adds its own onClick.
eng::Node& ButtonChild(eng::Node& parent, const std::string& name, const std::string& picture, eng::Vec2 size,
                       eng::Vec2 position, int order) {
    eng::Node& node = PictureChild(parent, name, picture, size, position, order);
    node.addComponent<eng::TapArea>().size = size;
    node.addComponent<eng::Button>();
    return node;
}

// The caller owns the returned root. Content belongs under its "Panel" child, reached through
// Panel(), where positions count from the panel's centre with y growing downwards.
std::unique_ptr<eng::Node> Frame(const std::string& name, const std::string& picture, eng::Vec2 size) {
    auto root = std::make_unique<eng::Node>(name);
    auto& audio = root->addComponent<eng::AudioSource>();
    audio.mixerParameter = "SFXVolume";
    eng::Node& panel = root->createChild("Panel");
    panel.addComponent<eng::Panel>();
    PictureChild(panel, "Frame", picture, size, {0, 0});
    // The template itself stays hidden; it only serves as the pattern a Dialog record points at.
    root->setActive(false);
    return root;
}

// Requires a root with a "Panel" node, as Frame() builds it; the result of the lookup is
// dereferenced directly.
eng::Node& Panel(eng::Node& root) {
    return *root.find("Panel");
}

// Gives the centre y of a button row, measured from the panel's centre. For a panel 400 high and a
// button 60 high: 200 - 36 - 24 - 30 = 110.
float BottomRowY(eng::Vec2 panelSize, float buttonHeight) {
    // The frame pictures end their parchment in a darker band about a tenth of the height above the bottom.
    constexpr float kBandShare = 0.09f;
    constexpr float kMargin = 24;
    return panelSize.y / 2 - kBandShare * panelSize.y - kMargin - buttonHeight / 2;
}

// `colour` becomes part of the picture path, so it must match an existing
// "Dialogs/button_<colour>_normal" picture.
eng::Node& KeyButton(eng::Node& panel, const std::string& name, const std::string& colour, TextType key,
                     eng::Vec2 position, eng::Vec2 size) {
    eng::Node& button = ButtonChild(panel, name, "Dialogs/button_" + colour + "_normal", size, position, 2);
    eng::Label& label = KeyText(button, "Label", key, {0, -4}, eng::Color::white(), 3);
    label.outlineColor = kOutline;
    label.outlineWidth = 2;
    return button;
}

eng::Label& Ribbon(eng::Node& parent, TextType title, eng::Vec2 at, eng::Vec2 size,
                   const std::string& labelName) {
    PictureChild(parent, "Ribbon", "Dialogs/titleRibbon", size, at, 1);
    // The band is the middle four fifths of the picture; the folded ends are no place for letters.
    eng::Label& t = KeyText(parent, labelName, title, {at.x, at.y - 8}, eng::Color::white(), 2);
    t.outlineColor = kOutline;
    t.outlineWidth = 2;
    // Four fifths of the ribbon less 20 px on each side: a 500 px ribbon leaves 360 px for the
    // title.
    t.fitWidth = size.x * 0.8f - 40;
    return t;
}

// Fills an existing panel and returns the same one, so the caller can go on adding buttons to it.
// The node called "TitleLabel" holds the body text; the title sits on the ribbon.
eng::Node& Notice(eng::Node& p, TextType title, TextType text) {
    Ribbon(p, title, {0, -170});
    eng::Label& body = KeyText(p, "TitleLabel", text, {0, -30}, kPanelText, 2);
    body.maxWidth = 520;
    return p;
}

// Fills in the shared defaults, which callers may change afterwards. The record keeps only a
// pointer to `templ`, so the template must outlive it.
std::unique_ptr<Dialog> Record(DialogTypes type, const eng::Node& templ, int order) {
    auto d = std::make_unique<Dialog>();
    d->Type = type;
    d->Template = &templ;
    d->Order = order;
    d->Position = kDialogCentre;
    d->WithAnimation = true;
    d->ShowAnimateTime = 0.35f;
    d->HideAnimateTime = 0.2f;
    d->ShowEaseType = eng::Ease::OutBack;
    d->HideEaseType = eng::Ease::InBack;
    d->OpenSFX = "sounds/dialog_open.ogg";
    d->CloseSFX = "sounds/dialog_close.ogg";
    return d;
}

// Lays out only the icon and the caption. The switch is added to each dialog instance by
// ConnectSwitch, whose `rowPath` has to lead to this row.
void SwitchRow(eng::Node& panel, const std::string& name, TextType key, const std::string& icon, float y) {
    eng::Node& row = panel.createChild(name);
    row.setLocalPosition({0, y, 0});
    PictureChild(row, "Icon", icon, {52, 52}, {-170, 0}, 2);
    eng::Label& label = KeyText(row, "Label", key, {-40, 0}, kPanelText, 2);
    label.align = eng::TextAlign::Left;
    // Replaces the position given to KeyText: the left-aligned caption starts 14 px after the
    // icon, whose right edge is at -170 + 26 = -144.
    label.node().setLocalPosition({-130, 0, 0});
}

// Creates the switch when the dialog is instantiated, so its wiring belongs to the live copy and
// not to the template. The handler holds a reference to `record`, which must stay at the same
// address as long as the event can fire; `rowPath` is copied. If the row is not found, no switch
// is made.
void ConnectSwitch(Dialog& record, const std::string& rowPath, VolumeSwitcherTypes type) {
    record.OnDialogInstanciated.add([&record, rowPath, type] {
        if (eng::Node* row = record._instantiatedGO->find(rowPath)) {
            // The switch is 120 px wide, so at x = 150 it spans 90 to 210, to the right of the
            // caption.
            SoundSetup::createVolumeSwitcher(*row, "Switch", type, {150, 0, 0});
        }
    });
}

// Larger than the 1280 x 720 logical screen, so when centred it reaches 160 px past the sides and
// 140 px past the top and bottom. The tap area has the same size as the sprite.
std::unique_ptr<eng::Node> DialogBackground() {
    auto bg = std::make_unique<eng::Node>("DialogBackground");
    auto& sprite = Picture(*bg, "", {1600, 1000}, -1);
    sprite.color = eng::Color(0.05f, 0.04f, 0.03f, 1);
    bg->addComponent<eng::TapArea>().size = {1600, 1000};
    return bg;
}

namespace {
constexpr float kLoadingShowsAfter = 0.4f;  // seconds
}  // namespace

// AddLoadingDialog animates "Frame", "Spinner" and "TitleLabel" by name; Frame() creates the first
// and this function the other two.
std::unique_ptr<eng::Node> LoadingTemplate() {
    auto t = Frame("loading", "Dialogs/panel_small", {380, 200});
    eng::Node& p = Panel(*t);
    eng::Node& spinner = PictureChild(p, "Spinner", "UI/loadingSpinner", {72, 72}, {0, -28}, 2);
    spinner.addComponent<Rotate>().axis = {0, 0, -1};
    KeyText(p, "TitleLabel", TextType::Dialog_Loading, {0, 46}, kPanelText, 2).fitWidth = 320;
    return t;
}

// `templ` must outlive the manager's record, which only points at it. Order 90 is meant to keep
// the dialog above those with lower orders.
Dialog& AddLoadingDialog(DialogManager& manager, const eng::Node& templ) {
    Dialog& d = manager.AddDialog(Record(DialogTypes::loading, templ, 90));
    // It takes the taps at once but shows itself only when the answer is slow, so that a quick answer
    // does not flash a panel over the screen.
    d.WithAnimation = false;
    // Each part grows from scale 0 after the delay, reaching full size at 0.4 + 0.25 = 0.65 s.
    for (const char* part : {"Frame", "Spinner", "TitleLabel"}) {
        d.dialogElementTweens.push_back({.elementName = part,
                                         .start = {0, 0, 0},
                                         .end = {1, 1, 1},
                                         .tweenType = TweenType::Scale,
                                         .duration = 0.25f,
                                         .delay = kLoadingShowsAfter,
                                         .easeType = eng::Ease::OutBack});
    }
    // Every fetch opens it: no sound.
    d.OpenSFX = "";
    d.CloseSFX = "";
    d.WithBackground = true;
    d.BackgroundTransparency = 35;
    d.addColliderToBackground = true;
    // The back key waits as the taps do: it presses the background, which does nothing.
    Dialog* record = &d;
    // The focus scope exists on the instance, not on the template built here, so the back button
    // can only be named once the dialog is instantiated. The instance's root must already carry a
    // FocusScope at that point.
    d.OnDialogInstanciated.add([record] {
        record->_instantiatedGO->getComponent<eng::FocusScope>()->backButton = "DialogBackground";
    });
    return d;
}

}  // namespace ui_kit
