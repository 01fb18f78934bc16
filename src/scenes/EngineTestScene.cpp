// The engine test scene's layout, drawn with the game's own pictures and its small amount of behaviour
// (tweened bars, clicks, bursts).
#include "scenes/EngineTestScene.h"

#include <string>

#include "platform/input/TapArea.h"
#include "platform/render/Canvas.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Camera.h"
#include "platform/scene/CameraShake.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/GroupFade.h"
#include "platform/ui/Panel.h"

namespace {

using eng::Color;
using eng::Node;
using eng::Vec2;
using eng::Vec3;

// Builds a small showcase scene and keeps it moving. build() creates the director component first,
// then the two layout functions create the nodes and hand the director pointers to the parts it
// drives. Its start() then launches the tweens and the repeating burst and hooks up the button, so
// every pointer must be set by then. Two coordinate systems are in use: the battlefield is in
// world units with Y up, seen through the camera, while the canvases are in pixels of a 1280 x 720
// screen with Y down.
const Color kBlue = Color::parse("#1428A5");
const Color kBlueLight = Color::parse("#4A6CF0");
const Color kRed = Color::parse("#D92626");
const Color kRedLight = Color::parse("#FF6A5C");
const Color kText = Color::parse("#2B1B0E");
const Color kGold = Color::parse("#F2B233");

// "سلام دنیا ۱۲۳" and "پرچم گروه" in presentation forms, in display order (left to right).
const char* const kPersianHello = "\u06F1\u06F2\u06F3 \uFE8E\uFBFE\uFEE7\uFEA9 \uFEE1\uFEFC\uFEB3";
const char* const kPersianFlag = "\uFEE9\uFEED\uFEAE\uFB94 \uFEE2\uFB7C\uFEAE\uFB58";

// Returns the node, not the Sprite, so a caller can hang children on it; callers that need a pivot
// or sorting order fetch the component again with getComponent. The position is local to the
// parent.
Node& sprite(Node& parent, const std::string& name, const std::string& picture, Vec2 size, Vec3 at,
             Color color = Color::white()) {
    Node& n = parent.createChild(name);
    n.setLocalPosition(at);
    auto& s = n.addComponent<eng::Sprite>();
    s.picture = picture;
    s.size = size;
    s.color = color;
    return n;
}

eng::Label& label(Node& parent, const std::string& name, const std::string& text, Vec3 at, float size,
                  Color color = kText, const std::string& font = "Regular") {
    Node& n = parent.createChild(name);
    n.setLocalPosition(at);
    auto& l = n.addComponent<eng::Label>();
    l.text = text;
    l.fontSize = size;
    l.color = color;
    l.font = font;
    return l;
}

// Only sets the burst up; nothing is emitted until play() is called. Speeds, sizes and gravity are
// in world units, so the negative Y gravity pulls the sparks down.
eng::ParticleSystem& sparks(Node& parent, const std::string& name, Vec3 at, Color color) {
    Node& n = parent.createChild(name);
    n.setLocalPosition(at);
    auto& p = n.addComponent<eng::ParticleSystem>();
    p.picture = "Particles/spark";
    p.burstCount = 60;
    p.speedMin = 3;
    p.speedMax = 7;
    p.spreadDegrees = 50;
    p.gravity = {0, -9, 0};
    p.lifetimeMin = 0.7f;
    p.lifetimeMax = 1.3f;
    p.startSize = 0.7f;
    p.endSize = 0.15f;
    p.startColor = color;
    // Alpha falls to 0 at the end of the lifetime, so a spark fades out instead of vanishing at
    // once.
    p.colorOverLifetime = eng::Gradient(
        {{0, Color(1, 1, 0.9f)}, {0.5f, Color(1, 0.75f, 0.3f, 0.9f)}, {1, Color(1, 0.4f, 0.2f, 0)}});
    // Above the castle layers, which use 1 to 4, so the sparks are not hidden behind them.
    p.sortingOrder = 10;
    return p;
}

// Moves the bars, re-fires the bursts and counts clicks.
class EngineTestDirector : public eng::Component {
public:
    // These pointers do not own anything: the components belong to their nodes. buildBattlefield
    // sets burst and shake, buildInterface the others, and start() uses them without a null check.
    eng::FillSprite* radial = nullptr;
    eng::FillSprite* health = nullptr;
    eng::ParticleSystem* burst = nullptr;
    eng::ParticleSystem* clickBurst = nullptr;
    eng::Label* clicks = nullptr;
    eng::CameraShake* shake = nullptr;
    eng::Button* button = nullptr;

