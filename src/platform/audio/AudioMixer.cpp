// Decibel parameters of the mixer.
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Stores clamped decibel levels by name and converts them to linear gain only when asked, so a
// change takes effect at the next gain query.
void AudioMixer::setFloat(const std::string& parameter, float decibels) {
    parameters_[parameter] = std::clamp(decibels, kSilentDb, 20.f);
}

bool AudioMixer::getFloat(const std::string& parameter, float& decibels) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) {
        return false;
    }
    decibels = it->second;
    return true;
}

float AudioMixer::gain(const std::string& parameter) const {
    auto it = parameters_.find(parameter);
    return it == parameters_.end() ? 1.f : decibelsToGain(it->second);
}

float AudioMixer::decibelsToGain(float decibels) {
    // The formula alone would give 0.0001 at -80 dB, not true silence; -20 dB gives 0.1.
    if (decibels <= kSilentDb) {
        return 0;
    }
    return std::pow(10.f, decibels / 20.f);
}

}  // namespace eng
