// Moving the element under the engine's persistent root.
#include "shell/SurviveSceneChanges.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

void SurviveSceneChanges::start() {
    if (node().parent() != nullptr) {
        engine().scenes().keepAcrossScenes(node());
    }
}
