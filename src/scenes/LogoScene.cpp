// Assembling the logo scene.
#include "scenes/LogoScene.h"

#include "platform/render/Canvas.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "scenes/UiKit.h"
#include "shell/LogoScreen.h"

using namespace ui_kit;

namespace LogoScene {

// The timings are copied from a default Settings into the LogoScreen, which runs the sequence;
// this function only lays out the scene.
void build(eng::Scene& scene) {
    const Settings settings;
    eng::Node& canvas = scene.root().createChild("Canvas");
    canvas.addComponent<eng::Canvas>();
    PictureChild(canvas, "Backdrop", "UI/logoBackdrop", {1280, 720}, {640, 360}, -10);
    auto& logo = scene.root().createChild("LogoScreen").addComponent<LogoScreen>();
    logo.firstDelay = settings.firstDelay;
    logo.tweenDuration = settings.tweenDuration;
    logo.extraDelayAfterTween = settings.extraDelayAfterTween;
    // Only sprites in this list are handed over for tweening, and the backdrop is left out. The
    // pointers do not own the sprites, which belong to nodes under the canvas.
    logo.tweenThese = {
        PictureChild(canvas, "StudioLogo", "UI/studioLogo", {360, 300}, {640, 320}, 1)
            .getComponent<eng::Sprite>(),
    };
}

}  // namespace LogoScene
