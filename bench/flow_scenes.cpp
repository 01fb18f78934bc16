// The game's start-up and its way into a match, drawn by the SDL2 software renderer offscreen at
// 1280 x 720 (the hardware renderer of a real window is faster):
//  - LaunchToFirstLogoFrame: from nothing to the first drawn frame of the logo scene: the database
//    opened (copied on a first run), the engine and its renderer, every scene registered, the music
//    element, and the two frames that build and draw the logo;
//  - MenuToFirstMatchFrame: the loading work of the change from the main menu to the match, from the
//    change to the first drawn frame of the match, without the loading screen's fixed delays (the
//    bar's speed limit, LoadCompleteDelay and ExitFadeDuration are set to nothing);
//  - MenuToSearchFirstFrame: the same for the play button's own change, to the opponent search.
// The counter firstFrameMs is the new scene's first frame alone (the pause after the loading screen).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "data/GameDatabase.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "scenes/GameScenes.h"
#include "scenes/SoundSetup.h"
#include "shell/LoadingSceneManager.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string FreshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("dc-bench-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void Launch(benchmark::State& state, bool firstRun) {
    eng::Log::setEchoToStderr(false);
    const std::string folder = FreshFolder("launch");
    eng::Paths::setDataFolder(folder);
    const std::string shipped = dc::test::TestDatabase::shippedPath();
    if (!firstRun) {
        GameDatabase::open(shipped, folder);  // the working copy a later run finds
    }
    for (auto _ : state) {
        if (firstRun) {
            state.PauseTiming();
            std::filesystem::remove(folder + "/dots-and-castles.db");
            state.ResumeTiming();
        }
        auto database = GameDatabase::open(shipped, folder);
        auto engine = std::make_unique<eng::Engine>(
            std::make_unique<eng::SdlRenderer>(eng::SdlRendererOptions{.offscreen = true}),
            std::make_unique<eng::SilentAudioBackend>());
        GameScenes::RegisterAll(engine->scenes());
        SoundSetup::createMusicElement(engine->scenes().persistentRoot());
        engine->scenes().loadScene(GameScenes::First());
        engine->frame(kFrame);  // builds the logo scene at its end
        engine->frame(kFrame);  // its first drawn frame
        if (engine->scenes().activeSceneName() != GameScenes::First()) {
            state.SkipWithError("the logo scene did not open");
        }
        state.PauseTiming();
        engine.reset();
        database.reset();
        state.ResumeTiming();
    }
}

void LaunchToFirstLogoFrame(benchmark::State& state) {
    Launch(state, state.range(0) == 1);
}
BENCHMARK(LaunchToFirstLogoFrame)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("firstRun")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The game's scenes on the harness with a drawing renderer, opened in the main menu.
struct Flow {
    dc::test::HeadlessHarness harness{3};
    std::unique_ptr<dc::test::TestDatabase> database;

    Flow() {
        eng::Log::setEchoToStderr(false);
        harness.engine().setRenderer(
            std::make_unique<eng::SdlRenderer>(eng::SdlRendererOptions{.offscreen = true}));
        database = std::make_unique<dc::test::TestDatabase>();
        database->exec("UPDATE UserProfile SET nickname = 'Bench', totalPlayedCount = 4");
        GameScenes::RegisterAll(harness.engine().scenes());
        SoundSetup::createMusicElement(harness.engine().scenes().persistentRoot());
    }
    double firstFrameMs = 0;  // summed over the changes
    std::string active() { return harness.engine().scenes().activeSceneName(); }
    void openMenu() {
        harness.engine().scenes().loadScene("mainMenu");
        harness.advanceFrames(5);
    }
    // Changes to `scene` through the loading screen without its fixed delays; false if it never came.
    bool change(const std::string& scene) {
        LoadingSceneManager::LoadScene(scene);
        for (int frame = 0; frame < 600 && active() != scene; ++frame) {
            harness.advanceFrames(1);
            if (eng::Node* node = harness.root().find("LoadingSceneManager")) {
                auto* loading = node->getComponent<LoadingSceneManager>();
                loading->ProgressBarSpeed = 1e6f;
                loading->LoadCompleteDelay = 0;
                loading->ExitFadeDuration = 0;
            }
        }
        const auto start = std::chrono::steady_clock::now();
        harness.advanceFrames(1);  // the new scene's first drawn frame
        firstFrameMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return active() == scene;
    }
};

// cold: the pictures are rasterised anew (as on the first change of a run), else taken from the cache.
void MenuTo(benchmark::State& state, const std::string& scene) {
    const bool cold = state.range(0) == 1;
    Flow flow;
    for (auto _ : state) {
        state.PauseTiming();
        flow.openMenu();
        if (cold) {
            flow.harness.engine().renderer().resources().clear();
        }
        state.ResumeTiming();
        if (!flow.change(scene)) {
            state.SkipWithError("the scene never came");
            break;
        }
    }
    // The new scene's first frame alone: what the player sees as a pause after the loading screen.
    state.counters["firstFrameMs"] = flow.firstFrameMs / static_cast<double>(state.iterations());
}

void MenuToFirstMatchFrame(benchmark::State& state) {
    MenuTo(state, "mainGame");
}
BENCHMARK(MenuToFirstMatchFrame)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("cold")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void MenuToSearchFirstFrame(benchmark::State& state) {
    MenuTo(state, "onlineSearch");
}
BENCHMARK(MenuToSearchFirstFrame)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("cold")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
