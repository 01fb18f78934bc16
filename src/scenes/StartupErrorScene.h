// The window the game shows when it cannot start: a parchment panel with the cause and the advice in
// English and Persian, the file concerned, and a button that quits.
#pragma once

#include "shell/StartupProblem.h"

namespace eng {
class Scene;
}

class StartupErrorScene {
public:
    static constexpr const char* kName = "startupError";

    // Builds the screen. With `withArt` false (the art is what is missing) every shape is drawn flat
    // in the panel colours instead of the dialog pictures. The button asks the engine to quit.
    static void build(eng::Scene& scene, const StartupProblem& problem, bool withArt);
};
