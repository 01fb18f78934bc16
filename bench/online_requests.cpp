// How long the game's frames take while account server requests are in flight against the reference
// server on loopback: starting a request and polling it must never hold a frame for more than 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "AccountServer.h"
#include "SqliteStorage.h"
#include "TlsServer.h"
#include "online/RegistrationManager.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;

class Caller : public eng::Component {};

double msSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// CPU time of this thread: the work a frame did, without the time the machine gave to other programs.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Figures {
    std::vector<double> frames;
    std::vector<double> frameCpu;
    std::vector<double> starts;
    std::vector<double> startCpu;
    void report(benchmark::State& state) {
        auto p99 = [](std::vector<double> v) {
            if (v.empty())
                return 0.0;
            std::sort(v.begin(), v.end());
            return v[static_cast<size_t>(0.99 * static_cast<double>(v.size() - 1))];
        };
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["frame_p99_ms"] = p99(frames);
        state.counters["frame_max_ms"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
        state.counters["frame_cpu_max_ms"] =
            frameCpu.empty() ? 0 : *std::max_element(frameCpu.begin(), frameCpu.end());
        state.counters["start_p99_ms"] = p99(starts);
        state.counters["start_cpu_max_ms"] =
            startCpu.empty() ? 0 : *std::max_element(startCpu.begin(), startCpu.end());
        state.counters["start_max_ms"] = starts.empty() ? 0 : *std::max_element(starts.begin(), starts.end());
    }
};

// Four requests at once (two score posts, the profile, the leaderboard), frames run until all have
// answered. The frame and the call that starts the requests are timed; the wait for the loopback
// server between frames is not (the game would be drawing then).
void BM_FramesWithRequestsInFlight(benchmark::State& state) {
    eng::Log::setEchoToStderr(false);
    dc::test::HeadlessHarness harness;
    dc::test::TestDatabase database;
    auto dir = std::filesystem::temp_directory_path() / "dc-bench-online";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    dcserver::SqliteStorage storage((dir / "accounts.db").string());
    dcserver::SystemClock serverClock;
    // One player posting a score every round, far faster than matches end: the pace is lifted.
    dcserver::ServerLimits limits;
    limits.scorePace = {};
    dcserver::AccountServer server(storage, serverClock, limits);
    int port = server.bind("127.0.0.1", 0);
    server.start();

    RegistrationManager& manager = RegistrationManager::Get();
    manager.baseUrl = "http://127.0.0.1:" + std::to_string(port) + "/Palendra/api/v2/";
    auto& caller = harness.root().createChild("Caller").addComponent<Caller>();
    manager.GrabMobileNumber();  // the account exists before timing starts

    Figures figures;
    int answered = 0;
    int failed = 0;
    auto count = [&](const std::string&) { ++answered; };
    auto fail = [&](const std::string&) {
        ++answered;
        ++failed;
    };
    for (auto _ : state) {
        answered = 0;
        auto begin = Clock::now();
        double cpuBegin = threadCpuMs();
        caller.startRoutine(
            manager.CallUpdateUserProfile({{"fields", "dbox_score"}, {"values", "7"}}, count, fail, true));
        caller.startRoutine(
            manager.CallUpdateUserProfile({{"fields", "dbox_score"}, {"values", "3"}}, count, fail, false));
        caller.startRoutine(manager.CallGetUserProfile({}, count, fail));
        caller.startRoutine(manager.CallGetUserProfilesForXPLeaderBoard({}, count, fail));
        figures.startCpu.push_back(threadCpuMs() - cpuBegin);
        figures.starts.push_back(msSince(begin));  // all four starts together
        while (answered < 4) {
            eng::HttpClient::shared().waitForActivity(50);
            auto frameBegin = Clock::now();
            double cpuBegin = threadCpuMs();
            harness.advanceFrames(1);
            figures.frameCpu.push_back(threadCpuMs() - cpuBegin);
            figures.frames.push_back(msSince(frameBegin));
        }
    }
    figures.report(state);
    state.counters["failed"] = failed;
    server.stop();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FramesWithRequestsInFlight)->Iterations(300)->Unit(benchmark::kMillisecond);

// One request after another over https on loopback. Untrusted: the server's certificate fails the
// check against the system's store, so every request makes a new connection (handshake, verification).
// Trusted: the certificate file names the server's; each request on a new connection (resuming the
// TLS session), or all on one kept-alive connection.
void BM_FramesWithHttps(benchmark::State& state) {
    bool trusted = state.range(0) != 0;
    bool keepAlive = state.range(0) == 2;
    eng::Log::setEchoToStderr(false);
    dc::test::HeadlessHarness harness;
    dc::test::TestDatabase database;
    dc::test::UntrustedTlsServer server(harness.dataFolder(), keepAlive);
    if (trusted)
        eng::HttpClient::shared().setCaFile(server.certificateFile());
    RegistrationManager& manager = RegistrationManager::Get();
    manager.baseUrl = server.baseUrl();
    auto& caller = harness.root().createChild("Caller").addComponent<Caller>();
    manager.GrabMobileNumber();

    Figures figures;
    int answered = 0;
    int succeeded = 0;
    auto success = [&](const std::string&) { ++answered, ++succeeded; };
    auto failure = [&](const std::string&) { ++answered; };
    for (auto _ : state) {
        answered = 0;
        auto begin = Clock::now();
        double cpuBegin = threadCpuMs();
        caller.startRoutine(manager.CallGetUserProfile({}, success, failure));
        figures.startCpu.push_back(threadCpuMs() - cpuBegin);
        figures.starts.push_back(msSince(begin));
        while (answered < 1) {
            eng::HttpClient::shared().waitForActivity(50);
            auto frameBegin = Clock::now();
            double cpuBegin = threadCpuMs();
            harness.advanceFrames(1);
            figures.frameCpu.push_back(threadCpuMs() - cpuBegin);
            figures.frames.push_back(msSince(frameBegin));
        }
    }
    figures.report(state);
    state.counters["succeeded"] = succeeded;
    eng::HttpClient::shared().setCaFile("");
}
// 0: untrusted certificate, 1: trusted, a new connection per request, 2: trusted and kept alive.
BENCHMARK(BM_FramesWithHttps)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// A frame with no request, for comparison.
void BM_FrameWithoutRequests(benchmark::State& state) {
    dc::test::HeadlessHarness harness;
    for (auto _ : state)
        harness.advanceFrames(1);
}
BENCHMARK(BM_FrameWithoutRequests)->Unit(benchmark::kMicrosecond);

}  // namespace
