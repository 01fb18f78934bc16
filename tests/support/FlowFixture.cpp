// Taps on the flow's dialogs.
#include "support/FlowFixture.h"

#include <stdexcept>

#include "platform/input/Input.h"

namespace dc::test {

// Finds the confirmation button by name inside the open dialog's node tree and presses it with
// pointer 1, a frame each for press and release; a missing dialog or button throws.
void FlowFixture::confirm(DialogTypes type) {
    Dialog* dialog = openDialog(type);
    if (dialog == nullptr || dialog->_instantiatedGO == nullptr) {
        throw std::runtime_error("FlowFixture::confirm: the dialog is not open");
    }
    harness_.advance(0.5);  // its opening animation
    eng::Node* button = dialog->_instantiatedGO->findDeep(dialog->ConfirmButtonGOName);
    if (button == nullptr) {
        throw std::runtime_error("FlowFixture::confirm: the dialog has no confirmation button");
    }
    // Taken after the half second above, as the animation may still move the button until then.
    const eng::Vec3 at = button->worldPosition();
    engine().input().pointerDown(1, {at.x, at.y});
    harness_.advanceFrames(1);
    engine().input().pointerUp(1, {at.x, at.y});
    harness_.advanceFrames(1);
}

}  // namespace dc::test
