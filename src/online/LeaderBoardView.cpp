// Panels and rows of the leaderboard view.
#include "online/LeaderBoardView.h"

#include <cstdlib>

#include "data/Player.h"
#include "match/GameplayManager.h"
#include "online/LeaderBoardItemUI.h"
#include "online/LeaderBoardManager.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "platform/ui/Grid.h"

// Registers before asking for the board, because the manager reaches the view through this
// pointer, and Reload can already have a panel to show when there is no network.
void LeaderBoardView::start() {
    LeaderBoardManager::Get().leaderBoardView = this;
    ShowXPScore();
}

// The manager outlives every menu: it must not call a view that went with its scene.
void LeaderBoardView::onDestroy() {
    // The comparison protects a newer menu's view that has already registered. `instance` is read
    // directly because Get() would create a manager if none were left.
    if (LeaderBoardManager::instance && LeaderBoardManager::instance->leaderBoardView == this)
        LeaderBoardManager::instance->leaderBoardView = nullptr;
}

void LeaderBoardView::ShowXPScore() {
    LeaderBoardManager::Get().Reload(LeaderBoardScoreTypes::XP);
}

// Both retry buttons repeat the fetch made at the start. Reload ignores a press while a fetch is
// running, so impatient tapping is harmless.
void LeaderBoardView::RetryTalkingToServerClicked() {
    LeaderBoardManager::Get().Reload(LeaderBoardScoreTypes::XP);
}

void LeaderBoardView::RetryCheckingInternetClicked() {
    LeaderBoardManager::Get().Reload(LeaderBoardScoreTypes::XP);
}

void LeaderBoardView::HandleViewCondition(LeaderBoardCondition condition) {
    // Everything goes off first, so the panels of the previous condition cannot stay visible
    // beside the new ones.
    DisableAllObjects();
    auto show = [](eng::Node* panel) {
        if (panel)
            panel->setActive(true);
    };
    switch (condition) {
        case LeaderBoardCondition::NoInternetConnection:
            show(noLeaderBoardPanel_NoInternet);
            break;
        case LeaderBoardCondition::NoUserName:
            show(noLeaderBoardPanel_NoUsername);
            break;
        case LeaderBoardCondition::ServerError:
            show(noLeaderBoardPanel_ServerError);
            break;
        case LeaderBoardCondition::Ready:
            // The one condition with two panels: the board and the player's own block belong
            // together.
            show(leaderBoardPanelUser);
            show(leaderBoardPanel);
            break;
    }
}

void LeaderBoardView::DisableAllObjects() {
    for (eng::Node* panel : {noLeaderBoardPanel_NoInternet, noLeaderBoardPanel_NoUsername,
                             noLeaderBoardPanel_ServerError, leaderBoardPanel, leaderBoardPanelUser}) {
        if (panel)
            panel->setActive(false);
    }
}

// Rebuilds the rows from nothing on every call. Without a grid or a template it returns early, and
// then the empty message and the player's own block stay as they were.
void LeaderBoardView::DrawLeaderBoardItems(const std::vector<LeaderBoardItemClass>& items) {
    if (!grid || !rowTemplate)
        return;
    ClearGrid(*grid);
    const bool showGifts = LeaderBoardManager::Get().leaderBoardScoreType == LeaderBoardScoreTypes::XP;
    for (const LeaderBoardItemClass& item : items) {
        eng::Node& row = eng::Node::instantiate(*rowTemplate, grid->node(), {});
        row.setActive(true);
        if (auto* ui = row.getComponent<LeaderBoardItemUI>()) {
            // The rank is text from the server and stays zero-based here: "2" becomes 2, which
            // Set() shows as 3 and marks as third place.
            ui->Set(item.nickname, item.score, std::atoi(item.rank.c_str()), item.imageUrl, item.flagPattern,
                    item.flagColor, showGifts);
        }
    }
    // Laid out once, after the last row has been added.
    grid->reposition();
    if (emptyBoardMessage)
        emptyBoardMessage->setActive(items.empty());
    ShowOwnStanding(items);
}

// Exactly one of the three nodes ends up shown: scores not sent, not ranked, or the standing.
// `own` can only be found when `posted` is true, so the cases never overlap.
void LeaderBoardView::ShowOwnStanding(const std::vector<LeaderBoardItemClass>& items) {
    const GameplayManager* gameplay = GameplayManager::instance;
    // Without a gameplay manager there is no player, and `posted` below is false too, so the block
    // says that scores are not sent.
    const Player* self = gameplay ? gameplay->GetPlayer(PlayersSide::PlayerOne) : nullptr;
    // The store edition posts no match scores, so its player is never on the board.
    const bool posted = gameplay && gameplay->gameDownloadType != GameDownloadType::GooglePlay;
    // Points into `items`, so it must not be kept beyond this call.
    const LeaderBoardItemClass* own = nullptr;
    if (posted && self && !self->userProfile.nickname.empty()) {
        for (const LeaderBoardItemClass& item : items) {
            // An exact comparison of the names; the first equal row is taken.
            if (item.nickname == self->userProfile.nickname) {
                own = &item;
                break;
            }
        }
    }
    auto show = [](eng::Node* node, bool shown) {
        if (node)
            node->setActive(shown);
    };
    show(ownScoresNotSent, !posted);
    show(ownNotRanked, posted && !own);
    show(ownStanding, own != nullptr);
    // The labels are written only when a row was found. Otherwise they keep their old text, hidden
    // along with `ownStanding`.
    if (own && ownRankLabel)
        ownRankLabel->text = std::to_string(std::atoi(own->rank.c_str()) + 1);
    if (own && ownScoreLabel)
        ownScoreLabel->text = own->score;
}

void LeaderBoardView::ClearGrid(eng::Grid& gridP) {
    eng::Node& parent = gridP.node();
    // The index advances after each destroy(), so the loop counts on a destroyed child keeping its
    // place among the children until the loop ends.
    for (size_t i = 0; i < parent.childCount(); ++i)
        parent.child(i).destroy();
}
