// Assembling the match scene.
#include "scenes/MainGameScene.h"

#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/CastleObject.h"
#include "battle/CharacterScript.h"
#include "battle/TeamMark.h"
#include "board/AIManager.h"
#include "board/BoardCursor.h"
#include "board/BoardManager.h"
#include "board/BoardPalette.h"
#include "board/BoardView.h"
#include "board/TouchManager.h"
#include "match/GameplayManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "platform/render/Canvas.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "scenes/Battlefield.h"
#include "scenes/FreePlayHud.h"
#include "scenes/MatchDialogs.h"
#include "scenes/MatchSceneDirector.h"
#include "scenes/RunManagers.h"
#include "scenes/SoundSetup.h"
#include "scenes/TutorialObjects.h"
#include "scenes/UiKit.h"
#include "shell/AppFocusController.h"
#include "shell/GamePlaySceneLoaded.h"
#include "ui/DialogManager.h"
#include "ui/HudManager.h"
#include "ui/InGamePauseMenuDialogLuncher.h"
#include "ui/TextWithNumbers.h"
#include "ui/display/CastleThemeSetter.h"
#include "ui/display/ThemeManager.h"
#include "ui/display/ThemeSetter.h"

using namespace ui_kit;

namespace {

// The battlefield camera: an oblique view that fits both castles and the board.
constexpr float kPixelsPerUnit = 42;
constexpr float kDepthRise = 0.72f;
constexpr eng::Vec2 kScreenCentre{640, 420};
constexpr float kSoldierScale = 1.35f;  // soldiers drawn larger than their skeleton's own size

const eng::Color kPlayerOneColour = BoardPalette::Standard(PlayersSide::PlayerOne);
const eng::Color kPlayerTwoColour = BoardPalette::Standard(PlayersSide::PlayerTwo);
const eng::Color kPlayerOneLight = BoardPalette::LastLine(PlayersSide::PlayerOne);
const eng::Color kPlayerTwoLight = BoardPalette::LastLine(PlayersSide::PlayerTwo);

// Each side's HUD, in pixels from its screen edge. The flag of the side to move grows to 1.5 times its
// 84 x 68 frame (126 pixels wide), so the name and the time bar start to the right of 126 pixels.
constexpr float kFlagCentre = 64;
constexpr float kIndicatorCentre = 200, kIndicatorWidth = 280;
constexpr float kNameCentre = 238, kNameWidth = 180;
constexpr float kTimeBarWidth = 196;

// The board of the match: free play's chosen size, else the main game's.
MainGameScene::Layout MatchLayout() {
    MainGameScene::Layout layout;
    if (GameplayManager::instance != nullptr && GameplayManager::instance->freePlay) {
        layout.boardWidth = GameplayManager::instance->freePlay->size.width;
        layout.boardHeight = GameplayManager::instance->freePlay->size.height;
    }
    return layout;
}

// Free play: the banner of whose turn it is, the result panel with its way back, the demo's hint and its
// computer for the left side.
void BuildFreePlay(eng::Node& root, eng::Node& hudRoot, MatchSceneDirector& director,
                   const FreePlaySetup& setup) {
    auto& part = root.createChild("FreePlay").addComponent<FreePlayHud>();
    director.freePlay = &part;
    if (setup.opponent == FreePlayOpponent::Friend) {
        // Shown while the server's answers are lost; the match goes on when they come back.
        eng::Label& notice = KeyText(hudRoot, "Reconnecting", TextType::Friend_Reconnecting, {640, 210},
                                     eng::Color::fromBytes(0xFF, 0xD2, 0x4A), 6);
        notice.outlineColor = kOutline;
        notice.outlineWidth = 3;
        notice.node().setActive(false);
        part.reconnecting = &notice;
    }
    if (setup.opponent == FreePlayOpponent::TwoPlayers || setup.opponent == FreePlayOpponent::Friend) {
        eng::Label& banner = Text(hudRoot, "TurnBanner", "", 30, {640, 150}, eng::Color::white(), 6);
        banner.font = "Bold";
        banner.outlineColor = kOutline;
        banner.outlineWidth = 3;
        banner.fitWidth = 600;
        banner.node().setActive(false);
        part.banner = &banner;
    }
    if (setup.opponent == FreePlayOpponent::Demo) {
        eng::Label& hint = KeyText(hudRoot, "DemoHint", TextType::FreePlay_DemoHint, {640, 700},
                                   eng::Color::white(), 6, 0.8f);
        hint.outlineColor = kOutline;
        hint.outlineWidth = 2;
        part.demoPlayerOne =
            &root.createChild("DemoPlayerOne").addComponent<AIManager>(PlayersSide::PlayerOne);
    }
    eng::Node& result = hudRoot.createChild("FreePlayResult");
    result.setLocalPosition({640, 330, 0});
    // A friend's result has a second line (the boxes, or who resigned or left).
    const bool twoLines = setup.opponent == FreePlayOpponent::Friend;
    PictureChild(result, "Panel", "Dialogs/panel_wide", {620, twoLines ? 300.0f : 240.0f}, {0, 0}, 40);
    eng::Label& words =
        Text(result, "Text", "", twoLines ? 34 : 40, {0, twoLines ? -62.0f : -40.0f}, kPanelText, 41);
    words.font = "Bold";
    words.fitWidth = 540;
    part.resultText = &words;
    eng::Node& ok = ButtonChild(result, "MenuButton", "Dialogs/button_green_normal", {260, 88},
                                {0, twoLines ? 88.0f : 60.0f}, 41);
    eng::Label& okText = KeyText(ok, "Label", TextType::FreePlay_Menu, {0, -4}, eng::Color::white(), 42);
    okText.outlineColor = kOutline;
    okText.outlineWidth = 2;
    ok.getComponent<eng::Button>()->onClick.add([&part] { part.LeaveToMenu(); });
    auto& keys = result.addComponent<eng::FocusScope>();
    keys.defaultFocus = "MenuButton";
    result.setActive(false);
    part.resultPanel = &result;
}

// Gives every soldier template of the battlefield its army's skeleton, sounds and hit effects.
// The battlefield gives the soldiers their skeletons, clips and effects; the scene adds the badges'
// and health bars' pictures.
void DressSoldiers(BattleManager& battle) {
    for (ArmyCharacterPackage& package : battle.characterTemplates) {
        for (CharacterTemplate& t : package.charactersTemplates) {
            eng::Node* soldier = t.soldierTemplate;
            if (soldier == nullptr)
                continue;
            if (eng::Node* body = soldier->find("Body")) {
                body->setLocalScale({kSoldierScale, kSoldierScale, 1});
            }
            if (eng::Node* badge = soldier->find("LevelUI")) {
                if (auto* sprite = badge->getComponent<eng::Sprite>()) {
                    sprite->picture = "Battle/rankBadge_" + std::to_string(t.rank);
                    sprite->size = {0.5f, 0.5f};
                    sprite->sortingOrder = 60;
                }
            }
            // The side's colour on the ground under the soldier; its side is set when it is spawned.
            eng::Node& mark = soldier->createChild("TeamMark");
            auto& disc = mark.addComponent<eng::Sprite>();
            disc.picture = "Battle/teamMark";
            disc.size = {1.25f, 0.62f};
            disc.lieOnGround = true;
            disc.sortingOrder = 1;  // with the soldier's shadow, under its feet
            mark.addComponent<TeamMark>().sideColors = {kPlayerOneColour, kPlayerTwoColour};
            if (eng::Node* bar = soldier->find("HealthBar/Filler")) {
                if (auto* sprite = bar->getComponent<eng::Sprite>()) {
                    sprite->picture = "Battle/healthBar_fill";
                    sprite->sortingOrder = 61;
                }
            }
        }
    }
}

void DressCastle(CastleObject& castle, MatchSceneDirector& director, PlayersSide side) {
    eng::Node& sprites = *castle.castleSpriteParent;
    if (auto* old = sprites.getComponent<eng::Sprite>())
        old->destroy();
    // One sprite per layer, each following the castle's damage; the keep in front of the towers and
    // turrets, the spire on top.
    constexpr int kLayerOrder[] = {11, 10, 10, 12};
    for (int layer = 0; layer < 4; ++layer) {
        eng::Node& node = sprites.createChild("Layer0" + std::to_string(layer + 1));
        auto& s = node.addComponent<eng::Sprite>();
        s.size = {5.2f, 6.93f};
        s.pivot = {0.5f, 0.92f};
        s.sortingOrder = kLayerOrder[layer];
        s.flipX = side == PlayersSide::PlayerTwo;
        auto& setter = node.addComponent<CastleThemeSetter>();
        setter.castleLayer = static_cast<CastleLayer>(layer);
        setter.castlePos = side == PlayersSide::PlayerOne ? CastlePos::Pos1 : CastlePos::Pos4;
        setter.owner = side;
        setter.castleObject = &castle;
        director.castleLayers.push_back(&setter);
    }
    auto& shadow = sprites.createChild("Shadow").addComponent<eng::Sprite>();
    shadow.picture = "Board/pin_shadow";
    shadow.size = {4.8f, 1.8f};
    shadow.lieOnGround = true;
    shadow.sortingOrder = 9;
    if (castle.damageVisualEffect != nullptr) {
        if (auto* flash = castle.damageVisualEffect->getComponent<eng::Sprite>()) {
            flash->picture = "Battle/castleFlash";
            flash->size = {5.2f, 6.93f};
            flash->pivot = {0.5f, 0.92f};
            flash->sortingOrder = 15;
        }
    }
    if (castle.damageParticle != nullptr) {
        castle.damageParticle->setLocalPosition({0, 2, 0});
    }
    // The castle's health over its towers, shown from the battle's start.
    eng::Node& health = castle.node().createChild("CastleHealth");
    health.setLocalPosition({0, 4.5f, 0});
    auto& back = health.addComponent<eng::Sprite>();
    back.picture = "Battle/castleHealth_back";
    back.size = {4.4f, 0.8f};
    back.sortingOrder = 70;
    eng::Node& fillNode = health.createChild("Fill");
    fillNode.setLocalPosition({0.26f, 0, 0});
    auto& fill = fillNode.addComponent<eng::FillSprite>();
    fill.picture = "Battle/castleHealth_fill";
    fill.size = {3.52f, 0.4f};
    fill.sortingOrder = 71;
    fill.color = side == PlayersSide::PlayerOne ? kPlayerOneLight : kPlayerTwoLight;
    eng::Node& numberNode = health.createChild("Number");
    numberNode.setLocalPosition({0.26f, 0, 0});
    auto& number = numberNode.addComponent<eng::Label>();
    number.font = "Bold";
    number.fontSize = 20;
    number.sortingOrder = 72;
    ui_kit::OutlineForField(number, 2);
    ShowPlayerValue(fillNode, PlayerUIItems::CastleHealthProgress, side);
    ShowPlayerValue(numberNode, PlayerUIItems::CastleCurrentHealth, side);
    health.setActive(false);
    director.castleHealth[static_cast<size_t>(ToIndex(side))] = &health;
}

}  // namespace

