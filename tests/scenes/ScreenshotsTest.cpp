// Draws each stage of a match offscreen with the software renderer and writes the pictures (into
// DC_SCREENSHOT_DIR when set, for docs/screenshots); each stage must differ from the one before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "MainGameFixture.h"
#include "platform/device/PreferredLocales.h"
#include "ui/Dialog.h"

namespace dc::test {

namespace {

// Share of pixels that differ between two frames.
double Difference(SDL_Surface* a, SDL_Surface* b) {
    if (a == nullptr || b == nullptr || a->w != b->w || a->h != b->h)
        return 1;
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    long differ = 0;
    for (int y = 0; y < ca->h; ++y) {
        const auto* ra = static_cast<const Uint32*>(ca->pixels) + y * ca->pitch / 4;
        const auto* rb = static_cast<const Uint32*>(cb->pixels) + y * cb->pitch / 4;
        for (int x = 0; x < ca->w; ++x)
            differ += ra[x] != rb[x];
    }
    const double share = static_cast<double>(differ) / (ca->w * ca->h);
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
    return share;
}

}  // namespace

TEST(MainGameScreenshots, EveryStageOfAMatchDrawsItsOwnPicture) {
    // In English, like the README that shows them.
    MainGameFixture f(
        11, true, [](TestDatabase&) { eng::PreferredLocales::setOverride(std::vector<std::string>{"en"}); });
    const char* dir = std::getenv("DC_SCREENSHOT_DIR");
    const std::string out = dir != nullptr ? dir : f.harness().dataFolder();
    SDL_Surface* last = nullptr;
    auto stage = [&](const std::string& name) {
        ASSERT_TRUE(f.Screenshot(out + "/" + name + ".png"));
        SDL_Surface* now = f.sdl()->capture();
        if (last != nullptr) {
            EXPECT_GT(Difference(last, now), 0.002) << name << " looks like the stage before it";
            SDL_FreeSurface(last);
        }
        last = now;
    };

    f.harness().advance(1.0);
    stage("match-1-opening");
    ASSERT_TRUE(f.harness().advanceUntil(
        [&] { return f.dialogs().getActiveDialog(DialogTypes::StarterPlayer) != nullptr; }, 15));
    f.harness().advance(0.7);
    stage("match-2-starter");
    ASSERT_TRUE(f.WaitForHumanTurn(40));

    // Board play: the human takes the first free line until half the board is drawn; then a hover.
    while (f.gameplay().stats.lines < 30 && f.WaitForHumanTurn(30)) {
        XY xy;
        LineSide side;
        ASSERT_TRUE(f.FirstFreeLine(xy, side));
        f.Tap(f.view().ScreenPointOf(xy, side));
    }
    ASSERT_TRUE(f.WaitForHumanTurn(30));
    XY xy;
    LineSide side;
    ASSERT_TRUE(f.FirstFreeLine(xy, side));
    f.engine().input().pointerDown(1, f.view().ScreenPointOf(xy, side));
    f.harness().advanceFrames(3);
    stage("match-3-board-hover");
    f.engine().input().pointerUp(1, f.view().ScreenPointOf(xy, side));
    f.harness().advanceFrames(1);

    // Pause menu.
    ASSERT_TRUE(f.WaitForHumanTurn(30));
    f.engine().input().pressBackKey();
    f.harness().advance(0.6);
    stage("match-6-pause-menu");
    f.engine().input().pressBackKey();
    f.harness().advance(0.4);

    // The rest of the board, and the soldiers landed on it.
    while (f.WaitForHumanTurnOrFullBoard(30)) {
        ASSERT_TRUE(f.FirstFreeLine(xy, side));
        f.Tap(f.view().ScreenPointOf(xy, side));
    }
    ASSERT_TRUE(f.harness().advanceUntil([&] { return f.board().IsCompletelyFilled(); }, 30));
    f.harness().advance(0.2);
    stage("match-4-boxes-closed");
    ASSERT_TRUE(f.harness().advanceUntil([&] { return f.gameplay().gameState == GameState::InBattle; }, 10));
    f.harness().advance(3.0);
    stage("match-5-battle");
    ASSERT_TRUE(f.harness().advanceUntil([&] { return f.director().finished(); }, 120));
    f.harness().advance(1.2);
    stage("match-7-result");
    SDL_FreeSurface(last);
}

}  // namespace dc::test
