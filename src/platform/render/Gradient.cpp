// Gradient evaluation.
#include "platform/render/Gradient.h"

#include <algorithm>

namespace eng {

// Keeps colour keys ordered by time whenever they are set, so that evaluation can scan forward to
// the first key at or after t and blend from the one before it.
Gradient::Gradient(std::vector<GradientKey> keys) {
    setKeys(std::move(keys));
}

void Gradient::setKeys(std::vector<GradientKey> keys) {
    keys_ = std::move(keys);
    // Keys sharing a time keep their given order, making a hard step: the first one's colour
    // applies at that time, the last one's just after.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::evaluate(float t) const {
    if (keys_.empty()) {
        return Color::white();
    }
    if (t <= keys_.front().time) {
        return keys_.front().color;
    }
    for (size_t i = 1; i < keys_.size(); ++i) {
        if (t <= keys_[i].time) {
            const GradientKey& a = keys_[i - 1];
            const GradientKey& b = keys_[i];
            const float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with t = 0.3 give 0.25, a quarter of the way.
            return Color::lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1);
        }
    }
    return keys_.back().color;
}

}  // namespace eng
