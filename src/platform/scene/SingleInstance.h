// The rule for managers that exist once: the first one claims the static `instance` and survives scene
// changes; a later one destroys its own node at once.
#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

namespace eng {

// class GameplayManager : public eng::Component, public eng::SingleInstance<GameplayManager> {
//     void awake() override { if (!claimInstance(this)) return; ... }
//     void onDestroy() override { releaseInstance(this); }
// };
template <class T>
class SingleInstance {
public:
    static inline T* instance = nullptr;

protected:
    // Returns false (and destroys the node) when another instance already exists.
    static bool claimInstance(T* self, bool keepAcrossScenes = true) {
        if (instance && instance != self) {
            self->node().destroy();
            return false;
        }
        instance = self;
        if (keepAcrossScenes && self->node().parent()) {
            Engine::current().scenes().keepAcrossScenes(self->node());
        }
        return true;
    }
    static void releaseInstance(T* self) {
        if (instance == self) {
            instance = nullptr;
        }
    }
};

}  // namespace eng
