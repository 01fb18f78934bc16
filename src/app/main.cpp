// Entry point of Dots & Castles: a window, the engine, and the real-time loop that feeds its frames.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/StartupErrorWindow.h"
#include "app/StartupFiles.h"
#include "app/WindowSettingsKeeper.h"
#include "data/GameDatabase.h"
#include "online/RegistrationManager.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Environment.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/SecureRandom.h"
#include "platform/input/SdlInputPump.h"
#include "platform/net/Reachability.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Engine.h"
#include "scenes/GameScenes.h"
#include "scenes/SoundSetup.h"
#include "shell/changeScene.h"

namespace {

// Frames never come faster than the display's 60 a second, so a renderer without vsync (the software
// one) does not spin the processor.
constexpr double kMinFrameSeconds = 1.0 / 60.0;
// A screen that has shown nothing new for half a second is looked at 30 times a second: a still result
// or menu then costs half as much, and input still wakes the loop at once.
constexpr double kStillFrameSeconds = 1.0 / 30.0;
constexpr int kFramesBeforeStill = 30;

// Sleeps until the next frame is due, `spent` seconds after the frame began at `start`.
void waitForNextFrame(Uint64 start, double spent, bool still) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double wait = (still ? kStillFrameSeconds : kMinFrameSeconds) - spent;
    if (wait <= 0.001) {
        return;
    }
    if (!still) {
        SDL_Delay(static_cast<Uint32>(wait * 1000));
        return;
    }
    SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));
    // Woken by input: the next frame still comes no sooner than a usual one would.
    const double since = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
    if (kMinFrameSeconds - since > 0.001) {
        SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - since) * 1000));
    }
}

void runLoop(eng::Engine& engine, const eng::SdlRenderer& window, WindowSettingsKeeper& windowSettings) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    unsigned long presented = 0;
    int stillFrames = 0;
    while (!engine.input().quitRequested()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        engine.frame(static_cast<double>(now - last) / frequency);
        windowSettings.update(engine.clock().realTime());
        last = now;
        stillFrames = window.presentedFrames() == presented ? stillFrames + 1 : 0;
        presented = window.presentedFrames();
        if (engine.input().paused()) {
            SDL_Delay(50);  // minimised or in the background: wake up rarely until the window comes back
            continue;
        }
        waitForNextFrame(now, static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency,
                         stillFrames >= kFramesBeforeStill);
    }
}

// The account server the player chose: "--server URL", else DC_SERVER_URL, else the game's own default
// on this machine.
void ChooseAccountServer(const CommandLine& line) {
    std::string address = line.server;
    if (address.empty()) {
        address = eng::Environment::variable("DC_SERVER_URL").value_or("");
    }
    if (!address.empty() && !RegistrationManager::UseServer(address))
        eng::Log::warning("'", address,
                          "' is not an http(s) address of an account server; using the default");
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before anything else, so asking the game what it takes never touches the data folder.
    const CommandLine line = CommandLine::Parse(argc, argv);
    if (!line.errors.empty()) {
        for (const std::string& error : line.errors) {
            std::fprintf(stderr, "dots-and-castles: %s\n", error.c_str());
        }
        std::fprintf(stderr, "Try 'dots-and-castles --help' for the options.\n");
        return 2;
    }
    if (line.help || line.version) {
        std::fputs((line.help ? CommandLine::Usage() : CommandLine::VersionLine()).c_str(), stdout);
        return 0;
    }
    if (line.offline) {
        eng::Reachability::setForcedOff(true);
    }
    changeScene::startWithDemo = line.demo;
    eng::Log::openFile(eng::Paths::data("log.txt"));
    // Every run draws its own numbers (rewards, opponents, first moves); only tests and tools seed a
    // fixed sequence.
    eng::Random::Seed(std::stoull(eng::SecureRandom::hex(8), nullptr, 16));
    ChooseAccountServer(line);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        eng::Log::error("SDL did not start: ", SDL_GetError());
        return 1;
    }
    // The game cannot run without its files and its data: say why and stop (nothing is moved or deleted).
    std::unique_ptr<GameDatabase> database;
    if (const std::optional<StartupProblem> problem = StartupFiles::open(database)) {
        StartupErrorWindow::show(*problem);
        SDL_Quit();
        return 1;
    }
    int status = 0;
    try {
        SqlConnection& playerData = database->dbManager().dynamicDB();
        auto renderer = std::make_unique<eng::SdlRenderer>(
            eng::SdlRendererOptions{.placement = WindowSettingsKeeper::saved(playerData)});
        eng::SdlRenderer* window = renderer.get();
        WindowSettingsKeeper windowSettings(*window, playerData);
        eng::Engine engine(std::move(renderer), std::make_unique<eng::MixerAudioBackend>());
        engine.setInputPump(eng::SdlInputPump(window));
        GameScenes::RegisterAll(engine.scenes());
        // The music player lives for the whole run and follows every scene change from the first one.
        SoundSetup::createMusicElement(engine.scenes().persistentRoot());
        engine.scenes().loadScene(GameScenes::First());
        runLoop(engine, *window, windowSettings);
        windowSettings.saveNow();
        eng::Log::info("Dots & Castles: closed after ", engine.clock().frameCount(), " frames");
    } catch (const std::exception& e) {
        eng::Log::error("Dots & Castles stopped: ", e.what());
        status = 1;
    }
    SDL_Quit();
    return status;
}
