// Layout of the leaderboard panel and its rows.
#include "scenes/LeaderboardPanel.h"

#include "online/LeaderBoardItemUI.h"
#include "online/LeaderBoardView.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "scenes/UiKit.h"
#include "ui/PlayerUI.h"

using namespace ui_kit;

namespace {

// Builds the leaderboard from the outside in: fixed strips are reserved for the title at the top
// and the player's own block at the bottom, and the scrolling list takes the height that is left.
// The nodes are handed to one LeaderBoardView as pointers, and the view then decides what is
// shown. The row template is not part of the tree: the caller owns it and the view only points to
// it. Coordinates start at the panel's centre, with y growing downwards.
constexpr float kRowHeight = 52;
constexpr float kFrameMargin = 22;     // the frame's border inside the panel's size
constexpr float kRibbonHeight = 70;    // the title ribbon over the top edge
constexpr float kStandingHeight = 28;  // the line with the player's own rank and score

// One of the two error panels: an icon, the explanation and, when asked for, a retry button.
eng::Node& MessagePanel(eng::Node& parent, const char* name, const std::string& icon, TextType text,
                        bool withRetry) {
    eng::Node& panel = parent.createChild(name);
    PictureChild(panel, "Icon", icon, {96, 96}, {0, -90}, 3);
    KeyText(panel, "Text", text, {0, 10}, kPanelText, 3, 0.85f);
    // The missing user name cannot be cured by trying again, so that panel is built without the
    // button and find("Retry") has nothing to return there.
    if (withRetry) {
        eng::Node& retry = ButtonChild(panel, "Retry", "Dialogs/button_gold_normal", {220, 76}, {0, 120}, 3);
        eng::Label& caption =
            KeyText(retry, "Label", TextType::Button_Retry, {0, -4}, eng::Color::white(), 4);
        caption.outlineColor = kOutline;
        caption.outlineWidth = 2;
    }
    panel.setActive(false);
    return panel;
}

// The line over the player's own row: "Rank 4   Your score 120", or one of the two notes instead.
void OwnStanding(eng::Node& self, LeaderBoardView& view, float rowWidth, float y) {
    eng::Node& standing = self.createChild("Standing");
    standing.setLocalPosition({0, y, 0});
    // Each caption ends just left of its value, which starts 10 further on, so neither moves when
    // the other's length changes. With a row 400 wide the quarter is 100: the rank's caption ends
    // at -106 and its number starts at -96, the score's at 114 and 124.
    const float quarter = rowWidth / 4;
    eng::Label& rankCaption = KeyText(standing, "RankCaption", TextType::Leaderboard_State, {-quarter - 6, 0},
                                      kPanelText, 3, 0.75f);
    rankCaption.align = eng::TextAlign::Right;
    eng::Label& rank = Text(standing, "Rank", "", 22, {-quarter + 4, 0}, kPanelText, 3);
    rank.font = "Bold";
    rank.align = eng::TextAlign::Left;
    eng::Label& scoreCaption = KeyText(standing, "ScoreCaption", TextType::Leaderboard_YourScore,
                                       {quarter + 14, 0}, kPanelText, 3, 0.75f);
    scoreCaption.align = eng::TextAlign::Right;
    eng::Label& score = Text(standing, "Score", "", 22, {quarter + 24, 0}, kPanelText, 3);
    score.font = "Bold";
    score.align = eng::TextAlign::Left;
    standing.setActive(false);
    view.ownStanding = &standing;
    view.ownRankLabel = &rank;
    view.ownScoreLabel = &score;
    // The notes share the height of the standing line, so no more than one of the three should be
    // active at a time; they start hidden, as the line does.
    auto note = [&](const char* name, TextType key) {
        eng::Node& n = KeyText(self, name, key, {0, y}, kPanelText, 3, 0.7f).node();
        n.setActive(false);
        return &n;
    };
    view.ownScoresNotSent = note("ScoresNotSent", TextType::Leaderboard_ScoresNotSent);
    view.ownNotRanked = note("NotRanked", TextType::Leaderboard_NotRankedYet);
}

void OnClick(eng::Node& button, std::function<void()> action) {
    // A node without a Button is passed over silently, and its action is then dropped.
    if (auto* b = button.getComponent<eng::Button>())
        b->onClick.add(std::move(action));
}

}  // namespace

