// Assembling the loading screen.
#include "scenes/LoadingScene.h"

#include "platform/render/Canvas.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/GroupFade.h"
#include "scenes/UiKit.h"
#include "shell/LoadingSceneManager.h"
#include "shell/Rotate.h"

using namespace ui_kit;

namespace {
// The trough, the fill and the spinner's position all derive from this size, so they stay aligned
// when it changes.
constexpr eng::Vec2 kBarSize{520, 40};
constexpr float kBarY = 600;
}  // namespace

namespace LoadingScene {

void build(eng::Scene& scene) {
    // A default-constructed Settings supplies all three timings; changing the defaults in the
    // header is enough to retune the screen.
    const Settings settings;
    eng::Node& canvas = scene.root().createChild("Canvas");
    canvas.addComponent<eng::Canvas>();
    PictureChild(canvas, "Background", "UI/splashBackground", {1280, 720}, {640, 360}, -10);
    PictureChild(canvas, "Logo", "UI/gameLogo", {560, 280}, {640, 300}, 1);

    auto& manager = scene.root().createChild("LoadingSceneManager").addComponent<LoadingSceneManager>();
    manager.ProgressBarSpeed = settings.progressBarSpeed;
    manager.ExitFadeDuration = settings.exitFadeDuration;
    manager.LoadCompleteDelay = settings.loadCompleteDelay;

    // The bar: a dark trough with a golden fill that grows from the left.
    eng::Node& bar = canvas.createChild("LoadingProgressBar");
    bar.setLocalPosition({640, kBarY, 0});
    // The fade sits on the parent node of both the trough and the fill, so the manager needs one
    // pointer for the whole bar.
    manager.LoadingProgressBar = &bar.addComponent<eng::GroupFade>();
    PictureChild(bar, "Back", "HUD/progressBar_back", kBarSize, {0, 0}, 2)
        .getComponent<eng::Sprite>()
        ->color = eng::Color::fromBytes(0x5A, 0x3A, 0x1E);
    auto& fill = bar.createChild("Fill").addComponent<eng::FillSprite>();
    fill.picture = "HUD/progressBar_fill";
    // The fill is 506 x 28, which leaves 7 pixels of trough at each end and 6 above and below.
    fill.size = {kBarSize.x - 14, kBarSize.y - 12};
    fill.color = eng::Color::fromBytes(0xF2, 0xB2, 0x33);
    fill.sortingOrder = 3;
    // Starts empty, before the manager first writes progress to it.
    fill.fillAmount = 0;
    manager.progressFill = &fill;

    // The spinner beside the bar turns while the next scene is built.
    eng::Node& animation = canvas.createChild("LoadingAnimation");
    // The spinner's centre is at 640 + 260 + 50 = 950. At 56 wide it begins at 922, 22 pixels
    // clear of the bar's end at 900.
    animation.setLocalPosition({640 + kBarSize.x / 2 + 50, kBarY, 0});
    manager.LoadingAnimation = &animation.addComponent<eng::GroupFade>();
    // The picture has its own node under the fading one, so Rotate turns only the picture.
    eng::Node& spinner = PictureChild(animation, "Spinner", "UI/loadingSpinner", {56, 56}, {0, 0}, 4);
    spinner.addComponent<Rotate>().axis = {0, 0, -1};
}

}  // namespace LoadingScene
