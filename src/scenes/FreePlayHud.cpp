// The free-play parts of the match scene.
#include "scenes/FreePlayHud.h"

#include "board/AIManager.h"
#include "match/FriendMatchManager.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Label.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "scenes/MainGameScene.h"

namespace {

// Runs the extras of a free-play match and does nothing per frame when the GameplayManager holds
// no free-play setup. At the start it lends the demo's left computer to the match; after that each
// frame either watches for the demo's way out or refreshes the reconnecting label and the turn
// banner. Showing a result in the demo queues the next match under a name, and leaving cancels
// that call. The leaving_ flag is shared by both paths, so the menu is requested once.
constexpr const char* kMainMenu = "mainMenu";
constexpr const char* kNextDemo = "NextDemo";

bool AnyTapOrKey(const eng::Input& input) {
    for (const eng::Pointer& p : input.pointers()) {
        // A pointer counts only in the frame it goes down, so a finger already held when the scene
        // opens does not end the demo.
        if (p.pressedThisFrame) {
            return true;
        }
    }
    return input.backKeyPressed() || !input.keysThisFrame().empty() || !input.navThisFrame().empty();
}

}  // namespace

void FreePlayHud::start() {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr || !gameplay->freePlay) {
        return;
    }
    if (demoPlayerOne != nullptr) {
        if (std::optional<OpponentStrength> s = gameplay->freePlay->StrengthOf(PlayersSide::PlayerOne)) {
            demoPlayerOne->SetStrength(*s);
        }
        // The strength is set before attaching, so the match receives a computer already at its
        // level. The returned connection is stored in a member to tie the loan to this component's
        // life.
        computerLink_ = gameplay->playerOneComputer.attach(*demoPlayerOne);
    }
}

bool FreePlayHud::IsDemo() const {
    GameplayManager* gameplay = GameplayManager::instance;
    return gameplay != nullptr && gameplay->freePlay &&
           gameplay->freePlay->opponent == FreePlayOpponent::Demo;
}

void FreePlayHud::update() {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr || !gameplay->freePlay) {
        return;
    }
    if (IsDemo()) {
        eng::Input& input = engine().input();
        if (AnyTapOrKey(input)) {
            input.consumeNav();
            input.consumeBackKey();  // not the pause menu: the demo ends
            LeaveToMenu();
        }
        // The demo stops here, so the banner and the reconnecting label below are left untouched
        // in it.
        return;
    }
    if (reconnecting != nullptr) {
        // Worked out afresh each frame, so the label goes as soon as the connection is back or the
        // results show. The null test has to stand before connected(), which is called through the
        // same pointer.
        reconnecting->node().setActive(gameplay->IsFriendMatch() && FriendMatchManager::instance != nullptr &&
                                       !FriendMatchManager::instance->connected() &&
                                       gameplay->gameState != GameState::ShowingResults);
    }
    if (banner != nullptr) {
        const bool playing =
            gameplay->gameState == GameState::BoardPlay || gameplay->gameState == GameState::SwitchingTurns;
        banner->node().setActive(playing);
        if (playing) {
            // When the lookup throws, the assignment has not happened: the banner keeps its
            // previous words and the frame goes on.
            try {
                banner->text = MatchResults::WithName(TextType::FreePlay_TurnOf,
                                                      gameplay->NameOf(gameplay->GetCurrentPlayerSide()));
            } catch (const std::out_of_range& e) {
                eng::Log::error("free play: ", e.what());
            }
        }
    }
}

void FreePlayHud::ShowResult(const std::string& text) {
    if (resultText != nullptr) {
        resultText->text = text;
    }
    if (resultPanel != nullptr) {
        resultPanel->setActive(true);
    }
    if (IsDemo()) {
        invoke(kNextDemo, kDemoNextMatchDelay, [this] {
            // Both conditions are tested again because four seconds pass between queuing and
            // running, and the player may have left meanwhile.
            if (!leaving_ && GameplayManager::instance != nullptr) {
                GameplayManager::instance->GoToScene(MainGameScene::kName);
            }
        });
    }
}

void FreePlayHud::LeaveToMenu() {
    // update keeps running until the scene really changes, so a second tap can arrive here; it
    // must not finish the match twice.
    if (leaving_ || GameplayManager::instance == nullptr) {
        return;
    }
    leaving_ = true;
    // A tap while the demo's result is up finds the next match already queued.
    cancelInvoke(kNextDemo);
    // A match left on the board: the computers' waiting moves see it is over.
    GameplayManager::instance->gameState = GameState::InMenu;
    GameplayManager::instance->FreePlayIsFinished();
    GameplayManager::instance->GoToScene(kMainMenu);
}
