// Assembling the opponent search screen.
#include "scenes/SearchScene.h"

#include "match/OnlineSearch.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Canvas.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "scenes/FlowDialogs.h"
#include "scenes/RunManagers.h"
#include "scenes/UiKit.h"
#include "shell/Rotate.h"
#include "shell/changeScene.h"
#include "ui/DialogManager.h"
#include "ui/PlayerCard.h"

using namespace ui_kit;

namespace {

// Builds the screen as a node tree and hands the parts to an OnlineSearch component, which drives
// them. The opponent's card holds two overlapping sets of content: a cycling one that is visible
// at first and a filled PlayerCard that starts hidden. OnlineSearch gets both in its disable and
// enable lists, so finding an opponent is a swap of nodes rather than a rebuild. The search never
// loads a scene itself: it calls a function that passes the scene name to a changeScene component.
constexpr float kCardY = 340;
// The cards are centred 340 px either side of the screen's middle (640). At 350 px wide they span
// 125 to 475 and 805 to 1155, which leaves 330 px between them for the versus text.
constexpr float kCardX[2] = {300, 980};
constexpr eng::Vec2 kCardSize{350, 440};

// A card's frame: the parchment panel with a name plate at its foot.
eng::Node& CardFrame(eng::Node& canvas, const char* name, float x) {
    eng::Node& card = canvas.createChild(name);
    card.setLocalPosition({x, kCardY, 0});
    PictureChild(card, "Frame", "Dialogs/panel_large", kCardSize, {0, 0}, 1);
    PictureChild(card, "NamePlate", "HUD/namePlate", {300, 66}, {0, 148}, 3);
    return card;
}

// The label shares the name plate's centre (0, 148) and is drawn one order above it. Its 270 px
// limit keeps a long name 15 px inside each end of the 300 px plate.
eng::Label& NameLabel(eng::Node& parent) {
    eng::Label& label = Text(parent, "Name", "", 34, {0, 148}, eng::Color::white(), 4);
    label.font = "Bold";
    label.outlineColor = kOutline;
    label.outlineWidth = 2;
    label.maxWidth = 270;
    return label;
}

// Returns the picture inside the frame, not the frame's node, because the picture is the part that
// changes from player to player.
eng::Sprite& Flag(eng::Node& parent) {
    eng::Node& flag = parent.createChild("Flag");
    flag.setLocalPosition({-120, -170, 0});
    PictureChild(flag, "Frame", "HUD/flagFrame", {104, 84}, {0, 0}, 4);
    return *PictureChild(flag, "Picture", "Flag_01", {80, 58}, {0, -2}, 5).getComponent<eng::Sprite>();
}

// Everything a card shows of a player: portrait, flag, name, castle symbol.
PlayerCard& FilledCard(eng::Node& card, PlayersSide side, const char* name) {
    // The contents hang on a child of the card, so they can be switched off as one while the frame
    // and the name plate stay visible.
    eng::Node& shown = card.createChild(name);
    auto& filled = shown.addComponent<PlayerCard>();
    filled.side = side;
    filled.armySprite =
        PictureChild(shown, "Army", "vikings", {250, 250}, {0, -20}, 2).getComponent<eng::Sprite>();
    // Only the right-hand portrait is mirrored; the searching silhouette sets the same flip, so
    // the direction does not change when the real opponent replaces it.
    filled.armySprite->flipX = side == PlayersSide::PlayerTwo;
    filled.flagSprite = &Flag(shown);
    filled.nameLabel = &NameLabel(shown);
    filled.castleSprite = PictureChild(shown, "Castle", "castleSymbol_00", {84, 84}, {130, -170}, 4)
                              .getComponent<eng::Sprite>();
    return filled;
}

}  // namespace

