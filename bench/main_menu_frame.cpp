// One frame of the main menu with all three pages built (main, castle, army) and the top bar bound, at
// 1280 x 720 with the SDL2 software renderer offscreen; and the same frame's update alone.
#include <benchmark/benchmark.h>

#include "../tests/scenes/MainMenuFixture.h"

namespace {

// Past the bindings' first counts (1.5 s), so that what is measured is the menu at rest with its play
// button breathing.
constexpr double kSettle = 2;

}  // namespace

static void MainMenuFrame(benchmark::State& state) {
    dc::test::MainMenuFixture f("", 7, true);
    f.harness().advance(kSettle);
    for (auto _ : state) {
        f.DrawFrame();
    }
}
BENCHMARK(MainMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

static void MainMenuFrameUpdateOnly(benchmark::State& state) {
    dc::test::MainMenuFixture f("", 7, true);
    f.harness().advance(kSettle);
    for (auto _ : state) {
        f.harness().advanceFrames(1);
    }
}
BENCHMARK(MainMenuFrameUpdateOnly)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// The army page shown: its cards are drawn instead of the main page.
static void MainMenuFrameOnTheArmyPage(benchmark::State& state) {
    dc::test::MainMenuFixture f("", 7, true);
    f.tabs().goToArmyTab();
    f.harness().advance(kSettle);
    for (auto _ : state) {
        f.DrawFrame();
    }
}
BENCHMARK(MainMenuFrameOnTheArmyPage)->Unit(benchmark::kMillisecond)->Iterations(300);
