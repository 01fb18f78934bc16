// The guided first match's objects in the match scene: the script of its first 18 lines, Tolmek with
// his speech bubble and texts, the dimming overlays, the tutorial castles with their squads, the camera
// and background animators, the next button and the full-screen tap area, wired to a TutorialManager.
#pragma once

#include <vector>

#include "match/TutorialManager.h"

namespace eng {
class Camera;
class Node;
}  // namespace eng
class Battlefield;
class BoardManager;

namespace TutorialObjects {

// The first 18 lines of the 3 x 3 tutorial board in the order they are played. The player draws the
// fourth side of (1, 1) with line 4, of (0, 1) with line 14 and of (0, 0) with line 17; the opponent
// closes (2, 2) with line 10.
std::vector<StaticBoardFilling> Script();

// Camera offsets (world units) while the tutorial looks at the player's castle and at the enemy's.
inline constexpr float kLookAtCastle = 4;

struct SceneParts {
    eng::Node& root;          // the match scene's root
    eng::Node& cameraParent;  // the parent of the camera rig; the tutorial moves it
    const eng::Camera& camera;
    Battlefield& battlefield;
    const BoardManager& board;
    std::vector<eng::Node*> hiddenInTutorial;  // match objects that the tutorial has no use for
};

TutorialManager& Build(const SceneParts& parts);

}  // namespace TutorialObjects
