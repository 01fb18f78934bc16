// The start-up error window and its fallbacks.
#include "app/StartupErrorWindow.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/input/SdlInputPump.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Engine.h"
#include "scenes/StartupErrorScene.h"

namespace {

// Reports a start-up failure by the richest means that still works. The problem is logged first,
// then a small engine with silent audio draws a scene and runs its own loop until the player
// quits. If usable fonts are absent or drawing throws, an SDL message box takes over, and standard
// error is the last resort. The list of missing folders decides whether art and the game's own
// fonts are used.
constexpr Uint32 kFrameMilliseconds = 16;
// Where the desktop keeps the fonts the game ships (Debian's fonts-noto-core): the words can still be
// drawn when the game's own copies are what is missing.
constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/noto/";

// For a problem other than Missing the folders count as present, so the window uses the game's own
// art and fonts.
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

void StartupErrorWindow::show(const StartupProblem& problem) {
    eng::Log::error("Dots & Castles cannot start (", StorageProblemName(problem.problem),
                    "): ", problem.detail);
    const bool fontsMissing = lacks(problem, "fonts");
    const bool systemFonts = eng::Files::exists(std::string(kSystemFontFolder) + "NotoSans-Regular.ttf");
    // The last argument can be fontsMissing alone: when it is true here, the system font file has
    // been found.
    if ((!fontsMissing || systemFonts) && showDrawnByTheGame(problem, !lacks(problem, "art"), fontsMissing)) {
        return;
    }
    const std::string text = problem.PlainText();
    // Zero means the box was shown, and the call returns only after it is closed.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Dots & Castles", text.c_str(), nullptr) == 0) {
        return;
    }
    eng::Log::warning("No message box either (", SDL_GetError(), "): the reason is on standard error");
    std::fputs(text.c_str(), stderr);
}

bool StartupErrorWindow::showDrawnByTheGame(const StartupProblem& problem, bool withArt, bool systemFonts) {
    try {
        auto renderer =
            std::make_unique<eng::SdlRenderer>(eng::SdlRendererOptions{.title = "Dots & Castles"});
        // Taken before the move below empties `renderer`; the engine then owns the object, so this
        // pointer must not outlive it.
        eng::SdlRenderer* window = renderer.get();
        if (systemFonts) {
            window->text().setFontFolder(kSystemFontFolder);
        }
        eng::Engine engine(std::move(renderer), std::make_unique<eng::SilentAudioBackend>());
        engine.setInputPump(eng::SdlInputPump(window));
        // Capturing by reference works because the engine, and the scene with it, ends before this
        // function returns.
        engine.scenes().registerScene(StartupErrorScene::kName, [&](eng::Scene& scene) {
            StartupErrorScene::build(scene, problem, withArt);
        });
        engine.scenes().loadScene(StartupErrorScene::kName);
        engine.input().onBackKey.add([&engine] { engine.input().requestQuit(); });
        Uint64 last = SDL_GetTicks64();
        while (!engine.input().quitRequested()) {
            const Uint64 now = SDL_GetTicks64();
            engine.frame(static_cast<double>(now - last) / 1000.0);
            last = now;
            SDL_Delay(kFrameMilliseconds);
        }
        return true;
    } catch (const std::exception& error) {
        // The engine and renderer are already destroyed by unwinding here, and false sends show()
        // on to the message box.
        eng::Log::warning("The start-up error window could not be drawn: ", error.what());
        return false;
    }
}
