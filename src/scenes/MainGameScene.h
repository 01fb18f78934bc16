// The match scene "mainGame": the battlefield of the player's arena with both castles and the board
// between them, the armies' soldiers, the HUD, the match dialogs, the match sounds and music, and the
// wiring of the match controller to all of them.
#pragma once

#include "platform/scene/Scene.h"
#include "platform/scene/SceneBuild.h"

namespace MainGameScene {

inline constexpr const char* kName = "mainGame";

// Scene settings shared with tests and tools.
struct Layout {
    int boardWidth = 6;
    int boardHeight = 4;
    float boxSize = 2;  // world units
};

void build(eng::Scene& scene);
// The same in steps (managers and cameras, the board, the battlefield, the HUD, the dialogs), so the
// loading screen's bar follows the building.
eng::SceneBuild buildInSteps(eng::Scene& scene);

}  // namespace MainGameScene
