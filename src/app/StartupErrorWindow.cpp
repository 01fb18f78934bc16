// The start-up error window and its fallbacks.
#include "app/StartupErrorWindow.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "app/MainLoop.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/input/SdlInputPump.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Engine.h"
#include "scenes/StartupErrorScene.h"

namespace {

// Where the desktop keeps the fonts the game ships (Debian's fonts-noto-core): the words can still be
// drawn when the game's own copies are what is missing.
constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/noto/";

// Tells whether an asset folder has to be done without. Problems other than Missing leave the
// assets usable; for Missing, the list decides.
bool lacks(const StartupProblem& problem, const std::string& folder) {
    if (problem.problem != StorageProblem::Missing) {
        return false;
    }
    if (problem.missingFolders.empty()) {
        return true;  // no list: nothing of the assets can be trusted
    }
    return std::find(problem.missingFolders.begin(), problem.missingFolders.end(), folder) !=
           problem.missingFolders.end();
}

}  // namespace

// Tries three ways to tell the player, each only when the one before it failed: a window drawn by
// the game, SDL's message box, then standard error. The log gets the reason first, whichever of
// them works.
void StartupErrorWindow::show(const StartupProblem& problem) {
    eng::Log::error("Dots & Castles cannot start (", StorageProblemName(problem.problem),
                    "): ", problem.detail);
    const bool fontsMissing = lacks(problem, "fonts");
    const bool systemFonts = eng::Files::exists(std::string(kSystemFontFolder) + "NotoSans-Regular.ttf");
    // Without any font the drawn window could show no words, so it is skipped. With only "art"
    // missing it opens without art and in the game's own fonts; with "fonts" missing it needs the
    // system's.
    if ((!fontsMissing || systemFonts) && showDrawnByTheGame(problem, !lacks(problem, "art"), fontsMissing)) {
        return;
    }
    const std::string text = problem.PlainText();
    // SDL returns 0 on success, and this call works even when SDL was never initialised, so it can
    // still serve after the game's own window failed.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Dots & Castles", text.c_str(), nullptr) == 0) {
        return;
    }
    eng::Log::warning("No message box either (", SDL_GetError(), "): the reason is on standard error");
    std::fputs(text.c_str(), stderr);
}

// Returns true once the window has been shown and closed. An exception on the way becomes false,
// which sends show() on to the message box.
bool StartupErrorWindow::showDrawnByTheGame(const StartupProblem& problem, bool withArt, bool systemFonts) {
    try {
        auto renderer =
            std::make_unique<eng::SdlRenderer>(eng::SdlRendererOptions{.title = "Dots & Castles"});
        // Taken before the move below empties `renderer`. The engine owns the renderer from then
        // on, and the frames hold the engine, so this pointer stays valid for them.
        eng::SdlRenderer* window = renderer.get();
        if (systemFonts) {
            window->text().setFontFolder(kSystemFontFolder);
        }
        // On the heap and kept by the frames: in the browser the loop outlives this function.
        std::shared_ptr<eng::Engine> engine =
            std::make_shared<eng::Engine>(std::move(renderer), std::make_unique<eng::SilentAudioBackend>());
        engine->setInputPump(eng::SdlInputPump(window));
        engine->scenes().registerScene(StartupErrorScene::kName, [problem, withArt](eng::Scene& scene) {
            StartupErrorScene::build(scene, problem, withArt);
        });
        engine->scenes().loadScene(StartupErrorScene::kName);
        // A plain pointer, because a shared one stored in a handler of the engine's own input
        // would make the engine keep itself alive.
        eng::Engine* shown = engine.get();
        engine->input().onBackKey.add([shown] { shown->input().requestQuit(); });
        MainLoop::run([engine, window](double seconds) {
            // A quit asked for during one frame is seen at the start of the next, before anything
            // more is drawn.
            if (engine->input().quitRequested()) {
                return FrameOutcome{.quit = true};
            }
            // Comparing the count before and after the frame shows whether it drew anything new;
            // MainLoop slows down after a run of frames that did not.
            const unsigned long presented = window->presentedFrames();
            engine->frame(seconds);
            return FrameOutcome{.presented = window->presentedFrames() != presented,
                                .paused = engine->input().paused()};
        });
        return true;
    } catch (const std::exception& error) {
        eng::Log::warning("The start-up error window could not be drawn: ", error.what());
        return false;
    }
}
