// Entry point of Dots & Castles: a window, the engine, and the real-time loop that feeds its frames.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/MainLoop.h"
#include "app/StartupErrorWindow.h"
#include "app/StartupFiles.h"
#include "app/WindowSettingsKeeper.h"
#include "data/GameDatabase.h"
#include "match/FriendMatchManager.h"
#include "online/RegistrationManager.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Environment.h"
#include "platform/core/HeapPolicy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/SecureRandom.h"
#include "platform/core/StorageSync.h"
#include "platform/input/SdlInputPump.h"
#include "platform/net/Reachability.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Engine.h"
#include "scenes/GameScenes.h"
#include "scenes/SoundSetup.h"
#include "shell/changeScene.h"

namespace {

// One frame of the game, with what the loop needs to pace the next one.
FrameOutcome gameFrame(eng::Engine& engine, const eng::SdlRenderer& window,
                       WindowSettingsKeeper& windowSettings, double seconds) {
    if (engine.input().quitRequested()) {
        return {.quit = true};
    }
    const unsigned long presented = window.presentedFrames(), ambient = window.ambientFrames();
    engine.frame(seconds);
    windowSettings.update(engine.clock().realTime());
    // A frame that showed only ambient motion paces the loop as a still one does.
    const bool shownNews = window.presentedFrames() - presented > window.ambientFrames() - ambient;
    return {.presented = shownNews, .paused = engine.input().paused()};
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
    eng::HeapPolicy::returnLargeBlocks();
    if (line.offline) {
        eng::Reachability::setForcedOff(true);
    }
    changeScene::startWithDemo = line.demo;
    FriendMatchManager::codeToJoin = line.join;
    const std::string page =
        line.webPage.empty() ? eng::Environment::variable("DC_WEB_PAGE").value_or("") : line.webPage;
    if (page.rfind("http://", 0) == 0 || page.rfind("https://", 0) == 0) {
        FriendMatchManager::webPage = page;
    }
    eng::StorageSync::install();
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
        // On the heap, seen by the frames through plain pointers: in the browser the loop outlives main.
        auto windowSettings = std::make_unique<WindowSettingsKeeper>(*window, playerData);
        auto engine =
            std::make_unique<eng::Engine>(std::move(renderer), std::make_unique<eng::MixerAudioBackend>());
        engine->setInputPump(eng::SdlInputPump(window));
        GameScenes::RegisterAll(engine->scenes());
        // The music player lives for the whole run and follows every scene change from the first one.
        SoundSetup::createMusicElement(engine->scenes().persistentRoot());
        engine->scenes().loadScene(GameScenes::First());
        MainLoop::run([game = engine.get(), window, settings = windowSettings.get()](double seconds) {
            return gameFrame(*game, *window, *settings, seconds);
        });
        windowSettings->saveNow();
        eng::Log::info("Dots & Castles: closed after ", engine->clock().frameCount(), " frames");
    } catch (const std::exception& e) {
        eng::Log::error("Dots & Castles stopped: ", e.what());
        status = 1;
    }
    SDL_Quit();
    return status;
}
