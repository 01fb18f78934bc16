// A headless match scene for tests and the simulator.
#include "support/MatchScene.h"

#include "platform/core/Log.h"
#include "platform/net/Reachability.h"
#include "platform/scene/Node.h"

namespace dc::test {

MatchScene::MatchScene() : MatchScene(Options{}) {}

MatchScene::MatchScene(Options options) : harness_(options.seed) {
    eng::Node& root = harness_.root();
    gameplay_ = &root.createChild("GameplayManager").addComponent<GameplayManager>();
    // A count of 0 makes the profile look new, which is what the tutorial option asks for.
    gameplay_->finishedMatches = options.tutorial ? 0 : 1;
    parts_ = std::make_unique<ThinMatchParts>(*gameplay_);
    parts_->AttachScene(*gameplay_);
    parts_->AttachOpponents(*gameplay_);
    // The match's connection watch asks the device.
    eng::Reachability::setOverride([this] { return parts_->connectionAvailable; });
    ai_ = &root.createChild("AIManager").addComponent<AIManager>();
    eng::Node& boardNode = root.createChild("BoardManager");
    board_ = &boardNode.addComponent<BoardManager>();
    board_->boardWidth = options.width;
    board_->boardHeight = options.height;
    harness_.advanceFrames(1);  // start(): the controller takes its profile, the board is built
}

MatchScene::~MatchScene() {
    // The override reads parts_ through this object, so it is cleared before the members are
    // destroyed.
    eng::Reachability::setOverride({});
}

void MatchScene::StartMatch(PlayersSide starter) {
    gameplay_->InitializePlayers();
    gameplay_->currentPlayerSide = starter;
    gameplay_->GameplaySceneLoaded();
    // The thin HUD needs only a frame to end the opening, so the wait is capped at one virtual
    // second, about 60 frames.
    harness_.advanceUntil([this] { return gameplay_->gameState == GameState::BoardPlay; }, 1.0);
}

void MatchScene::Play(int x, int y, LineSide side, PlayersSide player) {
    board_->LineClicked(XY(x, y), side, player, false);
}

void MatchScene::Prefill(int x, int y, LineSide side, PlayersSide owner) {
    // UpdateBoardBox hands back the changed matrix, so the result has to be stored for the next
    // call to build on.
    board_->boardMatrix =
        board_->UpdateBoardBox(board_->boardMatrix, XY(x, y), side, false, owner).resultBoardBox;
}

LogCapture::LogCapture() {
    sink_ = eng::Log::addSink([this](eng::LogLevel, const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    eng::Log::removeSink(sink_);
}

bool LogCapture::Contains(const std::string& text) const {
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace dc::test
