// Every scene of the game by name, registered the same way by the program and by the tests.
#pragma once

namespace eng {
class SceneManager;
}

namespace GameScenes {

void RegisterAll(eng::SceneManager& scenes);

// The scene the program opens with.
const char* First();

}  // namespace GameScenes
