// Assembling the main menu's main page.
#include "scenes/MainPage.h"

#include "economy/StoreButton.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Pulse.h"
#include "scenes/FreePlayMenu.h"
#include "scenes/FreePlayScreen.h"
#include "scenes/FriendMenu.h"
#include "scenes/FriendScreen.h"
#include "scenes/LeaderboardPanel.h"
#include "scenes/MainGameScene.h"
#include "scenes/MenuDialogs.h"
#include "scenes/SearchScene.h"
#include "scenes/UiKit.h"
#include "shell/ADManager.h"
#include "shell/changeScene.h"
#include "ui/DialogManager.h"
#include "ui/PauseUnderDialogs.h"
#include "ui/display/ThemeSetter.h"

using namespace ui_kit;

namespace {

constexpr eng::Vec2 kLeaderboardAt{-410, -5};
constexpr eng::Vec2 kLeaderboardSize{400, 470};
constexpr eng::Vec2 kArenaAt{20, -205};
constexpr eng::Vec2 kCastleAt{20, 128};  // the castle's foot
constexpr eng::Vec2 kCastleSize{255, 340};
constexpr eng::Vec2 kCastleTitleAt{20, 176};
constexpr eng::Vec2 kArmyAt{430, -92};
constexpr eng::Vec2 kPlayAt{430, 170};
constexpr eng::Vec2 kStoreAt{430, 60};
// Free play and a friend's match side by side, beside the tab bar, under the play button.
constexpr eng::Vec2 kFreePlayAt{396, 262};
constexpr eng::Vec2 kFriendAt{558, 262};
constexpr eng::Vec2 kSmallButtonSize{156, 64};
// The army pictures in army order (Vikings, Ninjas, Knights, Wildlings, Army of Pars).
constexpr const char* kArmyPictures[] = {"UI/vikings", "UI/ninjas", "UI/knights", "UI/vildings",
                                         "UI/persian"};

eng::Label& ButtonLabel(eng::Node& button, TextType key, eng::Vec2 at, float scale = 1) {
    eng::Label& label = KeyText(button, "Label", key, at, eng::Color::white(), 4, scale);
    label.outlineColor = kOutline;
    label.outlineWidth = 2;
    return label;
}

void PlayButton(eng::Node& page) {
    // The button breathes on a node of its own, since a button scales itself when pressed.
    eng::Node& pulse = page.createChild("PlayPulse");
    pulse.setLocalPosition({kPlayAt.x, kPlayAt.y, 0});
    auto& breathing = pulse.addComponent<eng::Pulse>();
    pulse.addComponent<PauseUnderDialogs>().paused = {&breathing};
    eng::Node& play = ButtonChild(pulse, "PlayButton", "Dialogs/button_green_normal", {320, 112}, {0, 0}, 3);
    PictureChild(play, "Icon", "UI/ic_play", {56, 56}, {-100, -4}, 4);
    ButtonLabel(play, TextType::MainMenu_Play, {30, -6});
    auto& route = play.addComponent<changeScene>();
    route.sceneName = SearchScene::kName;  // the opponent search opens the match
    play.getComponent<eng::Button>()->onClick.add([&route] { route.OnClick(); });
}

void ShopButton(eng::Node& page) {
    eng::Node& store = ButtonChild(page, "StoreButton", "Dialogs/button_gold_normal", {260, 88}, kStoreAt, 3);
    PictureChild(store, "Icon", "UI/ic_store", {48, 48}, {-80, -4}, 4);
    ButtonLabel(store, TextType::Dialog_Shop, {24, -6});
    store.addComponent<StoreButton>().loadRewardAD = [] {
        if (ADManager::instance != nullptr) {
            ADManager::instance->LoadRewardAD();
        }
    };  // opens the coin store; an advert is loaded while it shows
}

// Free play, outside the economy: opens its set-up screen over the menu.
void FreePlayButton(eng::Node& page, MenuContext& menu) {
    eng::Node& button =
        ButtonChild(page, "FreePlayButton", "Dialogs/button_gold_normal", kSmallButtonSize, kFreePlayAt, 3);
    ButtonLabel(button, TextType::FreePlay_Button, {0, -4}, 0.7f).fitWidth = kSmallButtonSize.x - 16;
    FreePlayMenu& screen = FreePlayScreen::Build(*menu.dialogRoot);
    button.getComponent<eng::Button>()->onClick.add([&screen] { screen.Open(); });
}

// A match against a friend on another device through the account server: opens its screen.
void FriendButton(eng::Node& page, MenuContext& menu) {
    eng::Node& button =
        ButtonChild(page, "FriendButton", "Dialogs/button_gold_normal", kSmallButtonSize, kFriendAt, 3);
    ButtonLabel(button, TextType::Friend_Button, {0, -4}, 0.7f).fitWidth = kSmallButtonSize.x - 16;
    FriendMenu& screen = FriendScreen::Build(*menu.dialogRoot);
    button.getComponent<eng::Button>()->onClick.add([&screen] { screen.Open(); });
}

// The arena of the player's level: its symbol (the theme's) and its number.
void Arena(eng::Node& page) {
    eng::Node& arena = page.createChild("Arena");
    arena.setLocalPosition({kArenaAt.x, kArenaAt.y, 0});
    PictureChild(arena, "Ribbon", "Dialogs/titleRibbon", {340, 76}, {30, 0}, 2);
    PictureChild(arena, "ArenaSymbol", "DotsAndBoxes/Themes/Arenas/Arena0/ArenaSymbol", {100, 100}, {-150, 0},
                 4)
        .addComponent<ThemeSetter>()
        .type = ThemeSetterTypes::ArenaSymbol;
    eng::Label& title = KeyText(arena, "Title", TextType::MainMenu_Arena, {44, -6}, eng::Color::white(), 3);
    OutlineForField(title, 2);
    // The arena's number (one per level) on a round badge at the symbol's foot, readable in both languages.
    eng::Node& badge =
        PictureChild(arena, "NumberBadge", "Dialogs/button_round_normal", {46, 48}, {-112, 34}, 5);
    eng::Label& number = Text(badge, "Number", "0", 24, {0, -3}, eng::Color::white(), 6);
    number.font = "Bold";
    OutlineForField(number, 2);
    ShowPlayerValue(number.node(), PlayerUIItems::Level);
}

// The player's castle standing on the grass, with its name.
void Castle(eng::Node& page) {
    eng::Node& castle = page.createChild("Castle");
    castle.setLocalPosition({kCastleAt.x, kCastleAt.y, 0});
    PictureChild(castle, "Shadow", "Board/pin_shadow", {260, 60}, {0, -4}, 1);
    eng::Node& picture = PictureChild(castle, "Picture", "castle_00", kCastleSize, {0, 0}, 2);
    picture.getComponent<eng::Sprite>()->pivot = {0.5f, 0.95f};
    ShowPlayerValue(picture, PlayerUIItems::CurrentCastleImage);
    eng::Node& plate = PictureChild(page, "CastleTitle", "HUD/namePlate", {300, 54}, kCastleTitleAt, 3);
    eng::Label& name = Text(plate, "Name", "", 26, {0, -2}, eng::Color::white(), 4);
    name.font = "Bold";
    OutlineForField(name, 2);
    ShowPlayerValue(name.node(), PlayerUIItems::CastleTitle);
}

// The chosen army's picture above the buttons.
void Army(eng::Node& page) {
    eng::Node& army = page.createChild("Army");
    army.setLocalPosition({kArmyAt.x, kArmyAt.y, 0});
    PictureChild(army, "Frame", "UI/slotFrame", {210, 210}, {0, 0}, 2);
    eng::Node& characters = army.createChild("Character");
    for (const char* picture : kArmyPictures) {
        PictureChild(characters, picture + 3, picture, {172, 172}, {0, 0}, 3).setActive(false);
    }
    ShowPlayerValue(characters, PlayerUIItems::PlayerCharacter);
}

}  // namespace

namespace MainPage {

void Build(eng::Node& page, MenuContext& menu) {
    // The leaderboard panel's place: its builder fills this node (a panel of its own size).
    eng::Node& board = page.createChild(kLeaderboardPanel);
    board.setLocalPosition({kLeaderboardAt.x, kLeaderboardAt.y, 0});
    board.addComponent<eng::Panel>().clipSize = kLeaderboardSize;
    std::unique_ptr<eng::Node> rowTemplate;
    LeaderboardPanel::Build(board, kLeaderboardSize, rowTemplate);
    menu.templates->Keep(std::move(rowTemplate));
    Arena(page);
    Castle(page);
    Army(page);
    ShopButton(page);
    PlayButton(page);
    FreePlayButton(page, menu);
    FriendButton(page, menu);
    auto& keys = page.addComponent<eng::FocusScope>();
    keys.modal = false;
    keys.defaultFocus = "PlayButton";
}

}  // namespace MainPage
