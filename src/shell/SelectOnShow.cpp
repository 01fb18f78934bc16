// Selecting the shown element.
#include "shell/SelectOnShow.h"

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/ui/TextInput.h"

// Focuses the text input on its own node at each enabling, or logs a warning when there is none.
void SelectOnShow::onEnable() {
    if (auto* input = node().getComponent<eng::TextInput>()) {
        input->focus();
    } else {
        eng::Log::warning("SelectOnShow on \"", node().name(), "\": nothing there can be selected");
    }
}
