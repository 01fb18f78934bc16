// One headless battle from a list of closed boxes.
#include "scenes/BattleRehearsal.h"

#include "battle/BattleManager.h"
#include "battle/CastleObject.h"
#include "battle/CharacterScript.h"
#include "platform/core/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "scenes/Battlefield.h"

namespace {
// Play builds a battlefield under the active scene's root, points the battle manager's links at
// the given settings and steps the engine in fixed frames of 1/60 s. It lands one soldier per box,
// waits as a match would, starts the battle and loops until the battleFinished link fires or the
// limit runs out. That link and the loop share a flag and the report, both locals of Play. Results
// are read before the field is destroyed. RandomBoard makes a matching input, row by row.
constexpr double kFrame = 1.0 / 60.0;
}

BattleReport BattleRehearsal::Play(const std::vector<ClosedBox>& boxes,
                                   const BattleRehearsalSettings& settings) {
    eng::Engine& engine = eng::Engine::current();
    eng::Node& root = engine.scenes().activeScene()->root();
    BattlefieldLayout layout;
    layout.boardWidth = settings.boardWidth;
    layout.boardHeight = settings.boardHeight;
    Battlefield& field = Battlefield::Build(root, layout);
    BattleManager& battle = *field.battle;
    BattleReport report;
    // The links below capture this flag, the report and the settings by reference, so they may
    // only be called while Play is still running.
    bool ended = false;
    battle.links.getArmyType = [&](PlayersSide side) { return settings.armies[size_t(ToIndex(side))]; };
    if (settings.castle) {
        battle.links.getCastle = settings.castle;
    }
    if (settings.character) {
        battle.links.getCharacter = settings.character;
    }
    battle.links.boardHeight = [&] { return settings.boardHeight; };
    battle.links.battleFinished = [&](PlayersSide winner, bool) {
        ended = true;
        report.winner = winner;
    };
    engine.frame(kFrame);  // set-up of the controller and the castles

    // The board phase: a soldier per closed box, a little apart in time as boxes close.
    for (const ClosedBox& box : boxes) {
        battle.InstantiateCharacter(box.owner, box.ownershipValue, field.BoxSpawnPoint(box.xy), box.xy);
        ++report.boxes[size_t(ToIndex(box.owner))];
        engine.frame(kFrame);
    }
    // As the match controller does after the last line: prepare after 1 s, start after 4.6 s.
    for (double t = 0; t < 1.0 - 1e-9; t += kFrame) {
        engine.frame(kFrame);
    }
    battle.GetReadyForBattle(2);
    for (double t = 0; t < 3.6 - 1e-9; t += kFrame) {
        engine.frame(kFrame);
    }
    battle.StartBattle();
    const double start = engine.clock().time();
    // The limit counts from StartBattle, not from the landing. A frame that ends the battle still
    // runs to its end and still calls onFrame.
    while (!ended && engine.clock().time() - start < settings.limitSeconds) {
        engine.frame(kFrame);
        if (settings.onFrame) {
            settings.onFrame();
        }
    }
    report.decided = ended;
    report.length = engine.clock().time() - start;
    for (CharacterScript* s : battle.instantiatedCharacters) {
        if (s->characterLifeState == CharacterLifeState::Alive) {
            ++report.soldiersLeft[size_t(ToIndex(s->ownerPlayerSide))];
        }
    }
    for (int i = 0; i < 2; ++i) {
        report.castleHealth[size_t(i)] = field.castles[size_t(i)]->currentHealth;
        report.castleTotal[size_t(i)] = field.castles[size_t(i)]->totalHealth;
    }
    // The soldiers' container lives beside the battlefield, at the scene's root.
    battle.charactersParent->destroy();
    field.node().destroy();
    engine.frame(kFrame);
    return report;
}

std::vector<ClosedBox> BattleRehearsal::RandomBoard(int width, int height) {
    std::vector<ClosedBox> boxes;
    // Drawn once per board, so one side can lead clearly: a share of 0.7 gives player one about 17
    // of 24 boxes.
    const float shareOne = eng::Random::Range(0.2f, 0.8f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            PlayersSide owner =
                eng::Random::Value() < shareOne ? PlayersSide::PlayerOne : PlayersSide::PlayerTwo;
            boxes.push_back({owner, eng::Random::Range(1, 5), {x, y}});
        }
    }
    return boxes;
}
