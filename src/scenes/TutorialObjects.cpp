// Assembling the guided first match's objects.
#include "scenes/TutorialObjects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "battle/CastleObject.h"
#include "board/BoardManager.h"
#include "data/Castle.h"
#include "platform/input/TapArea.h"
#include "platform/render/Animator.h"
#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "scenes/Battlefield.h"
#include "scenes/TutorialBubble.h"
#include "scenes/UiKit.h"
#include "ui/display/CastleThemeSetter.h"

using namespace ui_kit;

namespace {

using S = TutorialState;
constexpr PlayersSide kOne = PlayersSide::PlayerOne;
constexpr PlayersSide kTwo = PlayersSide::PlayerTwo;

const eng::Color kDim = eng::Color::fromBytes(0x1A, 0x10, 0x08, 0x9E);
constexpr float kCameraMove = 0.8f;      // seconds for the camera to reach a state's view
constexpr float kBackgroundFade = 0.6f;  // seconds for the background tint to change
constexpr int kOverlayOrder = 40;        // dims over the board, under Tolmek and his texts

// Screen rectangle: left, top, right, bottom in logical pixels.
struct Rect {
    float l, t, r, b;
};

// The text key of each state, by the state's value; the camera's way back from the enemy says nothing.
const std::array<std::optional<TextType>, kTutorialStateCount> kStateTexts{TextType::Tutorial_Welcome,
                                                                           TextType::Tutorial_ThisIsYourArmy,
                                                                           TextType::Tutorial_Duty,
                                                                           TextType::Tutorial_Enemy,
                                                                           std::nullopt,
                                                                           TextType::Tutorial_GetReady,
                                                                           TextType::Tutorial_Learning,
                                                                           TextType::Tutorial_NeedGround,
                                                                           TextType::Tutorial_FirstLine,
                                                                           TextType::Tutorial_NowAIPlays,
                                                                           TextType::Tutorial_Drag,
                                                                           TextType::Tutorial_GetIt,
                                                                           TextType::Tutorial_FirstSoldier,
                                                                           TextType::Tutorial_Prize,
                                                                           TextType::Tutorial_SecondSoldier,
                                                                           TextType::Tutorial_ThirdSoldier};

// Where the camera looks in each state (x of the rig's parent) and how strongly the background is
// tinted: warm while Tolmek tells his story, red while the enemy shows itself.
struct StateLook {
    float cameraX;
    float warm;
    float alarm;
};
StateLook LookOf(S state) {
    switch (state) {
        case S::Welcome:
            return {0, 0.35f, 0};
        case S::ThisIsYourArmy:
            return {-TutorialObjects::kLookAtCastle, 0, 0};
        case S::Duty:
            return {0, 0.2f, 0};
        case S::Enemy:
            return {TutorialObjects::kLookAtCastle, 0, 0.22f};
        case S::EnemyComeBack:
            return {0, 0, 0.1f};
        case S::GetReady:
            return {0, 0.15f, 0};
        default:
            return {0, 0, 0};
    }
}

std::string StateName(int value) {
    return std::to_string(value);
}

// One state per TutorialState value, entered by the integer parameter, moving from the previous state's
// values to this one's.
template <typename Tracks>
void AddStates(eng::Animator& animator, const std::string& prefix, const std::string& parameter,
               Tracks tracks) {
    for (int value = 0; value < kTutorialStateCount; ++value) {
        eng::AnimatorState state{.name = prefix + StateName(value)};
        state.parameter = parameter;
        state.value = value;
        const S from = static_cast<S>(value == 0 ? 0 : value - 1);
        state.tracks = tracks(LookOf(from), LookOf(static_cast<S>(value)));
        animator.states.push_back(std::move(state));
    }
}

eng::Node& PlainRect(eng::Node& parent, const std::string& name, Rect r, eng::Color color, int order) {
    eng::Node& node = parent.createChild(name);
    node.setLocalPosition({(r.l + r.r) / 2, (r.t + r.b) / 2, 0});
    auto& sprite = node.addComponent<eng::Sprite>();
    sprite.size = {r.r - r.l, r.b - r.t};
    sprite.color = color;
    sprite.sortingOrder = order;
    return node;
}

// A dark veil over the whole screen but one bright window with a gold frame.
eng::Node& DimOverlay(eng::Node& parent, const std::string& name, Rect window) {
    eng::Node& dim = parent.createChild(name);
    const float W = 1280, H = 720;
    PlainRect(dim, "Top", {0, 0, W, window.t}, kDim, kOverlayOrder);
    PlainRect(dim, "Bottom", {0, window.b, W, H}, kDim, kOverlayOrder);
    PlainRect(dim, "Left", {0, window.t, window.l, window.b}, kDim, kOverlayOrder);
    PlainRect(dim, "Right", {window.r, window.t, W, window.b}, kDim, kOverlayOrder);
    PictureChild(dim, "Frame", "Tutorial/focusFrame", {window.r - window.l + 16, window.b - window.t + 16},
                 {(window.l + window.r) / 2, (window.t + window.b) / 2}, kOverlayOrder + 1);
    dim.setActive(false);
    return dim;
}

// The screen window around boxes `from` to `to` (top-left and bottom-right) of the tutorial board, the
// lines around them and the soldiers standing on them, on whole pixels so the veil's four parts meet.
Rect BoxWindow(const eng::Camera& camera, const BoardManager& board, XY from, XY to) {
    const eng::Vec3 a = board.groundSides_Tutorial[0], b = board.groundSides_Tutorial[1];
    const float bx = (b.x - a.x) / 3, bz = (b.z - a.z) / 3;
    const float left = a.x + static_cast<float>(from.x) * bx, top = b.z - static_cast<float>(from.y) * bz;
    const float right = a.x + static_cast<float>(to.x + 1) * bx,
                bottom = b.z - static_cast<float>(to.y + 1) * bz;
    const eng::Vec2 tl = camera.worldToScreen({left, 0, top});
    const eng::Vec2 br = camera.worldToScreen({right, 0, bottom});
    const float pad = 14, soldier = 45;
    return {std::round(tl.x - pad), std::round(tl.y - pad - soldier), std::round(br.x + pad),
            std::round(br.y + pad)};
}

// The window around a castle and the squad before it, with the camera turned towards it by `look`.
Rect CastleWindow(const eng::Camera& camera, float castleX, float towardsBoard, float look) {
    const eng::Vec2 base = camera.worldToScreen({castleX - look, 0, 0});
    const float ppu = camera.pixelsPerUnit;
    const float nearEdge = base.x + towardsBoard * 6.5f * ppu, farEdge = base.x - towardsBoard * 2.2f * ppu;
    return {std::min(nearEdge, farEdge), base.y - 4.6f * ppu, std::max(nearEdge, farEdge),
            base.y + 1.6f * ppu};
}

// A castle of the first castle row with three soldiers of its army standing before it.
eng::Node& TutorialCastle(eng::Node& parent, const Battlefield& field, PlayersSide side, eng::Node*& squad) {
    const bool one = side == kOne;
    const float x = field.CastleX(side), dir = one ? 1.0f : -1.0f;
    eng::Node& castle = parent.createChild(one ? "TutorialCastlePlayerOne" : "TutorialCastlePlayerTwo");
    castle.setLocalPosition({x, 0, 0});
    Castle first;
    const int pos = one ? 0 : 3;
    for (int layer = 0; layer < 4; ++layer) {
        const std::string picture = CastleThemeSetter::PicturePath(first, static_cast<CastlePos>(pos),
                                                                   static_cast<CastleLayer>(layer), 0);
        if (picture.empty())
            continue;
        auto& s = castle.createChild("Layer0" + std::to_string(layer + 1)).addComponent<eng::Sprite>();
        s.picture = picture;
        s.size = {5.2f, 6.93f};
        s.pivot = {0.5f, 0.92f};
        s.sortingOrder = 10 + layer;
        s.flipX = !one;
    }
    auto& shadow = castle.createChild("Shadow").addComponent<eng::Sprite>();
    shadow.picture = "Board/pin_shadow";
    shadow.size = {4.8f, 1.8f};
    shadow.lieOnGround = true;
    shadow.sortingOrder = 9;

    squad = &parent.createChild(one ? "SquadPlayerOne" : "SquadPlayerTwo");
    const char* army = one ? "ParsArmy" : "Vikings";
    const eng::Vec3 places[] = {{3.4f, 0, 1.1f}, {4.6f, 0, -0.7f}, {5.6f, 0, 0.6f}};
    int i = 0;
    for (eng::Vec3 p : places) {
        eng::Node& soldier = squad->createChild("Soldier" + std::to_string(i++));
        soldier.setLocalPosition({x + dir * p.x, 0, p.z});
        soldier.setLocalScale({1.35f, 1.35f, 1});
        auto& skeleton = soldier.addComponent<eng::SkeletonAnimation>();
        skeleton.skeleton = army;
        skeleton.startAnimation = one ? "idle_PlayerOne" : "idle_PlayerTwo";
        skeleton.sortingOrder = 20;
    }
    return castle;
}

}  // namespace

