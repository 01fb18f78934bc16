// The start-up error screen, assembled from the same kit as the game's dialogs.
#include "scenes/StartupErrorScene.h"

#include "platform/core/Color.h"
#include "platform/input/TapArea.h"
#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "scenes/UiKit.h"
#include "ui/PersianShaper.h"

using namespace ui_kit;

namespace {

// Lays out one static panel from a StartupProblem, with the English texts above the Persian ones
// and a quit button at the foot. Panel, ribbon and button all go through Shape, which alone
// decides between a dialog picture and flat rectangles, so the layout is the same with or without
// the art. The texts are placed relative to the panel's centre, and moving the panel moves
// everything but the backdrop.
const eng::Color kBackdrop = eng::Color::fromBytes(0x4E, 0x8F, 0x2A);  // the darker grass
const eng::Color kParchment = eng::Color::fromBytes(0xF3, 0xE3, 0xC3);
const eng::Color kBrown = eng::Color::fromBytes(0x5A, 0x3A, 0x1E);
const eng::Color kGold = eng::Color::fromBytes(0xF2, 0xB2, 0x33);
const eng::Color kRibbon = eng::Color::fromBytes(0xD9, 0x26, 0x26);
const eng::Color kPathText = eng::Color::fromBytes(0x6B, 0x55, 0x40);

constexpr eng::Vec2 kPanelSize{1060, 600};
constexpr eng::Vec2 kButtonSize{300, 84};

// A picture when the art is there, else a flat rectangle in its colour with a dark outline.
eng::Node& Shape(eng::Node& parent, const std::string& name, const std::string& picture, eng::Vec2 size,
                 eng::Vec2 position, eng::Color flat, bool withArt, int order) {
    if (withArt) {
        return PictureChild(parent, name, picture, size, position, order);
    }
    // The outline is a brown rectangle 6 px larger each way, which leaves a 3 px border around the
    // fill: a 300 x 84 button gets a 306 x 90 outline. The outline's node is the one returned, so
    // a button added to it tints the outline and not the fill.
    eng::Node& node = PictureChild(parent, name, "", {size.x + 6, size.y + 6}, position, order);
    node.getComponent<eng::Sprite>()->color = kBrown;
    PictureChild(node, "Fill", "", size, {0, 0}, order).getComponent<eng::Sprite>()->color = flat;
    return node;
}

// `y` counts downwards from the panel's centre. With the centre at 370, the title's -306 lands at
// 64 on the screen.
eng::Label& Line(eng::Node& panel, const std::string& name, const std::string& text, float size, float y,
                 eng::Color color, bool bold = false) {
    eng::Label& label = Text(panel, name, text, size, {0, y}, color, 3);
    label.font = bold ? "Bold" : "Regular";
    return label;
}

}  // namespace

void StartupErrorScene::build(eng::Scene& scene, const StartupProblem& problem, bool withArt) {
    eng::Node& root = scene.root().createChild("StartupError");
    root.addComponent<eng::Canvas>();
    PictureChild(root, "Backdrop", "", {1280, 720}, {640, 360}, 0).getComponent<eng::Sprite>()->color =
        kBackdrop;

    eng::Node& panel =
        Shape(root, "Panel", "Dialogs/panel_wide", kPanelSize, {640, 370}, kParchment, withArt, 1);
    // The panel is 600 px high, so -300 centres the ribbon on its top edge, half above and half
    // below.
    Shape(panel, "Ribbon", "Dialogs/titleRibbon", {640, 96}, {0, -300}, kRibbon, withArt, 2);

    const StartupProblem::Texts en = problem.English();
    const StartupProblem::Texts fa = problem.Persian();
    eng::Label& title = Line(panel, "Title", en.title, 34, -306, eng::Color::white(), true);
    title.outlineColor = kOutline;
    title.outlineWidth = 2;

    Line(panel, "Message", en.message, 28, -222, kPanelText, true);
    Line(panel, "Advice", en.advice, 24, -150, kPanelText);
    // Persian strings must pass through the shaper before they reach a label; the English ones and
    // the path are used as they come.
    Line(panel, "PersianTitle", PersianShaper::Shape(fa.title), 30, -80, kBrown, true);
    Line(panel, "PersianMessage", PersianShaper::Shape(fa.message), 26, -28, kPanelText, true);
    Line(panel, "PersianAdvice", PersianShaper::Shape(fa.advice), 24, 42, kPanelText);
    // Not every problem concerns a file; without a path the label is left out and its place stays
    // blank. The width limit of 980 px keeps a long path 40 px from either side of the panel.
    if (!problem.path.empty()) {
        eng::Label& path = Line(panel, "Path", problem.path, 20, 112, kPathText);
        path.maxWidth = kPanelSize.x - 80;
    }

    eng::Node& quit =
        Shape(panel, "QuitButton", "Dialogs/button_gold_normal", kButtonSize, {0, 190}, kGold, withArt, 4);
    quit.addComponent<eng::TapArea>().size = kButtonSize;
    auto& button = quit.addComponent<eng::Button>();
    if (!withArt) {
        button.normal.color = kBrown;  // the flat outline keeps its colour; a press shows in the scale
        button.pressed.color = kBrown;
    }
    eng::Label& label = Text(quit, "Label", en.quit + "   " + PersianShaper::Shape(fa.quit), 30, {0, -4},
                             eng::Color::white(), 5);
    label.font = "Bold";
    label.outlineColor = kOutline;
    label.outlineWidth = 2;
    // The engine is looked up at the moment of the click, so the handler captures nothing and does
    // not depend on `problem` outliving this call.
    button.onClick.add([] { eng::Engine::current().input().requestQuit(); });
}
