// The count-down label.
#include "economy/TimeCounter.h"

#include <algorithm>
#include <string>

#include "platform/scene/Node.h"

namespace {
constexpr const char* kCountInvoke = "CountDown";
}

void TimeCounter::onEnable() {
    if (label == nullptr) {
        label = node().getComponent<eng::Label>();
    }
    counter = kStart;
    Show();
    cancelInvoke(kCountInvoke);
    // The first step comes a second after the label appears, so that the 10 is seen.
    invokeRepeating(kCountInvoke, 1, 1, [this] { Tick(); });
}

void TimeCounter::onDisable() {
    cancelInvoke(kCountInvoke);
}

void TimeCounter::Tick() {
    counter = std::max(counter - 1, 0);
    Show();
}

void TimeCounter::Show() {
    if (label != nullptr) {
        label->text = std::to_string(counter);
    }
}
