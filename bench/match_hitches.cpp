// Every frame of a whole match drawn by the SDL2 software renderer offscreen at 1280 x 720 (the opening,
// board play by touch, the in-match menu opened and closed, the resign question, the battle and the
// result dialog), each frame timed. Reports the slowest frame after the first and how many took over
// 20 ms: a scene that prepares its dialogs, fonts and pictures while it loads has none. With DC_HITCHES=N
// set, each frame over N ms is listed with what it drew and what it had to make (pictures, texts).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../tests/scenes/MainGameFixture.h"
#include "ui/Dialog.h"

namespace {

class FrameTimes {
public:
    explicit FrameTimes(dc::test::MainGameFixture& f) : f_(f) {}
    void frame() {
        const size_t pics = f_.sdl()->resources().cachedPictureCount(),
                     texts = f_.sdl()->text().cachedCount(), fonts = f_.sdl()->text().openFontCount();
        const auto start = std::chrono::steady_clock::now();
        f_.DrawFrame();
        ms_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (const char* list = std::getenv("DC_HITCHES"); list != nullptr && ms_.back() > std::atof(list)) {
            report(pics, texts, fonts);
        }
        pictureBytes_ = std::max(pictureBytes_, f_.sdl()->resources().cachedPictureBytes());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // A tap drawn frame by frame, as the game draws it.
    void tap(eng::Vec2 at) {
        f_.engine().input().pointerDown(1, at);
        frame();
        f_.engine().input().pointerUp(1, at);
        frame();
    }
    template <class Predicate>
    bool until(Predicate done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            frame();
        }
        return done();
    }
    const std::vector<double>& ms() const { return ms_; }
    size_t mostPictureBytes() const { return pictureBytes_; }

private:
    // A slow frame: the match's state, the dialog on top, what was drawn and what had to be made.
    void report(size_t pics, size_t texts, size_t fonts) {
        eng::SdlRenderer& sdl = *f_.sdl();
        const auto& dialogs = f_.dialogs().getActiveDialogs();
        std::fprintf(stderr,
                     "frame %zu: %.1f ms (drawing %.1f), state %d, dialog %d, partial %d, %d items, "
                     "pictures %zu->%zu, texts %zu->%zu, fonts %zu->%zu\n",
                     ms_.size(), ms_.back(), f_.drawer()->lastRenderMs(),
                     static_cast<int>(f_.gameplay().gameState),
                     dialogs.empty() ? -1 : static_cast<int>(dialogs.front()->Type), sdl.lastFramePartial(),
                     sdl.lastDrawCount(), pics, sdl.resources().cachedPictureCount(), texts,
                     sdl.text().cachedCount(), fonts, sdl.text().openFontCount());
    }

    dc::test::MainGameFixture& f_;
    std::vector<double> ms_;
    size_t pictureBytes_ = 0;
};

void WholeMatchFrameByFrame(benchmark::State& state) {
    for (auto _ : state) {
        dc::test::MainGameFixture f(5, true);
        FrameTimes t(f);
        auto humanTurn = [&] {
            return f.board().IsCompletelyFilled() ||
                   (f.gameplay().gameState == GameState::BoardPlay &&
                    f.gameplay().GetCurrentPlayerSide() == PlayersSide::PlayerOne &&
                    f.dialogs().getActiveDialogs().empty());
        };
        int moves = 0;
        while (t.until(humanTurn, 60 * 40) && !f.board().IsCompletelyFilled()) {
            XY xy;
            LineSide side;
            if (!f.FirstFreeLine(xy, side))
                break;
            // From the seventh move on, the in-match menu opens for a second on each of the player's
            // turns and closes again (the turn timer plays for them): many openings of one dialog.
            if (moves == 6) {
                f.engine().input().pressBackKey();
                t.frames(60);
                f.engine().input().pressBackKey();
                t.frames(30);
                continue;
            }
            t.tap(f.view().ScreenPointOf(xy, side));
            ++moves;
        }
        t.until([&] { return f.director().finished(); }, 60 * 150);
        t.frames(120);  // the result dialog opens and stays
        if (!f.director().finished())
            state.SkipWithError("the match did not end");

        const std::vector<double>& ms = t.ms();
        std::vector<double> later(ms.begin() + 1, ms.end());
        std::sort(later.begin(), later.end());
        state.counters["frames"] = static_cast<double>(ms.size());
        state.counters["first_ms"] = ms.front();
        state.counters["max_ms"] = later.back();
        state.counters["p99_ms"] = later[later.size() * 99 / 100];
        state.counters["median_ms"] = later[later.size() / 2];
        state.counters["over_20ms"] =
            static_cast<double>(std::count_if(later.begin(), later.end(), [](double v) { return v > 20; }));
        state.counters["pictures_MB"] = static_cast<double>(t.mostPictureBytes()) / (1024 * 1024);
    }
}

}  // namespace

BENCHMARK(WholeMatchFrameByFrame)->Unit(benchmark::kSecond)->Iterations(1);
