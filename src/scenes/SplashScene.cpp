// Assembling the splash screen.
#include "scenes/SplashScene.h"

#include "platform/render/Canvas.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "scenes/FlowDialogs.h"
#include "scenes/RunManagers.h"
#include "scenes/UiKit.h"
#include "shell/RandomSplash.h"
#include "shell/Rotate.h"
#include "shell/StartupCheck.h"
#include "shell/changeScene.h"
#include "ui/DialogManager.h"

using namespace ui_kit;

namespace SplashScene {

void build(eng::Scene& scene) {
    const Settings settings;
    eng::Node& root = scene.root();
    // The run's managers come first: the start-up check reads the match controller's flags.
    RunManagers::Create(root);

    eng::Node& canvas = root.createChild("Canvas");
    canvas.addComponent<eng::Canvas>();
    eng::Node& picture = PictureChild(canvas, "Splash", "UI/splash_1", {1280, 720}, {640, 360}, -10);
    auto& splash = picture.addComponent<RandomSplash>();
    splash.uiTexture = picture.getComponent<eng::Sprite>();
    splash.splashTextures = {"UI/splash_1", "UI/splash_2", "UI/splash_3"};
    PictureChild(canvas, "Logo", "UI/gameLogo", {440, 220}, {640, 140}, 1);
    PictureChild(canvas, "Spinner", "UI/loadingSpinner", {56, 56}, {1220, 660}, 2)
        .addComponent<Rotate>()
        .axis = {0, 0, -1};

    eng::Node& uiRoot = root.createChild("UI Root");
    uiRoot.addComponent<eng::Canvas>().sortingOrder = 10;
    auto& dialogs = uiRoot.createChild("DialogManager").addComponent<DialogManager>();
    FlowDialogs::BuildSplash(uiRoot, dialogs);

    // The check turns the automatic change on when it is done; the routing picks the scene.
    auto& change = root.createChild("SceneChange").addComponent<changeScene>();
    change.changeAutomatically = false;
    change.changeSceneDelay = settings.changeSceneDelay;

    root.createChild("StartupCheck").addComponent<StartupCheck>();
}

}  // namespace SplashScene