namespace TutorialObjects {

std::vector<StaticBoardFilling> Script() {
    using L = LineSide;
    return {
        {{1, 2}, L::Top, kOne},     // 0: the first side of (1, 1), from below
        {{2, 2}, L::Right, kTwo},   // 1
        {{1, 1}, L::Top, kOne},     // 2: the second side of (1, 1)
        {{1, 1}, L::Left, kTwo},    // 3: the opponent gives (1, 1) its third side
        {{2, 1}, L::Left, kOne},    // 4: the fourth side: the first soldier, and another turn
        {{2, 0}, L::Top, kOne},     // 5
        {{2, 2}, L::Bottom, kTwo},  // 6
        {{0, 2}, L::Left, kOne},    // 7
        {{1, 0}, L::Top, kTwo},     // 8
        {{2, 2}, L::Left, kOne},    // 9: the player leaves (2, 2) open
        {{2, 2}, L::Top, kTwo},     // 10: the opponent closes it and moves again
        {{0, 2}, L::Top, kTwo},     // 11
        {{2, 0}, L::Right, kOne},   // 12
        {{0, 1}, L::Left, kTwo},    // 13: the opponent gives (0, 1) its third side
        {{0, 1}, L::Top, kOne},     // 14: the second soldier, and another turn
        {{0, 0}, L::Top, kOne},     // 15
        {{0, 0}, L::Left, kTwo},    // 16: the opponent gives (0, 0) its third side
        {{1, 0}, L::Left, kOne},    // 17: the third soldier, and another turn: the free game begins
    };
}

TutorialManager& Build(const SceneParts& parts) {
    eng::Node& root = parts.root;
    auto& tutorial = root.createChild("TutorialManager").addComponent<TutorialManager>();
    tutorial.staticBoardFillings = Script();

    // --- the battlefield: the tutorial castles and their squads -------------------------------------
    eng::Node& world = root.createChild("Tutorial");
    tutorial.tutorialParent = &world;
    for (PlayersSide side : {kOne, kTwo}) {
        eng::Node* squad = nullptr;
        eng::Node& castle = TutorialCastle(world, parts.battlefield, side, squad);
        tutorial.tutorialCastles.push_back(&castle);
        tutorial.disableTheseOnToturialEnemyEnd.push_back(&castle);
        tutorial.disableTheseOnTuturialEnemyEndSecondPhase.push_back(squad);
        CastleObject* real = parts.battlefield.castles[static_cast<size_t>(ToIndex(side))];
        if (real != nullptr && real->castleSpriteParent != nullptr) {
            tutorial.realCastles.push_back(real->castleSpriteParent);
            tutorial.enableTheseOnTuturialEnemyEnd.push_back(real->castleSpriteParent);
        }
    }
    tutorial.disableTheseOnStart = parts.hiddenInTutorial;

    // The camera rig's parent carries the views of the states.
    tutorial.cameraObject = &parts.cameraParent;
    auto& cameraAnimator = parts.cameraParent.addComponent<eng::Animator>();
    AddStates(cameraAnimator, "Camera", "CameraState", [](StateLook from, StateLook to) {
        return std::vector<eng::AnimatorTrack>{
            {"",
             eng::AnimatedProperty::Position,
             {{0, {from.cameraX, 0, 0}}, {kCameraMove, {to.cameraX, 0, 0}}}}};
    });

    // --- the screen: over the battlefield, under the HUD and the dialogs ---------------------------------
    eng::Node& ui = root.createChild("TutorialUI");
    ui.addComponent<eng::Canvas>().sortingOrder = -1;
    tutorial.tutorialUIParent = &ui;

    eng::Node& background = ui.createChild("BackgroundTexture");
    PlainRect(background, "Warm", {0, 0, 1280, 720}, eng::Color::fromBytes(0x5A, 0x3A, 0x1E, 0), 0);
    PlainRect(background, "Alarm", {0, 0, 1280, 720}, eng::Color::fromBytes(0xD9, 0x26, 0x26, 0), 1);
    tutorial.backgroundTexture = &background;
    auto& backgroundAnimator = background.addComponent<eng::Animator>();
    AddStates(backgroundAnimator, "Background", "BackgroundState", [](StateLook from, StateLook to) {
        return std::vector<eng::AnimatorTrack>{
            {"Warm",
             eng::AnimatedProperty::Alpha,
             {{0, {from.warm, 0, 0}}, {kBackgroundFade, {to.warm, 0, 0}}}},
            {"Alarm",
             eng::AnimatedProperty::Alpha,
             {{0, {from.alarm, 0, 0}}, {kBackgroundFade, {to.alarm, 0, 0}}}}};
    });

    // A tap anywhere moves the explanation on (added first: every other tap area of the screen is over it).
    eng::Node& collider = ui.createChild("ManagerCollider");
    collider.setLocalPosition({640, 360, 0});
    auto& area = collider.addComponent<eng::TapArea>();
    area.size = {1280, 720};
    area.onClick.add([&tutorial](const eng::Touch&) { tutorial.ScreenTapped(); });
    tutorial.managerCollider = &area;

    // The dimming overlays.
    const eng::Camera& camera = parts.camera;
    const float castleOne = parts.battlefield.CastleX(kOne);
    tutorial.dimScreenThisIsYourArmy =
        &DimOverlay(ui, "DimScreenThisIsYourArmy", CastleWindow(camera, castleOne, 1, -kLookAtCastle));
    tutorial.firstGroundAndSoldierDim =
        &DimOverlay(ui, "FirstGroundAndSoldierDim", BoxWindow(camera, parts.board, {1, 1}, {1, 1}));
    // The second soldier's box and the one above it: the line the player draws next is that box's top.
    tutorial.secondSoldierDim =
        &DimOverlay(ui, "SecondSoldierDim", BoxWindow(camera, parts.board, {0, 0}, {0, 1}));
    tutorial.thirdSoldierDim =
        &DimOverlay(ui, "ThirdSoldierDim", BoxWindow(camera, parts.board, {0, 0}, {0, 0}));

    // Tolmek at the lower left and his speech bubble beside him.
    eng::Node& mascot = ui.createChild("Tolmek");
    mascot.setLocalPosition({112, 708, 0});
    mascot.setLocalScale({0.78f, 0.78f, 1});
    auto& skeleton = mascot.addComponent<eng::SkeletonAnimation>();
    skeleton.skeleton = "tolmek";
    skeleton.unitsPerPixel = 1;
    skeleton.screenSpace = true;
    skeleton.sortingOrder = 60;
    skeleton.startAnimation = "idle_PlayerOne";
    tutorial.tolmekArmature = &skeleton;

    eng::Node& bubble = PictureChild(ui, "SpeechBubble", "Tutorial/speechBubble", {760, 195}, {600, 621}, 50);
    eng::Node& speech = ui.createChild("Speech");
    auto& bubbleRule = ui.addComponent<TutorialBubble>();
    bubbleRule.bubble = &bubble;
    bubbleRule.mascot = &mascot;
    auto addText = [&](const std::string& name, TextType key) {
        // One line per line of the text tables: wrapping would reorder the words of a Persian line.
        eng::Label& label = KeyText(speech, name, key, {595, 607}, kPanelText, 55);
        label.node().setActive(false);
        bubbleRule.texts.push_back(&label.node());
        return &label;
    };
    for (int value = 0; value < kTutorialStateCount; ++value) {
        const auto& key = kStateTexts[static_cast<size_t>(value)];
        tutorial.texts.push_back(key ? addText("Text" + StateName(value), *key) : nullptr);
    }
    tutorial.battleStartedTexts.push_back(addText("BattleStartText", TextType::Tutorial_BattleStart));

    // The next button at the bubble's end.
    eng::Node& next = ButtonChild(ui, "NextTutorialButton", "Tutorial/nextButton", {76, 76}, {922, 650}, 58);
    auto* button = next.getComponent<eng::Button>();
    button->pressed.picture = "Tutorial/nextButton_pressed";
    button->onClick.add([&tutorial] { tutorial.ScreenTapped(); });
    // While it shows, Enter (or the A button) moves the explanation on instead of playing on the board.
    next.addComponent<eng::FocusScope>();
    tutorial.nextTutorialBtn = &next;
    return tutorial;
}

}  // namespace TutorialObjects
