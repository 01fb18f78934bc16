// One decision of the Expert opponent on 5 x 5 and 9 x 7 at several stages of a game: the opening
// (every line free), above the exact endgame (the chain fight), at the line count where the exact
// endgame is first tried (a solve is at its most expensive there, and one that runs out of its node
// budget falls back to the chain fight) and below it. Each stage runs over 24 positions of seeded games,
// played either by the Expert's own chain play or by random lines that give nothing away while there
// are any (which leaves the most such lines, the solver's hardest case); "max_ms" is the slowest
// (wall clock), "max_cpu_ms" the slowest in this thread's processor time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "board/EndgameSolver.h"
#include "board/ExpertPlayer.h"
#include "platform/core/Random.h"

namespace {

constexpr int kPositions = 24;

// This thread's processor time: on a busy machine the wall clock also counts the time others ran.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A random line that gives nothing away, or -1 when every line does.
int RandomSafeLine(const LineBoard& board) {
    std::vector<int> safe;
    for (int line = 0; line < board.LineCount(); ++line) {
        if (!board.IsDrawn(line) && board.IsSafe(line)) {
            safe.push_back(line);
        }
    }
    return safe.empty() ? -1
                        : safe[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(safe.size())))];
}

// Positions with `freeLines` free lines from seeded games of chain play or of random safe lines.
std::vector<LineBoard> Positions(int width, int height, int freeLines, bool randomSafe) {
    std::vector<LineBoard> positions;
    ExpertPlayer chainPlay(ExpertPlayer::Limits{0, 0});
    for (int seed = 1; static_cast<int>(positions.size()) < kPositions; ++seed) {
        eng::Random::Seed(static_cast<uint64_t>(seed));
        LineBoard board(width, height);
        while (board.FreeLines() > freeLines) {
            int line = randomSafe ? RandomSafeLine(board) : -1;
            board.Draw(line >= 0 ? line : chainPlay.ChooseLine(board));
        }
        positions.push_back(board);
    }
    return positions;
}

// range(0): width, range(1): height, range(2): free lines above (+) or below (-) the line count where
// the exact endgame is first tried, or 1000 for the opening; range(3): 1 for random safe lines.
void BM_ExpertDecision(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const ExpertPlayer::Limits limits = ExpertPlayer::LimitsFor(width, height);
    const int offset = static_cast<int>(state.range(2));
    const int freeLines =
        offset >= 1000 ? width * (height + 1) + height * (width + 1) : limits.exactLines + offset;
    const std::vector<LineBoard> positions = Positions(width, height, freeLines, state.range(3) == 1);
    ExpertPlayer expert(limits);
    double slowest = 0;
    double slowestCpu = 0;
    size_t next = 0;
    int exact = 0;
    for (auto _ : state) {
        const LineBoard& board = positions[next++ % positions.size()];
        auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        benchmark::DoNotOptimize(expert.ChooseLine(board));
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, took.count());
        slowestCpu = std::max(slowestCpu, ThreadCpuMs() - cpuStart);
        exact += expert.LastWasExact() ? 1 : 0;
    }
    state.counters["max_ms"] = slowest;
    state.counters["max_cpu_ms"] = slowestCpu;
    state.counters["free_lines"] = freeLines;
    state.counters["exact_share"] = static_cast<double>(exact) / static_cast<double>(state.iterations());
}

// The slowest a decision can be: an exact solve that runs out of its node budget (on positions with more
// free lines than the Expert would ever try, so that it does), plus the chain play that follows it.
void BM_ExhaustedSolve(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const ExpertPlayer::Limits limits = ExpertPlayer::LimitsFor(width, height);
    const std::vector<LineBoard> positions = Positions(width, height, static_cast<int>(state.range(2)), true);
    ExpertPlayer expert(ExpertPlayer::Limits{EndgameSolver::kMaxLines, limits.nodeBudget});
    double slowestCpu = 0;
    size_t next = 0;
    int exact = 0;
    for (auto _ : state) {
        const LineBoard& board = positions[next++ % positions.size()];
        const double cpuStart = ThreadCpuMs();
        benchmark::DoNotOptimize(expert.ChooseLine(board));
        slowestCpu = std::max(slowestCpu, ThreadCpuMs() - cpuStart);
        exact += expert.LastWasExact() ? 1 : 0;
    }
    state.counters["max_cpu_ms"] = slowestCpu;
    state.counters["exact_share"] = static_cast<double>(exact) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_ExhaustedSolve)
    ->ArgNames({"w", "h", "free"})
    ->Args({5, 5, 44})
    ->Args({9, 7, 52})
    ->Args({9, 7, 64})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kPositions);

BENCHMARK(BM_ExpertDecision)
    ->ArgNames({"w", "h", "stage", "random"})
    ->Args({5, 5, 1000, 0})
    ->Args({5, 5, 6, 0})
    ->Args({5, 5, 6, 1})
    ->Args({5, 5, 0, 0})
    ->Args({5, 5, 0, 1})
    ->Args({5, 5, -2, 0})
    ->Args({5, 5, -2, 1})
    ->Args({5, 5, -4, 0})
    ->Args({5, 5, -4, 1})
    ->Args({5, 5, -8, 0})
    ->Args({5, 5, -8, 1})
    ->Args({9, 7, 1000, 0})
    ->Args({9, 7, 6, 0})
    ->Args({9, 7, 6, 1})
    ->Args({9, 7, 0, 0})
    ->Args({9, 7, 0, 1})
    ->Args({9, 7, -2, 0})
    ->Args({9, 7, -2, 1})
    ->Args({9, 7, -4, 0})
    ->Args({9, 7, -4, 1})
    ->Args({9, 7, -8, 0})
    ->Args({9, 7, -8, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kPositions);
