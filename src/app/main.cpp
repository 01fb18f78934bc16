// Entry point of Dots & Castles.
#include <SDL.h>

#include <memory>

#include "data/DatabaseUnavailable.h"
#include "data/GameDatabase.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/scene/Engine.h"
#include "scenes/DemoScene.h"

int main(int, char**) {
    eng::Log::openFile(eng::Paths::data("log.txt"));
    eng::Log::info("Dots & Castles: no window yet, running the demo scene headless for 4 seconds");
    // The game cannot run without its data: say why and stop (the damaged file, if any, is kept).
    std::unique_ptr<GameDatabase> database;
    try {
        database = GameDatabase::openForGame();
    } catch (const DatabaseUnavailable& error) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Dots & Castles", error.what(), nullptr);
        return 1;
    }
    eng::Engine engine(std::make_unique<eng::NullRenderer>(), std::make_unique<eng::SilentAudioBackend>());
    engine.scenes().registerScene(DemoScene::kName, DemoScene::build);
    engine.scenes().loadScene(DemoScene::kName);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    while (engine.clock().realTime() < 4.0) {
        SDL_Delay(16);
        Uint64 now = SDL_GetPerformanceCounter();
        engine.frame(static_cast<double>(now - last) / frequency);
        last = now;
    }
    eng::Log::info("Dots & Castles: demo finished after ", engine.clock().frameCount(), " frames");
    return 0;
}
