// Assembling the main menu's main page.
#include "scenes/MainPage.h"

#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Pulse.h"
#include "scenes/LeaderboardPanel.h"
#include "scenes/MainGameScene.h"
#include "scenes/MenuDialogs.h"
#include "scenes/UiKit.h"
#include "shell/changeScene.h"
#include "ui/DialogManager.h"

using namespace ui_kit;

namespace {

constexpr eng::Vec2 kLeaderboardAt{-410, -5};
constexpr eng::Vec2 kLeaderboardSize{400, 470};
constexpr eng::Vec2 kPlayAt{430, 170};
constexpr eng::Vec2 kStoreAt{430, 40};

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
    pulse.addComponent<eng::Pulse>();
    eng::Node& play = ButtonChild(pulse, "PlayButton", "Dialogs/button_green_normal", {320, 112}, {0, 0}, 3);
    PictureChild(play, "Icon", "UI/ic_play", {56, 56}, {-100, -4}, 4);
    ButtonLabel(play, TextType::MainMenu_Play, {30, -6});
    auto& route = play.addComponent<changeScene>();
    route.sceneName = MainGameScene::kName;
    play.getComponent<eng::Button>()->onClick.add([&route] { route.OnClick(); });
}

void StoreButton(eng::Node& page, MenuContext& menu) {
    eng::Node& store = ButtonChild(page, "StoreButton", "Dialogs/button_gold_normal", {260, 88}, kStoreAt, 3);
    PictureChild(store, "Icon", "UI/ic_store", {48, 48}, {-80, -4}, 4);
    ButtonLabel(store, TextType::Dialog_Shop, {24, -6});
    DialogManager* dialogs = menu.dialogs;
    store.getComponent<eng::Button>()->onClick.add(
        [dialogs] { dialogs->showDialog(DialogTypes::CoinStore, true); });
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
    PlayButton(page);
    StoreButton(page, menu);
}

}  // namespace MainPage
