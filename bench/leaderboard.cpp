// The weekly leaderboard in the main menu, software renderer offscreen at 1280 x 720: building its thirty
// rows from an answer, a menu frame with the board shown, and the longest frame while thirty avatars
// download from a loopback server and are decoded.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "LoopbackServers.h"
#include "online/LeaderBoardManager.h"
#include "online/LeaderBoardView.h"
#include "online/RegistrationManager.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/render/SdlRenderer.h"
#include "scenes/MainGameScene.h"
#include "scenes/MainMenuScene.h"
#include "support/HeadlessHarness.h"
#include "support/PngBytes.h"
#include "support/TestDatabase.h"

namespace {

std::string AvatarPng() {
    return dc::test::PngBytes(96, 96, 70, 110, 220);
}

// Thirty rows; with an avatar server, each row's picture has an address of its own (never cached).
std::string Rows(const std::string& avatarBase = "", int batch = 0) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 30; ++i) {
        rows.push_back(
            {{"userName",
              i % 3 ? "Champion" + std::to_string(i) : "\u0631\u0633\u062A\u0645 " + std::to_string(i)},
             {"total_score", 5000 - i * 37},
             {"avatarURL", avatarBase.empty()
                               ? ""
                               : avatarBase + std::to_string(batch) + "-" + std::to_string(i) + ".png"},
             {"flagPattern", "Flag_" + std::string(i % 26 < 9 ? "0" : "") + std::to_string(i % 26 + 1)},
             {"flagColor", "#BF4242FF"}});
    }
    return rows.dump();
}

struct Menu {
    dc::test::HeadlessHarness harness;
    std::unique_ptr<dc::test::TestDatabase> database;
    dc::test::ScriptedServer board;

    Menu() {
        eng::Log::setEchoToStderr(false);
        eng::Reachability::setOverride([] { return true; });
        harness.engine().setRenderer(
            std::make_unique<eng::SdlRenderer>(eng::SdlRendererOptions{.offscreen = true}));
        database = std::make_unique<dc::test::TestDatabase>();
        board.answer(200, Rows());
        RegistrationManager::UseServer("http://127.0.0.1:" + std::to_string(board.port()));
        harness.engine().scenes().registerScene(MainGameScene::kName, MainGameScene::build);
        harness.loadScene(MainMenuScene::kName, MainMenuScene::build);
        harness.advanceUntil(
            [] {
                eng::HttpClient::shared().waitForActivity(20);
                return !LeaderBoardManager::Get().reloading;
            },
            5);
        harness.advance(1);  // the menu's opening tweens end
    }
    ~Menu() { eng::Reachability::setOverride({}); }
    LeaderBoardManager& manager() { return LeaderBoardManager::Get(); }
};

void BM_LeaderboardBuildThirtyRows(benchmark::State& state) {
    Menu menu;
    const std::string rows = Rows();
    for (auto _ : state) {
        menu.manager().SuccessGettingLeaderBoard(rows);
        state.PauseTiming();
        menu.harness.advanceFrames(1);  // the last draw's rows go at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LeaderboardBuildThirtyRows)->Unit(benchmark::kMillisecond);

void BM_MainMenuFrameWithLeaderboard(benchmark::State& state) {
    Menu menu;
    for (auto _ : state)
        menu.harness.advanceFrames(1);
}
BENCHMARK(BM_MainMenuFrameWithLeaderboard)->Unit(benchmark::kMillisecond);

// The game thread's own processor time: the loopback server's threads and other programs on a busy
// machine do not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Each iteration draws thirty rows whose avatars must be fetched and decoded; its time is the longest
// single frame (the game thread's processor time) until the last one arrived.
void BM_LongestMenuFrameWhileAvatarsDownload(benchmark::State& state) {
    Menu menu;
    dc::test::ScriptedServer pictures;
    pictures.answer(200, AvatarPng(), "image/png");
    const std::string base = "http://127.0.0.1:" + std::to_string(pictures.port()) + "/avatar/";
    int batch = 0;
    double frames = 0;
    for (auto _ : state) {
        menu.manager().SuccessGettingLeaderBoard(Rows(base, batch++));
        double longest = 0;
        for (int f = 0; f < 600 && (f < 2 || eng::HttpClient::shared().activeCount() > 0); ++f) {
            eng::HttpClient::shared().waitForActivity(2);
            const double start = ThreadSeconds();
            menu.harness.advanceFrames(1);
            longest = std::max(longest, ThreadSeconds() - start);
            ++frames;
        }
        state.SetIterationTime(longest);
    }
    state.counters["frames per batch"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LongestMenuFrameWhileAvatarsDownload)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Memory of the menu with the board shown, before and after thirty different 1024 x 1024 avatars have
// arrived and been drawn: the resident set and the heap in use (MB). Before the avatars were kept at the
// size they are drawn at, each held 4 MB.
double ResidentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double HeapMB() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void BM_MemoryOfThirtyLargeAvatars(benchmark::State& state) {
    Menu menu;
    dc::test::ScriptedServer pictures;
    pictures.answer(200, dc::test::PngBytes(1024, 1024, 70, 110, 220), "image/png");
    const std::string base = "http://127.0.0.1:" + std::to_string(pictures.port()) + "/avatar/";
    menu.harness.advanceFrames(30);
    const double residentBefore = ResidentMB(), heapBefore = HeapMB();
    for (auto _ : state) {
        menu.manager().SuccessGettingLeaderBoard(Rows(base, 0));
        for (int f = 0; f < 600 && (f < 2 || eng::HttpClient::shared().activeCount() > 0); ++f) {
            eng::HttpClient::shared().waitForActivity(2);
            menu.harness.advanceFrames(1);
        }
        menu.harness.advanceFrames(30);
    }
    state.counters["resident_MB_without"] = residentBefore;
    state.counters["resident_MB_with"] = ResidentMB();
    state.counters["resident_growth_MB"] = ResidentMB() - residentBefore;
    state.counters["heap_growth_MB"] = HeapMB() - heapBefore;
}
BENCHMARK(BM_MemoryOfThirtyLargeAvatars)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
