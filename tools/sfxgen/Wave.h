// A mono sound buffer at the game's sample rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;

struct Wave {
    std::vector<float> samples;  // -1..1, mono

    size_t size() const { return samples.size(); }
    void resize(double seconds) { samples.assign(size_t(seconds * kRate + 0.5), 0.0f); }
    // Adds other into this buffer from `at` seconds on, growing the buffer as needed.
    void mix(const Wave& other, double at, float gain = 1.0f);
    float peak() const;
    float rms() const;
    // Scales the buffer so that its peak is `target` (a silent buffer stays silent).
    void normalize(float target);
    // Short fades at both ends so that no effect starts or stops with a click.
    void softEdges(double fadeIn = 0.002, double fadeOut = 0.01);
};

}  // namespace sfx
