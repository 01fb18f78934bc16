// The game's scene registry.
#include "scenes/GameScenes.h"

#include "platform/scene/SceneManager.h"
#include "scenes/IntroScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/LogoScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SearchScene.h"
#include "scenes/SplashScene.h"

namespace GameScenes {

// Ties each scene's name to the function that builds it, so the scene manager can open scenes by
// name. The main game scene is registered as a stepped one, with a function that builds it in
// steps.
void RegisterAll(eng::SceneManager& scenes) {
    scenes.registerScene(LogoScene::kName, LogoScene::build);
    scenes.registerScene(SplashScene::kName, SplashScene::build);
    scenes.registerScene(IntroScene::kName, IntroScene::build);
    scenes.registerScene(LoadingScene::kName, LoadingScene::build);
    scenes.registerScene(MainMenuScene::kName, MainMenuScene::build);
    scenes.registerScene(SearchScene::kName, SearchScene::build);
    scenes.registerSteppedScene(MainGameScene::kName, MainGameScene::buildInSteps);
}

// Has to be a name that RegisterAll registers.
const char* First() {
    return LogoScene::kName;
}

}  // namespace GameScenes
