// The battlefield of the match scene: the physics world, both castles with their triggers, the end of
// the field at both sides, the soldier templates of every army with their settings, and the battle
// controller holding them. Shared by the match scene, the simulator, the tests and the benchmarks.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "data/ArmyType.h"
#include "match/MatchTypes.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

class BattleManager;
class CastleObject;

// The soldier settings of one army (speeds in units per second, durations in seconds).
struct ArmySoldierSettings {
    ArmyType army;
    float runVelocity;
    float fastRunVelocity;
    float normalAttackAnimationDuration;
    float deathAnimationDuration;
    float fastRunDelay;
};

struct BattlefieldLayout {
    int boardWidth = 6;
    int boardHeight = 4;
    float boxSize = 2;          // world units per box, on X and Z
    float castleGap = 4;        // from the board's edge to a castle's front
    float endBeyondCastle = 3;  // from a castle to the end of the field behind it
    // A plain look of the soldiers and castles (skeletons and particle bursts) for headless measurements;
    // the match scene dresses them with the game's own art instead.
    bool presentation = false;
    // A free-play board keeps today's box whatever its size: the castles' health goes with the box count
    // and their pictures with the rows, the soldiers keep their size. The main game leaves them: its
    // castles have their rows' health and its soldiers follow its board's rows (4 / rows).
    float castleHealthScale = 1;
    float castlePictureScale = 1;       // for the scene that dresses the castles
    std::optional<float> soldierScale;  // none: 4 / the board's rows
};

// Owns the templates (kept outside the scene) for as long as the battlefield lives.
class Battlefield : public eng::Component {
public:
    static constexpr int kCharactersLayer = 8;
    static const std::array<ArmySoldierSettings, 5>& ArmySettings();

    // Builds everything under `parent` (a node of a scene) and returns the battle controller; its links
    // still need the data and the match wired (BattleManager fills what it can reach).
    static Battlefield& Build(eng::Node& parent, const BattlefieldLayout& layout = {});
    // The match scene's field for a board of this size: today's box, and the castles where they stand
    // beside the main game's 6 x 4 board, so that both fit the screen whatever the size (a wider board
    // comes closer to them).
    static BattlefieldLayout MatchLayout(int boardWidth, int boardHeight);
    // The same for a free-play board, with the scales above: health times the square root of boxes / 24
    // (the main game's board), soldiers at their own size; a 6 x 4 board is the main game's.
    static BattlefieldLayout FreePlayLayout(int boardWidth, int boardHeight);

    BattlefieldLayout layout;
    BattleManager* battle = nullptr;
    std::array<CastleObject*, 2> castles{};

    // The ground point of a board box, where its soldier lands.
    eng::Vec3 BoxSpawnPoint(XY xy) const;
    float CastleX(PlayersSide side) const;

private:
    std::unique_ptr<eng::Node> MakeSoldierTemplate(const ArmySoldierSettings& settings, int rank);
    std::vector<std::unique_ptr<eng::Node>> templates_;
    eng::Node* attackParticle_ = nullptr;
    eng::Node* deathParticle_ = nullptr;
    eng::Node* attackToCastleParticle_ = nullptr;
};