namespace MainGameScene {

void build(eng::Scene& scene) {
    buildInSteps(scene).finish();
}

eng::SceneBuild buildInSteps(eng::Scene& scene) {
    eng::Node& root = scene.root();
    const Layout layout = MatchLayout();

    // The managers that live for the whole run claim their instance; later copies remove themselves.
    RunManagers::Create(root);
    // Wind and birds for as long as the match scene lives.
    SoundSetup::createAmbience(root);

    // Cameras: the rig carries the castle fly-over, the camera the shakes.
    // The rig's parent carries the tutorial's views, so that the opening's fly-over and the shakes add to
    // them.
    eng::Node& cameraParent = root.createChild("TutorialCamera");
    eng::Node& rig = cameraParent.createChild("Main2DCamera");
    auto& animator = rig.addComponent<eng::Animator>();
    eng::AnimatorState show{.name = "CameraShowCastles"};
    show.tracks.push_back(
        {"", eng::AnimatedProperty::Position, {{0, {-9, 0, 0}}, {0.9f, {9, 0, 0}}, {2.0f, {0, 0, 0}}}});
    animator.states.push_back(show);
    eng::Node& cameraNode = rig.createChild("Main3DCamera");
    auto& camera = cameraNode.addComponent<eng::Camera>();
    camera.pixelsPerUnit = kPixelsPerUnit;
    camera.depthRise = kDepthRise;
    camera.screenCenter = kScreenCentre;
    camera.farClip = 69;
    camera.clearBackground = false;  // the arena's picture covers the whole screen
    // The arena's picture fills the screen behind everything. It hangs on the camera itself, so that
    // neither the fly-over nor the battle's shakes ever uncover the screen's edges.
    eng::Node& backdrop = cameraNode.createChild("ArenaBackground");
    const float backZ = 12;
    backdrop.setLocalPosition({0, -(backZ * kDepthRise) + (kScreenCentre.y - 360) / kPixelsPerUnit, backZ});
    auto& background = backdrop.addComponent<eng::Sprite>();
    background.picture = "DotsAndBoxes/Themes/Arenas/Arena0/arenaBackground";
    // A small margin covers the camera's shakes (a larger one costs drawing time in software).
    background.size = {1280 / kPixelsPerUnit * 1.05f, 720 / kPixelsPerUnit * 1.05f};
    background.sortingOrder = -100;
    backdrop.addComponent<ThemeSetter>().type = ThemeSetterTypes::arenaBackground;
    root.createChild("ThemeManager").addComponent<ThemeManager>();

    // The director starts before the battle sets itself up, so both sides' armies are known by then.
    auto& director = root.createChild("MatchDirector").addComponent<MatchSceneDirector>();
    // Opens the match once the director has wired it; leaving the game for long loses it.
    root.createChild("GamePlaySceneLoaded").addComponent<GamePlaySceneLoaded>();
    root.createChild("AppFocusController").addComponent<AppFocusController>();

    co_await eng::BuildStep{0.15f};
    // The board between the castles.
    eng::Node& boardNode = root.createChild("BoardManager");
    auto& board = boardNode.addComponent<BoardManager>();
    board.boardWidth = layout.boardWidth;
    board.boardHeight = layout.boardHeight;
    const float halfW = layout.boardWidth * layout.boxSize / 2,
                halfH = layout.boardHeight * layout.boxSize / 2;
    board.groundSides[0] = {-halfW, 0, -halfH};
    board.groundSides[1] = {halfW, 0, halfH};
    // The tutorial's 3 x 3 board stands a little higher, above Tolmek's speech bubble.
    board.groundSides_Tutorial[0] = {-4.5f, 0, -3.3f};
    board.groundSides_Tutorial[1] = {4.5f, 0, 5.7f};
    auto& boardView = boardNode.addComponent<BoardView>();
    boardView.camera = &camera;
    director.boardView = &boardView;
    eng::Node& touch = root.createChild("TouchManager");
    touch.addComponent<TouchManager>();
    touch.addComponent<BoardCursor>();
    // While no dialog is up the arrows and Enter belong to the board's cursor.
    auto& keys = root.addComponent<eng::FocusScope>();
    keys.modal = false;
    keys.keysToScene = true;

    co_await eng::BuildStep{0.3f};
    // The battlefield: castles, soldiers, the battle controller.
    const bool freePlay = GameplayManager::instance != nullptr && GameplayManager::instance->freePlay;
    BattlefieldLayout field = freePlay ? Battlefield::FreePlayLayout(layout.boardWidth, layout.boardHeight)
                                       : Battlefield::MatchLayout(layout.boardWidth, layout.boardHeight);
    field.boxSize = layout.boxSize;
    field.presentation = true;  // skeletons and particle effects
    Battlefield& battlefield = Battlefield::Build(root, field);
    director.battlefield = &battlefield;
    DressSoldiers(*battlefield.battle);
    for (PlayersSide side : {PlayersSide::PlayerOne, PlayersSide::PlayerTwo}) {
        DressCastle(*battlefield.castles[static_cast<size_t>(ToIndex(side))], director, side);
    }

    // The match music loop comes from the music player (it follows the scene change).

    co_await eng::BuildStep{0.7f};
    // --- HUD --------------------------------------------------------------------------------------------
    eng::Node& hudRoot = root.createChild("HUD");
    hudRoot.addComponent<eng::Canvas>().sortingOrder = 0;
    auto& hud = hudRoot.addComponent<HudManager>();
    director.hud = &hud;
    hud.main2DCamera = &rig;
    hud.main3DCamera = &cameraNode;
    hud.camera2DAnimator = &animator;
    hud.uiIndicatorTweenDuration = 0.35f;
    for (int s = 0; s < 2; ++s) {
        const bool left = s == 0;
        const float dir = left ? 1.0f : -1.0f;
        const float edge = left ? 0.0f : 1280.0f;
        const eng::Color colour = left ? kPlayerOneColour : kPlayerTwoColour;
        eng::Node& side = hudRoot.createChild(left ? "PlayerOneHud" : "PlayerTwoHud");
        eng::Node& indicator = PictureChild(side, "TurnIndicator", "HUD/turnIndicator", {kIndicatorWidth, 64},
                                            {edge + dir * kIndicatorCentre, 48}, 0);
        hud.sprites[s] = indicator.getComponent<eng::Sprite>();
        hud.sprites[s]->color = colour;
        hud.sprites[s]->flipX = !left;
        eng::Label& name = Text(side, "Name", "", 26, {edge + dir * kNameCentre, 46}, eng::Color::white(), 2);
        name.font = "Bold";
        name.outlineColor = kOutline;
        name.outlineWidth = 2;
        name.fitWidth = kNameWidth;  // long names are set smaller, on one line, clear of the flag
        hud.textLabels[s] = &name;
        const PlayersSide player = left ? PlayersSide::PlayerOne : PlayersSide::PlayerTwo;
        ShowPlayerValue(name.node(), PlayerUIItems::nickname, player);
        eng::Node& flag = side.createChild("Flag");
        flag.setLocalPosition({edge + dir * kFlagCentre, 50, 0});
        PictureChild(flag, "Frame", "HUD/flagFrame", {84, 68}, {0, 0}, 3);
        ShowPlayerValue(PictureChild(flag, "Picture", "UI/Flag_01", {64, 46}, {0, -2}, 4),
                        PlayerUIItems::Flag, player);
        hud.flags[s] = &flag;
        PictureChild(side, "TimeBarBack", "HUD/timeBar_back", {kTimeBarWidth, 24},
                     {edge + dir * kNameCentre, 94}, 1);
        eng::Node& bar = side.createChild("TimeBar");
        bar.setLocalPosition({edge + dir * kNameCentre, 94, 0});
        auto& fill = bar.addComponent<eng::FillSprite>();
        fill.picture = "HUD/timeBar_fill";
        fill.size = {kTimeBarWidth - 8, 18};
        fill.sortingOrder = 2;
        fill.fillFromEnd = !left;
        bar.setActive(false);
        hud.playersTimeLimitSprite[s] = &fill;
    }
    // PlayerOne's share of both sides' attack.
    eng::Node& progress = hudRoot.createChild("AttackProgress");
    progress.setLocalPosition({640, 40, 0});
    PictureChild(progress, "Back", "HUD/progressBar_back", {300, 34}, {0, 0}, 1)
        .getComponent<eng::Sprite>()
        ->color = kPlayerTwoLight;
    auto& attack = progress.createChild("Fill").addComponent<eng::FillSprite>();
    attack.picture = "HUD/progressBar_fill";
    attack.size = {288, 24};
    attack.sortingOrder = 2;
    attack.color = kPlayerOneLight;
    attack.fillAmount = 0.5f;  // even, until a box is closed
    // One binding per side, so that either side's attack moves the bar; both show PlayerOne's share, and
    // the later tween, started by the later change, is the one that writes last and ends last.
    ShowPlayerValue(attack.node(), PlayerUIItems::PlayerAttackProgress, PlayersSide::PlayerOne);
    ShowPlayerValue(attack.node(), PlayerUIItems::PlayerAttackProgress, PlayersSide::PlayerTwo);
    PictureChild(progress, "Icon", "UI/ic_attack", {40, 40}, {0, 0}, 3);
    progress.setActive(false);
    hud.playersProgressBars.push_back(&progress);
    // Pause.
    eng::Node& pause = ButtonChild(hudRoot, "PauseButton", "HUD/pauseButton", {64, 64}, {640, 96}, 5);
    // One launcher listens to the back key (Escape); the pause button calls the same launcher.
    auto& pauseLauncher = root.createChild("PauseLauncher").addComponent<InGamePauseMenuDialogLuncher>();
    pause.getComponent<eng::Button>()->onClick.add([&pauseLauncher] { pauseLauncher.ShowExitDialogue(); });
    pause.setActive(false);
    hud.pauseButtonGo = &pause;
    // Count-down.
    eng::Label& count = Text(hudRoot, "CountDown", "3", 64, {640, 330}, eng::Color::white(), 20);
    count.font = "Bold";
    count.outlineColor = kOutline;
    count.outlineWidth = 3;
    count.node().setActive(false);
    hud.countDownLabel = &count;
    // Battle start: the flash and the shield.
    eng::Node& flash = PictureChild(hudRoot, "ScreenFlash", "", {1300, 740}, {640, 360}, 30);
    flash.setActive(false);
    hud.screenFlashGO = &flash;
    eng::Node& shield = hudRoot.createChild("BattleStartShield");
    shield.setLocalPosition({640, 330, 0});
    shield.setLocalScale({0.2f, 0.2f, 1});
    auto& shieldSkeleton = shield.addComponent<eng::SkeletonAnimation>();
    shieldSkeleton.skeleton = "battleShield";
    shieldSkeleton.unitsPerPixel = 1;
    shieldSkeleton.sortingOrder = 25;
    shield.setActive(false);
    hud.battleStartShield = &shield;
    hud.battleStartShieldGoalScaleVector = {1.2f, 1.2f, 1};
    eng::Node& shieldGoal = hudRoot.createChild("ShieldOutOfScreen");
    shieldGoal.setLocalPosition({640, -400, 0});
    hud.shieldOutOfScreenPos = &shieldGoal;

    co_await eng::BuildStep{0.9f};
    // --- dialogs ----------------------------------------------------------------------------------------
    eng::Node& uiRoot = root.createChild("UI Root");
    uiRoot.addComponent<eng::Canvas>().sortingOrder = 10;
    auto& dialogManager = uiRoot.createChild("DialogManager").addComponent<DialogManager>();
    MatchDialogs::Build(uiRoot, dialogManager);
    director.dialogs = &dialogManager;

    // --- the guided first match ---------------------------------------------------------------------------
    std::vector<eng::Node*> noTimeBars;
    for (const char* path : {"PlayerOneHud/TimeBarBack", "PlayerTwoHud/TimeBarBack"}) {
        if (eng::Node* n = hudRoot.find(path))
            noTimeBars.push_back(n);
    }
    director.tutorial = &TutorialObjects::Build({.root = root,
                                                 .cameraParent = cameraParent,
                                                 .camera = camera,
                                                 .battlefield = battlefield,
                                                 .board = board,
                                                 .hiddenInTutorial = noTimeBars});

    if (GameplayManager::instance != nullptr && GameplayManager::instance->freePlay) {
        BuildFreePlay(root, hudRoot, director, *GameplayManager::instance->freePlay);
    }

    director.onMatchOver = [] { eng::Engine::current().scenes().loadScene(kName); };
}

}  // namespace MainGameScene