    void start() override {
        // Replaces the 0.3 the clock was laid out with: the fill runs from 0 to 1 in five seconds
        // and then back.
        tweenFloat(0, 1, 5, [this](float v) { radial->fillAmount = v; }, {.pingPongCycles = -1});
        tweenFloat(1, 0.15f, 3, [this](float v) { health->fillAmount = v; },
                   {.ease = eng::Ease::InOutSine, .pingPongCycles = -1});
        burst->play();
        // play() above fires the first burst at once and this one continues at 1.6 s, 3.2 s and so
        // on. A spark lives at most 1.3 s, so each burst has died out before the next begins.
        invokeRepeating("Burst", 1.6, 1.6, [this] { burst->play(); });
        // The handler captures this, so the director has to live as long as the button can be
        // clicked; both sit in the same scene. The count is raised before the text is written, so
        // the first click shows "Clicks: 1".
        button->onClick.add([this] {
            ++count_;
            clicks->text = "Clicks: " + std::to_string(count_);
            clickBurst->play();
            shake->shakeVertically();
        });
    }

private:
    // Starts at the number that the label's initial text, "Clicks: 0", already shows.
    int count_ = 0;
};

void buildBattlefield(Node& root, EngineTestDirector& director) {
    // The arena's sky and meadow behind everything.
    Node& backdrop = root.createChild("Backdrop");
    backdrop.addComponent<eng::Canvas>().behindWorld = true;
    sprite(backdrop, "ArenaBackground", "DotsAndBoxes/Themes/Arenas/Arena0/arenaBackground", {1280, 720},
           {640, 360});

    Node& cameraNode = root.createChild("Main3DCamera");
    auto& camera = cameraNode.addComponent<eng::Camera>();
    // A tile 2 units wide comes out 92 pixels across, and the row of five 460.
    camera.pixelsPerUnit = 46;
    camera.screenCenter = {640, 430};
    // The backdrop canvas is drawn behind the world; clearing here would wipe it out.
    camera.clearBackground = false;
    director.shake = &cameraNode.addComponent<eng::CameraShake>();

    Node& field = root.createChild("Battlefield");
    // The board: 5 x 3 tiles lying on the ground, two of the lines drawn and the corner dots.
    for (int x = 0; x < 5; ++x) {
        for (int z = 0; z < 3; ++z) {
            // Tile centres run from -4 to 4 in X and -2 to 2 in Z, so the board covers -5 to 5 by
            // -3 to 3, centred on the origin. The boxes and pins below rely on the same numbers.
            Node& t = sprite(field, "Tile_" + std::to_string(x) + "-" + std::to_string(z), "Board/tile",
                             {2, 2}, {-4.0f + 2 * x, 0, -2.0f + 2 * z});
            auto& s = *t.getComponent<eng::Sprite>();
            s.lieOnGround = true;
            // The lowest order on the field. The box tints take -9, which puts them over the tiles
            // but still under everything standing on the board.
            s.sortingOrder = -10;
        }
    }
    // Closed boxes tinted for their owners (tint with alpha over the tile).
    for (auto [x, z, c] : {std::tuple{0, 0, kBlue}, {1, 1, kBlue}, {3, 2, kRed}, {4, 0, kRed}}) {
        // Uses the tile formula, so {3, 2} lands at X 2, Z 2. At 1.9 units against the tile's 2, a
        // rim of 0.05 stays untinted on each side.
        Node& b = sprite(field, "Closed", "Board/box_fill", {1.9f, 1.9f}, {-4.0f + 2 * x, 0, -2.0f + 2 * z},
                         c.withAlpha(0.55f));
        b.getComponent<eng::Sprite>()->lieOnGround = true;
        b.getComponent<eng::Sprite>()->sortingOrder = -9;
    }
    for (int x = 0; x <= 5; ++x) {
        for (int z = 0; z <= 3; ++z) {
            // Corners are one more than tiles in each direction, hence the <= bounds: 6 x 4 = 24
            // pins, shifted by half a tile from the tile centres.
            Node& pin = sprite(field, "Pin", "Board/pin", {0.55f, 0.6f}, {-5.0f + 2 * x, 0, -3.0f + 2 * z});
            pin.getComponent<eng::Sprite>()->pivot = {0.5f, 0.8f};
        }
    }
    // Castles of four layers each, one picture per layer, standing at both ends.
    for (int side = 0; side < 2; ++side) {
        Node& castle = field.createChild(side == 0 ? "CastlePlayerOne" : "CastlePlayerTwo");
        castle.setLocalPosition({side == 0 ? -9.3f : 9.3f, 0, 0});
        for (int layer = 1; layer <= 4; ++layer) {
            // Side 0 uses castle00 and side 1 castle02, because the number is side * 2. For side
            // 1, layer 3 the picture is "castle02/Castle02_Layer03_Healthy".
            Node& l = sprite(castle, "Layer" + std::to_string(layer),
                             "DotsAndBoxes/Themes/Castles/castle0" + std::to_string(side * 2) + "/Castle0" +
                                 std::to_string(side * 2) + "_Layer0" + std::to_string(layer) + "_Healthy",
                             {3.6f, 4.8f}, {0, 0, 0});
            // The pivot is near the foot of the picture, so the node's position is where the
            // castle stands on the ground, not its middle.
            l.getComponent<eng::Sprite>()->pivot = {0.5f, 0.96f};
            // All four layers share one position, so only this order decides which covers which.
            l.getComponent<eng::Sprite>()->sortingOrder = layer;
        }
    }
    // Soldiers in their rows: nearer ones (lower Z) are drawn over farther ones.
    for (int i = 0; i < 3; ++i) {
        for (int side = 0; side < 2; ++side) {
            // Each row steps 0.6 towards the board as Z grows: the left side stands at -6.6, -6.0
            // and -5.4, the right side mirrors it. All stay between the board's edge at 5 and the
            // castle at 9.3.
            const float x = side == 0 ? -6.6f + 0.6f * i : 6.6f - 0.6f * i;
            Node& s =
                sprite(field, "Soldier", side == 0 ? "Soldiers/Knights/preview" : "Soldiers/Vikings/preview",
                       {2.2f, 2.05f}, {x, 0, -2.0f + 2.0f * i});
            s.getComponent<eng::Sprite>()->pivot = {0.5f, 0.94f};
            s.getComponent<eng::Sprite>()->flipX = side == 1;
        }
    }
    director.burst = &sparks(field, "Burst", {0, 0.5f, 0}, Color(1, 0.95f, 0.6f));
}

void buildInterface(Node& root, EngineTestDirector& director) {
    Node& ui = root.createChild("Canvas");
    ui.addComponent<eng::Canvas>();

    Node& title = sprite(ui, "TitlePanel", "Dialogs/panel_wide", {560, 180}, {640, 100});
    // The labels below are children of this panel, so their positions count from its centre: the
    // title at Y -40 appears at screen Y 60.
    title.addComponent<eng::Panel>().depth = 1;
    label(title, "Title", "Dots & Castles", {0, -40, 0}, 44, kText, "Bold");
    label(title, "Subtitle", "Engine test scene: sprites, bars, text, buttons", {0, 4, 0}, 22);
    label(title, "Persian", kPersianHello, {-110, 42, 0}, 30, kBlue, "Bold");
    label(title, "PersianFlag", kPersianFlag, {130, 42, 0}, 30, kRed, "Bold");

    // Fill bars: a turn clock, a health bar that drains and refills, and half-filled samples.
    Node& bars = ui.createChild("Bars");
    // Creates the back first and the fill as its sibling at the same place. When both use one
    // picture the back is darkened, otherwise the empty part would look like the filled one. The
    // returned reference stays valid after the lambda, since the node owns the component.
    auto fill = [&](const std::string& name, const std::string& back, const std::string& picture, Vec2 size,
                    Vec3 at, Color c, eng::FillMethod method, float amount) -> eng::FillSprite& {
        sprite(bars, name + "Back", back, size, at,
               back == picture ? Color(0.17f, 0.11f, 0.05f, 0.6f) : Color::white());
        Node& n = bars.createChild(name);
        n.setLocalPosition(at);
        auto& f = n.addComponent<eng::FillSprite>();
        f.picture = picture;
        f.size = size;
        f.color = c;
        f.fillMethod = method;
        f.fillAmount = amount;
        return f;
    };
    director.radial = &fill("TurnClock", "UI/pageBullet", "UI/pageBullet", {90, 90}, {90, 86, 0}, kBlueLight,
                            eng::FillMethod::Radial360, 0.3f);
    eng::Label& turn = label(bars, "ClockLabel", "Turn", {90, 146, 0}, 20, Color::white(), "Bold");
    turn.outlineWidth = 2;
    turn.outlineColor = kText;
    fill("RedClock", "UI/pageBullet", "UI/pageBullet", {90, 90}, {1190, 86, 0}, kRedLight,
         eng::FillMethod::Radial360, 0.5f);
    eng::Label& half = label(bars, "RedClockLabel", "0.5", {1190, 146, 0}, 20, Color::white(), "Bold");
    half.outlineWidth = 2;
    half.outlineColor = kText;
    // Starts full, the value the director's tween also starts from, so the bar does not jump when
    // the scene begins.
    director.health = &fill("Health", "HUD/progressBar_back", "HUD/progressBar_fill", {284, 22},
                            {190, 240, 0}, Color::parse("#5BD45B"), eng::FillMethod::Horizontal, 1);
    fill("HalfBar", "HUD/progressBar_back", "HUD/progressBar_fill", {284, 22}, {1090, 240, 0}, kRed,
         eng::FillMethod::Horizontal, 0.5f);
    eng::Label& health =
        label(bars, "HealthLabel", "Castle health", {190, 272, 0}, 20, Color::white(), "Bold");
    health.outlineWidth = 2;
    health.outlineColor = kText;
    eng::Label& halfBar =
        label(bars, "HalfBarLabel", "Half full", {1090, 272, 0}, 20, Color::white(), "Bold");
    halfBar.outlineWidth = 2;
    halfBar.outlineColor = kText;

    // The button in its three looks: live (press it), its pressed look, and disabled.
    Node& buttons = ui.createChild("Buttons");
    buttons.addComponent<eng::Panel>().depth = 2;
    const char* names[] = {"Normal", "Pressed", "Disabled"};
    for (int i = 0; i < 3; ++i) {
        // Centres are at X 380, 640 and 900; with a width of 234 that leaves 26 pixels between
        // neighbours.
        Node& b = sprite(buttons, std::string("Button") + names[i], "Dialogs/button_gold_normal", {234, 79},
                         {380.0f + 260 * i, 640, 0});
        auto& button = b.addComponent<eng::Button>();
        button.pressed.picture = "Dialogs/button_gold_pressed";
        button.pressed.color = Color::white();
        button.disabled.picture = "Dialogs/button_gold_disabled";
        button.disabled.color = Color::white();
        label(b, "Label", names[i], {0, -4, 0}, 28, kText, "Bold");
        if (i == 0) {
            director.button = &button;
        } else if (i == 1) {
            // Copies the look, so it has to come after the pressed fields are filled in above.
            button.normal = button.pressed;  // a still picture of the pressed look
        } else {
            button.setInteractable(false);
        }
    }
    director.clicks = &label(buttons, "Clicks", "Clicks: 0", {380, 696, 0}, 20, Color::white(), "Bold");
    director.clicks->outlineWidth = 2;
    director.clicks->outlineColor = kText;

    Node& burstAt = ui.createChild("ClickBurst");
    burstAt.setLocalPosition({380, 610, 0});
    auto& clickBurst = burstAt.addComponent<eng::ParticleSystem>();
    clickBurst.picture = "Particles/star";
    clickBurst.burstCount = 40;
    clickBurst.direction = {0, -1, 0};  // screen space: up
    clickBurst.spreadDegrees = 70;
    // Pixels per second here, not world units. Gravity is positive because Y grows downwards: a
    // star shot straight up at 420 would slow to a stop after 0.6 s, about 126 pixels up.
    clickBurst.speedMin = 200;
    clickBurst.speedMax = 420;
    clickBurst.gravity = {0, 700, 0};
    clickBurst.startSize = 22;
    clickBurst.endSize = 6;
    clickBurst.startColor = kGold;
    clickBurst.colorOverLifetime = eng::Gradient::between(Color::white(), Color(1, 1, 1, 0));
    director.clickBurst = &clickBurst;
}

}  // namespace

namespace EngineTestScene {

// The director must exist before the two layout calls, which write its pointers, and both must
// finish before its start() runs.
void build(eng::Scene& scene) {
    Node& directorNode = scene.root().createChild("Director");
    auto& director = directorNode.addComponent<EngineTestDirector>();
    buildBattlefield(scene.root(), director);
    buildInterface(scene.root(), director);
}

}  // namespace EngineTestScene
