// Shows the player why the game cannot start, in the best way the machine still allows.
#pragma once

#include "shell/StartupProblem.h"

class StartupErrorWindow {
public:
    // The game's own window (its renderer and fonts, the desktop's copy of the fonts when the game's are
    // missing) until the player quits; when that cannot be drawn (no fonts, no display) SDL's message
    // box; when that fails too, standard error. SDL must be initialised. Always logs the problem.
    static void show(const StartupProblem& problem);

private:
    static bool showDrawnByTheGame(const StartupProblem& problem, bool withArt, bool systemFonts);
};
