// PlayerOne's moves in the simulator.
#include "SimulatedPlayerOne.h"

#include "board/BoardManager.h"
#include "match/GameplayManager.h"
#include "platform/core/Random.h"

// Each update first settles who drew the last line, then whose turn it is, and then starts at most
// one move per line count for PlayerOne. The move goes through the AIManager if there is one, else
// through a coroutine that waits and checks the board again.
void SimulatedPlayerOne::update() {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr) {
        return;
    }
    // Must run before lastSide_ is updated below, as lastSide_ still names the side that was on
    // turn when the line was drawn.
    if (gameplay->stats.lines != lastLines_) {
        lastLineWasOurs_ = lastSide_ == PlayersSide::PlayerOne;
        lastLines_ = gameplay->stats.lines;
    }
    PlayersSide side = gameplay->GetCurrentPlayerSide();
    if (side != lastSide_) {
        if (lastSide_ == PlayersSide::PlayerOne && ai_ != nullptr) {
            ai_->ClearPreviousSelectedBox();  // as the match controller does for PlayerTwo's opponent
        }
        lastSide_ = side;
    }
    if (gameplay->gameState != GameState::BoardPlay || side != PlayersSide::PlayerOne ||
        handledAtLines_ == gameplay->stats.lines) {
        return;
    }
    // Set before the move starts, because the line count stays the same while the move waits and
    // later updates would start it again.
    handledAtLines_ = gameplay->stats.lines;
    bool isPrize = gameplay->stats.lines > 0 && lastLineWasOurs_;
    if (ai_ != nullptr) {
        ai_->DoAIActionWithDelay(isPrize);
    } else {
        startRoutine(PlayRandomLine(gameplay->stats.lines));
    }
}

eng::Routine SimulatedPlayerOne::PlayRandomLine(int turnLines) {
    co_await eng::WaitSeconds{eng::Random::Range(1.0f, 3.0f)};
    GameplayManager* gameplay = GameplayManager::instance;
    BoardManager* board = BoardManager::instance;
    // The turn may have timed out meanwhile; then this move is no longer wanted.
    if (gameplay == nullptr || board == nullptr || gameplay->stats.lines != turnLines ||
        gameplay->gameState != GameState::BoardPlay || board->IsCompletelyFilled()) {
        co_return;
    }
    XY box = board->SelectRandomFreeBox();
    board->LineClicked(box, board->SelectRandomFreeSideOf(box), PlayersSide::PlayerOne, false);
}