namespace LeaderboardPanel {

// The row is returned without a parent and inactive, so the template itself is never seen; a row
// made from it has to be activated.
std::unique_ptr<eng::Node> BuildRowTemplate(float width) {
    auto row = std::make_unique<eng::Node>("LeaderBoardRow");
    // The picture is 4 lower than the row's 52, which leaves a gap of 4 between neighbouring rows
    // in the grid.
    Picture(*row, "UI/leaderRow", {width, kRowHeight - 4}, 2);
    row->addComponent<LeaderBoardItemUI>();
    // Places are counted from the two edges, so a wider row only stretches the nickname's space.
    // At width 400 the rank is centred on -170, the nickname starts at -98, the score ends at 158
    // and its icon covers 163 to 189.
    const float left = -width / 2;
    eng::Label& rank = Text(*row, "Rank", "", 24, {left + 30, -2}, kPanelText, 5);
    rank.font = "Bold";
    const char* markers[] = {"First", "Second", "Third"};
    // The medals lie on the rank's own spot, one layer under the number, and start hidden. Index 0
    // gives "First" with UI/ic_medal_1.
    for (int i = 0; i < 3; ++i) {
        PictureChild(*row, markers[i], "UI/ic_medal_" + std::to_string(i + 1), {46, 46}, {left + 30, -2}, 4)
            .setActive(false);
    }
    PictureChild(*row, "Avatar", "UI/avatarDefault", {40, 40}, {left + 72, -2}, 3);
    // The flag is a small badge on the avatar's corner.
    PictureChild(*row, "Flag", "", {26, 18}, {left + 86, 10}, 4).setActive(false);
    eng::Label& nickname = Text(*row, "Nickname", "", 22, {left + 102, -2}, kPanelText, 3);
    nickname.align = eng::TextAlign::Left;
    PictureChild(*row, "ScoreIcon", "UI/ic_xp", {26, 26}, {width / 2 - 24, -2}, 3);
    eng::Label& score = Text(*row, "Score", "", 22, {width / 2 - 42, -2}, kPanelText, 3);
    score.align = eng::TextAlign::Right;
    score.font = "Bold";
    row->setActive(false);
    return row;
}

LeaderBoardView& Build(eng::Node& parent, eng::Vec2 size, std::unique_ptr<eng::Node>& rowTemplateOwner) {
    // The frame's two borders take 44 and another 8 is left free, so a panel 452 wide has rows of
    // 400.
    const float rowWidth = size.x - 2 * kFrameMargin - 8;
    const float listTop = -size.y / 2 + kRibbonHeight / 2 + 30;
    const float selfY = size.y / 2 - kFrameMargin - kRowHeight / 2 - 6;
    // Between the list and the player's own row: the player's rank and score, or why there are none.
    const float standingY = selfY - kRowHeight / 2 - kStandingHeight / 2 - 2;
    // What remains between the title and the standing line, which comes to size.y - 181, so the
    // panel must be taller than that. At a height of 600 the list starts at -235, the own row is
    // centred on 246 and the standing line on 204, leaving 419, or about eight rows.
    const float listHeight = standingY - kStandingHeight / 2 - 6 - listTop;

    eng::Node& root = parent.createChild("Leaderboard");
    PictureChild(root, "Frame", "Dialogs/panel_medium", size, {0, 0}, 1);
    eng::Node& ribbon = PictureChild(root, "Ribbon", "Dialogs/titleRibbon", {size.x * 0.86f, kRibbonHeight},
                                     {0, -size.y / 2}, 6);
    eng::Label& title =
        KeyText(ribbon, "Title", TextType::Leaderboard_Title, {0, -6}, eng::Color::white(), 7);
    title.outlineColor = kOutline;
    title.outlineWidth = 2;
    title.fitWidth = size.x * 0.86f * 0.8f - 40;  // on the ribbon's band

    auto& view = root.addComponent<LeaderBoardView>();

    // The board: a clipped window over a vertical list that the player drags.
    eng::Node& board = root.createChild("Board");
    eng::Node& window = board.createChild("Window");
    window.setLocalPosition({0, listTop + listHeight / 2, 0});
    auto& clip = window.addComponent<eng::Panel>();
    clip.depth = 1;
    clip.clip = true;
    // Adds back the 8 taken off the rows, so the window is as wide as the frame's inside and does
    // not cut the rows' sides.
    clip.clipSize = {rowWidth + 8, listHeight};
    auto& scroll = window.addComponent<eng::ScrollView>();
    scroll.movement = eng::ScrollView::Movement::Vertical;
    scroll.centerOnChild = false;
    eng::Node& content = window.createChild("Content");
    eng::Node& gridNode = content.createChild("Grid");
    // Half a row below the window's top edge, so that the first row starts exactly at listTop: in
    // a window 419 high this is -209.5 + 26 = -183.5. It depends on the grid not being centred.
    gridNode.setLocalPosition({0, -listHeight / 2 + kRowHeight / 2, 0});
    auto& grid = gridNode.addComponent<eng::Grid>();
    grid.arrangement = eng::Grid::Arrangement::Vertical;
    grid.cellHeight = kRowHeight;
    grid.centred = false;
    view.leaderBoardPanel = &board;
    view.grid = &grid;
    // Hangs on the board and not in the window, so it is neither clipped nor dragged with the
    // list, yet it disappears along with the board.
    eng::Node& empty = KeyText(board, "Empty", TextType::Leaderboard_Empty, {0, listTop + listHeight / 2},
                               kPanelText, 3, 0.85f)
                           .node();
    empty.setActive(false);
    view.emptyBoardMessage = &empty;
    // Assigning here destroys whatever template the owner held before, so two living boards must
    // not share one owner. The view keeps a bare pointer and does not extend the template's life.
    rowTemplateOwner = BuildRowTemplate(rowWidth);
    view.rowTemplate = rowTemplateOwner.get();

    // The player's own block under the list.
    eng::Node& self = root.createChild("Self");
    self.setLocalPosition({0, selfY, 0});
    Picture(self, "UI/leaderRowSelf", {rowWidth, kRowHeight}, 2);
    PictureChild(self, "Avatar", "UI/avatarDefault", {40, 40}, {-rowWidth / 2 + 30, -2}, 3);
    ShowPlayerValue(PictureChild(self, "Flag", "UI/Flag_01", {26, 18}, {-rowWidth / 2 + 44, 10}, 4),
                    PlayerUIItems::Flag);
    eng::Label& you =
        KeyText(self, "You", TextType::Player_You, {-rowWidth / 2 + 58, -2}, kPanelText, 3, 0.8f);
    you.align = eng::TextAlign::Left;
    eng::Label& nickname = Text(self, "Nickname", "", 22, {rowWidth / 2 - 16, -2}, kPanelText, 3);
    nickname.align = eng::TextAlign::Right;
    nickname.font = "Bold";
    ShowPlayerValue(nickname.node(), PlayerUIItems::nickname);
    view.leaderBoardPanelUser = &self;
    // The line is a child of the own block, so its height is converted to that block's
    // coordinates; the result is -42 for any panel size.
    OwnStanding(self, view, rowWidth, standingY - selfY);

    view.noLeaderBoardPanel_NoInternet =
        &MessagePanel(root, "NoInternet", "UI/ic_info", TextType::Leaderboard_NoInternet, true);
    view.noLeaderBoardPanel_ServerError =
        &MessagePanel(root, "ServerError", "UI/ic_cross", TextType::Leaderboard_NoServer, true);
    view.noLeaderBoardPanel_NoUsername =
        &MessagePanel(root, "NoUserName", "UI/ic_profile", TextType::Leaderboard_NoUserName, false);
    // The result of find is used unchecked, which holds because this panel and the next were built
    // with a retry button.
    OnClick(*view.noLeaderBoardPanel_NoInternet->find("Retry"),
            [&view] { view.RetryCheckingInternetClicked(); });
    OnClick(*view.noLeaderBoardPanel_ServerError->find("Retry"),
            [&view] { view.RetryTalkingToServerClicked(); });
    // Kept last, when the view's pointers are set. The board and the player's own block have not
    // been hidden above, unlike the messages.
    view.DisableAllObjects();
    return view;
}

}  // namespace LeaderboardPanel
