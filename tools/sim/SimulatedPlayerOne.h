// Plays PlayerOne's turns in the simulator: either a second computer opponent at its own hardness, or
// a random free line after a human-like think time of 1 to 3 s.
#pragma once

#include "board/AIManager.h"
#include "match/MatchTypes.h"
#include "platform/scene/Component.h"

class SimulatedPlayerOne : public eng::Component {
public:
    // `ai` is null for random lines; otherwise the AIManager seated for PlayerOne (not owned).
    explicit SimulatedPlayerOne(AIManager* ai) : ai_(ai) {}

    void update() override;

private:
    eng::Routine PlayRandomLine(int turnLines);

    AIManager* ai_;
    int handledAtLines_ = -1;  // the line count at which PlayerOne's current move was started
    PlayersSide lastSide_ = PlayersSide::PlayerOne;
    bool lastLineWasOurs_ = false;
    int lastLines_ = 0;
};
