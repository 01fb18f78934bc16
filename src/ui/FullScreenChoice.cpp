// Switching full screen from the settings.
#include "ui/FullScreenChoice.h"

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

// Toggles full screen from a button and keeps the button's picture in step with the renderer's
// real state. start() finds the renderer and button, Toggle() switches and redraws, and update()
// redraws after a change made elsewhere. A copy takes just the picture names and finds its own
// renderer and button in start().
FullScreenChoice::FullScreenChoice(const FullScreenChoice& other)
    : eng::Cloneable<FullScreenChoice>(other),
      selectedPicture(other.selectedPicture),
      normalPicture(other.normalPicture) {}

void FullScreenChoice::start() {
    renderer_ = &engine().renderer();
    if (!renderer_->canSwitchFullscreen()) {
        node().setActive(false);
        return;
    }
    button_ = node().getComponent<eng::Button>();
    if (button_ != nullptr) {
        button_->onClick.add([this] { Toggle(); });
    }
    Show(renderer_->fullscreen());
}

void FullScreenChoice::update() {
    if (renderer_ != nullptr && renderer_->fullscreen() != shown_) {
        Show(renderer_->fullscreen());
    }
}

void FullScreenChoice::Toggle() {
    renderer_->toggleFullscreen();
    Show(renderer_->fullscreen());
}

void FullScreenChoice::Show(bool fullscreen) {
    // Recorded even without a button, so update() does not call this again every frame.
    shown_ = fullscreen;
    if (button_ == nullptr) {
        return;
    }
    button_->normal.picture = fullscreen ? selectedPicture : normalPicture;
    if (auto* sprite = node().getComponent<eng::Sprite>()) {
        sprite->picture = button_->normal.picture;
    }
}
