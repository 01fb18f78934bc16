// One decision of the Expert opponent on 5 x 5 and 9 x 7 at several stages of a game: the opening
// (every line free), just above the exact endgame (the chain fight), and at the exact endgame's
// threshold, where a solve is at its most expensive. Each stage runs over 24 positions reached by
// seeded games of the Expert's own chain play; the "max_ms" counter is the slowest of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "board/ExpertPlayer.h"
#include "platform/core/Random.h"

namespace {

constexpr int kPositions = 24;

// Positions with `freeLines` free lines, from games whose both sides play the Expert's chain play only.
std::vector<LineBoard> Positions(int width, int height, int freeLines) {
    std::vector<LineBoard> positions;
    ExpertPlayer chainPlay(ExpertPlayer::Limits{0, 0});
    for (int seed = 1; static_cast<int>(positions.size()) < kPositions; ++seed) {
        eng::Random::Seed(static_cast<uint64_t>(seed));
        LineBoard board(width, height);
        while (board.FreeLines() > freeLines) {
            board.Draw(chainPlay.ChooseLine(board));
        }
        positions.push_back(board);
    }
    return positions;
}

// range(0): width, range(1): height, range(2): free lines above (+) or below (-) the exact threshold,
// or 1000 for the opening.
void BM_ExpertDecision(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const ExpertPlayer::Limits limits = ExpertPlayer::LimitsFor(width, height);
    const int offset = static_cast<int>(state.range(2));
    const int freeLines =
        offset >= 1000 ? width * (height + 1) + height * (width + 1) : limits.exactLines + offset;
    const std::vector<LineBoard> positions = Positions(width, height, freeLines);
    ExpertPlayer expert(limits);
    double slowest = 0;
    size_t next = 0;
    int exact = 0;
    for (auto _ : state) {
        const LineBoard& board = positions[next++ % positions.size()];
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(expert.ChooseLine(board));
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, took.count());
        exact += expert.LastWasExact() ? 1 : 0;
    }
    state.counters["max_ms"] = slowest;
    state.counters["free_lines"] = freeLines;
    state.counters["exact_share"] = static_cast<double>(exact) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_ExpertDecision)
    ->ArgNames({"w", "h", "stage"})
    ->Args({5, 5, 1000})
    ->Args({5, 5, 6})
    ->Args({5, 5, 1})
    ->Args({5, 5, 0})
    ->Args({5, 5, -4})
    ->Args({9, 7, 1000})
    ->Args({9, 7, 6})
    ->Args({9, 7, 1})
    ->Args({9, 7, 0})
    ->Args({9, 7, -4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kPositions);
