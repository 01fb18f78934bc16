// The whole frame (update and draw) of the match scene during the battle, at 1280 x 720 with the SDL2
// software renderer offscreen.
#include <benchmark/benchmark.h>

#include "../tests/scenes/MainGameFixture.h"

static void MatchFrameInBattle(benchmark::State& state) {
    dc::test::MainGameFixture f(5, true);
    // Play the board through: the human takes the first free line on each turn.
    while (f.WaitForHumanTurnOrFullBoard(30)) {
        XY xy;
        LineSide side;
        if (!f.FirstFreeLine(xy, side))
            break;
        f.Tap(f.view().ScreenPointOf(xy, side));
    }
    f.harness().advanceUntil([&] { return f.gameplay().gameState == GameState::InBattle; }, 10);
    f.harness().advance(1.0);
    for (auto _ : state) {
        f.DrawFrame();
        if (f.director().finished()) {
            state.SkipWithError("the battle ended before the measurement did");
            break;
        }
    }
}
BENCHMARK(MatchFrameInBattle)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same frames without drawing: what the scene's update costs on its own.
static void MatchFrameInBattleUpdateOnly(benchmark::State& state) {
    dc::test::MainGameFixture f(5, true);
    while (f.WaitForHumanTurnOrFullBoard(30)) {
        XY xy;
        LineSide side;
        if (!f.FirstFreeLine(xy, side))
            break;
        f.Tap(f.view().ScreenPointOf(xy, side));
    }
    f.harness().advanceUntil([&] { return f.gameplay().gameState == GameState::InBattle; }, 10);
    f.harness().advance(1.0);
    for (auto _ : state) {
        f.harness().advanceFrames(1);
    }
    state.counters["drawItems"] = 0;
}
BENCHMARK(MatchFrameInBattleUpdateOnly)->Unit(benchmark::kMillisecond)->Iterations(300);
