// A headless match scene for tests and the simulator: the real GameplayManager, AIManager and
// BoardManager on the engine, with the thin stand-ins for the parts around a match lent to the
// controller for as long as the scene lives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/AIManager.h"
#include "board/BoardManager.h"
#include "match/GameplayManager.h"
#include "support/HeadlessHarness.h"
#include "support/ThinMatchParts.h"

namespace dc::test {

class MatchScene {
public:
    struct Options {
        int width = 3;
        int height = 3;
        uint64_t seed = 1;
        bool tutorial = false;  // false: the profile has finished a match before
    };

    MatchScene();
    explicit MatchScene(Options options);
    ~MatchScene();
    MatchScene(const MatchScene&) = delete;
    MatchScene& operator=(const MatchScene&) = delete;

    HeadlessHarness& harness() { return harness_; }
    GameplayManager& gameplay() { return *gameplay_; }
    AIManager& ai() { return *ai_; }
    BoardManager& board() { return *board_; }
    // The stand-ins the controller calls; a test may replace any of their slots.
    ThinMatchParts& parts() { return *parts_; }

    // Builds the players and opens the match with `starter` to move; returns once BoardPlay is reached.
    void StartMatch(PlayersSide starter);
    // Plays a line for a side through the board's single entry.
    void Play(int x, int y, LineSide side, PlayersSide player);
    // Fills sides without any turn rule (a prepared position): both boxes of a shared line are updated.
    void Prefill(int x, int y, LineSide side, PlayersSide owner = PlayersSide::PlayerOne);
    double Now() { return harness_.engine().clock().time(); }

private:
    HeadlessHarness harness_;
    GameplayManager* gameplay_ = nullptr;
    AIManager* ai_ = nullptr;
    BoardManager* board_ = nullptr;
    std::unique_ptr<ThinMatchParts> parts_;
};

// Collects the lines written to the debug log while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(const std::string& text) const;

private:
    int sink_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace dc::test
