// The headless dialog screen.
#include "support/DialogScreen.h"

#include "platform/input/Input.h"
#include "platform/input/TapArea.h"
#include "platform/render/Canvas.h"
#include "platform/render/Sprite.h"

namespace dc::test {

// Builds a small dialog scene under the harness's root and turns taps and drags into events of
// pointer 0. The constructor hands the manager its inactive background template before running the
// first frame, so the components start with it in place. Tap and Drag run a frame after each
// event, so the engine handles a press before the move or release that follows.
DialogScreen::DialogScreen(HeadlessHarness& harness) : harness_(harness) {
    eng::Node& root = harness.root();
    gameplay_ = &root.createChild("GameplayManager").addComponent<GameplayManager>();
    uiRoot_ = &root.createChild("UI Root");
    uiRoot_->addComponent<eng::Canvas>().sortingOrder = 10;
    dialogs_ = &uiRoot_->createChild("DialogManager").addComponent<DialogManager>();
    eng::Node& background = root.createChild("DialogBackgroundTemplate");
    background.addComponent<eng::Sprite>().size = {1600, 1000};
    background.addComponent<eng::TapArea>().size = {1600, 1000};
    background.setActive(false);
    dialogs_->backgroundTemplate = &background;
    harness.advanceFrames(1);
}

void DialogScreen::Tap(const eng::Node& node) {
    // Read once, so press and release share a point even if the first frame moves the node.
    const eng::Vec3 at = node.worldPosition();
    eng::Input& input = harness_.engine().input();
    input.pointerDown(0, {at.x, at.y});
    harness_.advanceFrames(1);
    input.pointerUp(0, {at.x, at.y});
    harness_.advanceFrames(1);
}

void DialogScreen::Drag(eng::Vec2 from, eng::Vec2 step, int steps) {
    eng::Input& input = harness_.engine().input();
    input.pointerDown(0, from);
    harness_.advanceFrames(1);
    eng::Vec2 at = from;
    for (int i = 0; i < steps; ++i) {
        // From (100, 100) with step (0, 10) and 3 steps, the last move and the lift are both at
        // (100, 130).
        at = {at.x + step.x, at.y + step.y};
        input.pointerMove(0, at);
        harness_.advanceFrames(1);
    }
    input.pointerUp(0, at);
    harness_.advanceFrames(1);
}

}  // namespace dc::test
