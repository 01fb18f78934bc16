// Plays match after match through the real match scene in one engine, as the program does when each
// result dialog leads to the next match, drawn offscreen by the SDL2 software renderer, and prints
// the memory after each match: resident set, heap in use, and the picture and text caches.
//   soak-matches [matches=200] [drawEvery=3] [seed=7]
#include <malloc.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/HeapPolicy.h"
#include "platform/core/Log.h"
#include "platform/device/ResourceStore.h"
#include "platform/render/TextRenderer.h"
#include "scenes/MainGameFixture.h"

namespace {

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMegabytes() {
    // Blocks mapped on their own (pictures, since the heap policy) are in use too.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// One match: the human takes the first free line whenever it may move, frames are drawn every
// `drawEvery`th, and the result dialog is confirmed by a tap on its button once it is open.
bool playOneMatch(dc::test::MainGameFixture& f, int drawEvery) {
    eng::Engine& engine = f.engine();
    const std::string scene = engine.scenes().activeScene()->name();
    int frame = 0;
    const auto step = [&] {
        if (++frame % drawEvery == 0) {
            f.DrawFrame();
        } else {
            f.harness().advanceFrames(1);
        }
    };
    const void* started = engine.scenes().activeScene();
    for (int guard = 0; guard < 60 * 60 * 10; ++guard) {  // ten minutes of game time at most
        if (engine.scenes().activeScene() != started) {
            return true;  // the next match's scene is loaded
        }
        DialogManager* dialogs = DialogManager::instance;
        GameplayManager* g = GameplayManager::instance;
        if (g != nullptr && g->gameState == GameState::ShowingResults && dialogs != nullptr) {
            for (DialogTypes type : {DialogTypes::WinDialog, DialogTypes::LooseDialog}) {
                Dialog* open = dialogs->getActiveDialog(type);
                if (open != nullptr && open->_instantiatedGO != nullptr && frame % 60 == 0) {
                    if (eng::Node* button = open->_instantiatedGO->find("Panel/ConfirmButton")) {
                        f.Tap(dc::test::MainGameFixture::ScreenOf(*button));
                    }
                }
            }
        } else if (g != nullptr && g->gameState == GameState::BoardPlay &&
                   g->GetCurrentPlayerSide() == PlayersSide::PlayerOne && dialogs != nullptr &&
                   dialogs->getActiveDialogs().empty()) {
            XY xy;
            LineSide side;
            if (f.FirstFreeLine(xy, side)) {
                f.Tap(f.view().ScreenPointOf(xy, side));
            }
        }
        step();
    }
    return false;
}

void report(int match, dc::test::MainGameFixture& f) {
    const eng::ResourceStore& pictures = f.sdl()->resources();
    std::printf("%d\t%.1f\t%.1f\t%zu\t%.1f\t%zu\t%zu\n", match, residentMegabytes(), heapMegabytes(),
                pictures.cachedPictureCount(),
                static_cast<double>(pictures.cachedPictureBytes()) / (1024.0 * 1024.0),
                f.sdl()->text().cachedCount(), f.sdl()->text().openFontCount());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int matches = argc > 1 ? std::atoi(argv[1]) : 200;
    const int drawEvery = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 7;
    eng::Log::setEchoToStderr(false);
    eng::HeapPolicy::returnLargeBlocks();  // as the game does at start
    dc::test::MainGameFixture f(seed, true);
    std::printf("match\tresident_MB\theap_MB\tpictures\tpicture_MB\ttexts\tfonts\n");
    report(0, f);
    for (int match = 1; match <= matches; ++match) {
        if (!playOneMatch(f, drawEvery)) {
            std::fprintf(stderr, "match %d did not end\n", match);
            return 1;
        }
        f.harness().advanceFrames(2);
        report(match, f);
    }
    return 0;
}
