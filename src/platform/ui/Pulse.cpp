// The breathing scale.
#include "platform/ui/Pulse.h"

#include "platform/scene/Node.h"

namespace eng {

// Swings the node's scale endlessly between its captured size and that size times 1 + amount, and
// puts the captured size back on disable, so turning it on and off never adds up.
void Pulse::start() {
    started_ = true;
    begin();
}

void Pulse::onEnable() {
    if (started_) {
        begin();
    }
}

void Pulse::begin() {
    if (running_) {
        return;
    }
    running_ = true;
    baseScale_ = node().localScale();
    tween_ = scaleTo(node(), baseScale_ * (1 + amount), period / 2,
                     {.ease = Ease::InOutSine, .pingPongCycles = -1});
}

void Pulse::onDisable() {
    if (!running_) {
        return;
    }
    running_ = false;
    cancelTween(tween_);
    node().setLocalScale(baseScale_);
}

}  // namespace eng
