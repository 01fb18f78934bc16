// The audio mixer's named volume parameters in decibels ("MusicVolume", "SFXVolume"): -80 is silent,
// 0 is full. Every source routed to a parameter is scaled by it.
#pragma once

#include <map>
#include <string>

namespace eng {

class AudioMixer {
public:
    static constexpr float kSilentDb = -80.f;

    // Unknown parameters are created; values are clamped to -80..20 dB.
    void setFloat(const std::string& parameter, float decibels);
    // False (and out untouched) for a parameter never set.
    bool getFloat(const std::string& parameter, float& decibels) const;
    // Linear gain of a parameter: 1 for 0 dB and for unknown parameters, 0 at -80 dB.
    float gain(const std::string& parameter) const;
    static float decibelsToGain(float decibels);

private:
    std::map<std::string, float> parameters_;
};

}  // namespace eng
