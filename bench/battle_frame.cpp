// Frame cost of a running battle with 24, 64 and 144 soldiers, on boards of 6 x 4, 8 x 8 and 12 x 12: the
// first 10 s of the battle, frame by frame. presentation:0 is the battle's rules alone (physics step, the
// soldiers' ticks, routines and tweens); presentation:1 adds the skeletons' posing and the particles.
// finger:1 holds a pointer down on the field throughout, so the touch router picks on every frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "battle/BattleManager.h"
#include "scenes/Battlefield.h"
#include "support/HeadlessHarness.h"

// range(1): 1 with the soldiers' skeletons and particle effects, 0 with the rules only.
static void BM_BattleFrame(benchmark::State& state) {
    const int soldiers = int(state.range(0));
    const int side = soldiers == 24 ? 0 : int(std::lround(std::sqrt(double(soldiers))));
    const int width = side ? side : 6, height = side ? side : 4;
    dc::test::HeadlessHarness h(3);
    BattlefieldLayout layout;
    layout.boardWidth = width;
    layout.boardHeight = height;
    layout.presentation = state.range(1) != 0;
    Battlefield& field = Battlefield::Build(h.root(), layout);
    BattleManager& battle = *field.battle;
    battle.links.getArmyType = [](PlayersSide) { return ArmyType::Vikings; };
    battle.links.getCastle = [](PlayersSide) {
        Castle c;
        c.health = 100000;  // no castle falls while the frames are measured
        return c;
    };
    battle.links.getCharacter = [](ArmyType, int rank) {
        Character c;
        c.rank = rank;
        c.health = 10 + 6 * rank;
        c.attack = 3 * rank;
        return c;
    };
    battle.links.boardHeight = [height] { return height; };
    h.advanceFrames(1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            PlayersSide owner =
                (x + y) % 3 == 0 || x < width / 2 ? PlayersSide::PlayerOne : PlayersSide::PlayerTwo;
            battle.InstantiateCharacter(owner, 1 + (x * 7 + y) % 4, field.BoxSpawnPoint({x, y}), {x, y});
        }
    }
    h.advance(3.0);
    battle.GetReadyForBattle(2);
    battle.StartBattle();
    if (state.range(2) != 0) {
        h.engine().input().pointerDown(0, {640, 360});
        h.advanceFrames(1);
    }
    for (auto _ : state) {
        h.advanceFrames(1);
    }
    state.counters["left"] = double(battle.instantiatedCharacters.size());
}
BENCHMARK(BM_BattleFrame)
    ->ArgNames({"soldiers", "presentation", "finger"})
    ->ArgsProduct({{24, 64, 144}, {0, 1}, {0}})
    ->Args({144, 0, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);
