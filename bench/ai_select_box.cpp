// One decision of the computer opponent in its worst case: every box has two sides, so every line
// gives boxes away and the sacrifice look-ahead evaluates every free side with a full chain count.
// "snake": one chain through every box (each look-ahead runs the whole board); "rows": one chain per row.
#include <benchmark/benchmark.h>

#include <set>
#include <tuple>
#include <vector>

#include "platform/core/Log.h"
#include "support/MatchScene.h"

namespace {

using dc::test::MatchScene;

// Lines are named by a box and a side; the same line seen from the neighbour is the same entry.
using LineKey = std::tuple<int, int, int>;

LineKey Canonical(const BoardMatrix& m, XY xy, LineSide side) {
    if (side == LineSide::Bottom || side == LineSide::Right) {
        if (std::optional<XY> n = BoardManager::GetSpecificSideOfABox(m, xy, side)) {
            return {n->x, n->y, static_cast<int>(BoardManager::GetOppositeSideLineSide(side))};
        }
    }
    return {xy.x, xy.y, static_cast<int>(side)};
}

// Free lines of a boustrophedon chain through all boxes, open at both ends to the outside.
std::set<LineKey> SnakeFreeLines(const BoardMatrix& m, int w, int h) {
    std::vector<XY> path;
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < w; ++i) {
            path.emplace_back(y % 2 == 0 ? i : w - 1 - i, y);
        }
    }
    std::set<LineKey> free;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        XY a = path[i], b = path[i + 1];
        LineSide side = b.x > a.x ? LineSide::Right : b.x < a.x ? LineSide::Left : LineSide::Bottom;
        free.insert(Canonical(m, a, side));
    }
    free.insert(Canonical(m, path.front(), LineSide::Top));
    XY last = path.back();
    free.insert(Canonical(m, last, last.x == 0 ? LineSide::Left : LineSide::Right));
    return free;
}

// Free lines when every horizontal line is drawn: each row is a chain open at both ends.
std::set<LineKey> RowsFreeLines(const BoardMatrix& m, int w, int h) {
    std::set<LineKey> free;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            free.insert(Canonical(m, XY(x, y), LineSide::Left));
        }
        free.insert(Canonical(m, XY(w - 1, y), LineSide::Right));
    }
    return free;
}

template <bool kSnake>
void BM_SelectBoxWorstCase(benchmark::State& state) {
    eng::Log::setEchoToStderr(false);
    const int n = static_cast<int>(state.range(0));
    MatchScene scene(MatchScene::Options{n, n, 1, false});
    scene.StartMatch(PlayersSide::PlayerTwo);
    BoardManager& board = scene.board();
    std::set<LineKey> free =
        kSnake ? SnakeFreeLines(board.boardMatrix, n, n) : RowsFreeLines(board.boardMatrix, n, n);
    std::set<LineKey> drawn;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            for (LineSide side : {LineSide::Top, LineSide::Bottom, LineSide::Right, LineSide::Left}) {
                LineKey key = Canonical(board.boardMatrix, XY(x, y), side);
                if (!free.count(key) && drawn.insert(key).second) {
                    scene.Prefill(std::get<0>(key), std::get<1>(key),
                                  static_cast<LineSide>(std::get<2>(key)));
                }
            }
        }
    }
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (board.boardMatrix.At(x, y) != 2) {
                state.SkipWithError("the prepared board is not all two-sided");
                return;
            }
        }
    }
    scene.gameplay().showTutorial = true;  // no mistake replaces the decision
    // Outside BoardPlay the chosen line is refused, so every iteration decides on the same board.
    scene.gameplay().gameState = GameState::SwitchingTurns;
    scene.ai().SetHardness(85);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.ai().SelectBox(board.boardMatrix, false));
    }
    state.counters["freeLines"] = static_cast<double>(free.size());
}

}  // namespace

BENCHMARK_TEMPLATE(BM_SelectBoxWorstCase, true)
    ->Name("SelectBox/snake")
    ->Arg(3)
    ->Arg(5)
    ->Arg(8)
    ->Arg(12)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SelectBoxWorstCase, false)
    ->Name("SelectBox/rows")
    ->Arg(3)
    ->Arg(5)
    ->Arg(8)
    ->Arg(12)
    ->Unit(benchmark::kMicrosecond);