namespace SearchScene {

void build(eng::Scene& scene) {
    const Settings settings;
    eng::Node& root = scene.root();
    RunManagers::Create(root);  // when the search is the first scene (later copies remove themselves)
    eng::Node& canvas = root.createChild("Canvas");
    canvas.addComponent<eng::Canvas>();
    PictureChild(canvas, "Background", "UI/splashBackground", {1280, 720}, {640, 360}, -10);

    auto& search = root.createChild("OnlineSearch").addComponent<OnlineSearch>();
    search.audioSource = &search.node().addComponent<eng::AudioSource>();
    search.opponentFoundAudioClip = "sounds/opponent_found.ogg";
    search.opponentRandomChangeSFXAudioClip = "sounds/opponent_random_change.ogg";
    search.minSearchTimeDuration = settings.minSearchTimeDuration;
    search.maxSearchTimeDuration = settings.maxSearchTimeDuration;
    search.minLoadStepAmount = settings.minLoadStepAmount;
    search.maxLoadStepAmount = settings.maxLoadStepAmount;

    // The player, already known.
    FilledCard(CardFrame(canvas, "PlayerOneCard", kCardX[0]), PlayersSide::PlayerOne, "Player");

    // The opponent: random faces while searching, the real one when found.
    eng::Node& opponent = CardFrame(canvas, "PlayerTwoCard", kCardX[1]);
    eng::Node& cycling = opponent.createChild("Searching");
    auto& face =
        *PictureChild(cycling, "Army", "knights", {250, 250}, {0, -20}, 2).getComponent<eng::Sprite>();
    face.flipX = true;
    face.color = eng::Color(0.35f, 0.3f, 0.28f, 1);  // a silhouette: the opponent is not known yet
    // These pointers refer to parts of the "Searching" node, so that node may be disabled when the
    // search ends but must not be destroyed while the search still uses them.
    search.characterSprite = &face;
    search.characterFlagSprite = &Flag(cycling);
    search.characterNameLabel = &NameLabel(cycling);
    PictureChild(cycling, "Spinner", "UI/loadingSpinner", {72, 72}, {0, -20}, 3).addComponent<Rotate>().axis =
        {0, 0, -1};
    PlayerCard& found = FilledCard(opponent, PlayersSide::PlayerTwo, "Found");
    // Both sets of contents sit at the same place on the card, so the found one stays hidden until
    // the search swaps them.
    found.node().setActive(false);
    search.disableOnSearchFinished = {&cycling};
    search.enableOnSearchFinished = {&found.node()};

    // Between the cards.
    eng::Label& versus = KeyText(canvas, "Versus", TextType::OnlineSearch_Versus, {640, kCardY - 20},
                                 eng::Color::white(), 5, 1.7f);
    versus.font = "Bold";
    versus.outlineColor = kOutline;
    versus.outlineWidth = 4;

    // The loading bar under the cards, shown once the opponent is found.
    eng::Node& filler = canvas.createChild("ProgressFiller");
    filler.setLocalPosition({640, 640, 0});
    PictureChild(filler, "Back", "HUD/progressBar_back", {560, 40}, {0, 0}, 2)
        .getComponent<eng::Sprite>()
        ->color = eng::Color::fromBytes(0x5A, 0x3A, 0x1E);
    auto& fill = filler.createChild("Fill").addComponent<eng::FillSprite>();
    fill.picture = "HUD/progressBar_fill";
    fill.size = {546, 28};
    fill.color = eng::Color::fromBytes(0xF2, 0xB2, 0x33);
    fill.sortingOrder = 3;
    fill.fillAmount = 0;
    search.fillerProgressBar = &fill;

    eng::Node& uiRoot = root.createChild("UI Root");
    // The dialogs get a canvas of their own with a higher order, so that they are drawn over the
    // cards and the loading bar.
    uiRoot.addComponent<eng::Canvas>().sortingOrder = 10;
    auto& dialogs = uiRoot.createChild("DialogManager").addComponent<DialogManager>();
    FlowDialogs::BuildSearch(uiRoot, dialogs);

    // The search's scene changes (to the match or back to the menu) go through the routing.
    auto& change = root.createChild("SceneChange").addComponent<changeScene>();
    // OnClick takes no argument, so the name has to be stored first. The lambda holds `change` by
    // reference, which works because both components belong to nodes of this scene.
    search.changeScene = [&change](const std::string& sceneName) {
        change.sceneName = sceneName;
        change.OnClick();
    };
}

}  // namespace SearchScene
