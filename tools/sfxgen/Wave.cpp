// Mono sound buffers: mixing, levels and soft edges.
#include "Wave.h"

#include <algorithm>
#include <cmath>

namespace sfx {

// Works in place on the samples; mix may push sums past -1..1, and normalize scales them back to a
// chosen peak.
void Wave::mix(const Wave& other, double at, float gain) {
    size_t start = size_t(std::max(0.0, at) * kRate);
    if (samples.size() < start + other.size())
        samples.resize(start + other.size(), 0.0f);
    for (size_t i = 0; i < other.size(); ++i)
        samples[start + i] += other.samples[i] * gain;
}

float Wave::peak() const {
    float p = 0;
    for (float s : samples)
        p = std::max(p, std::fabs(s));
    return p;
}

float Wave::rms() const {
    if (samples.empty())
        return 0;
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return float(std::sqrt(sum / samples.size()));
}

void Wave::normalize(float target) {
    float p = peak();
    // Near zero the division would overflow or lift mere rounding noise to full level.
    if (p < 1e-6f)
        return;
    float k = target / p;
    for (float& s : samples)
        s *= k;
}

// Each fade is capped at the sample count, so a very short clip is ramped over its whole length.
// The default 0.002 s covers 88 samples.
void Wave::softEdges(double fadeIn, double fadeOut) {
    size_t n = samples.size();
    size_t in = std::min(n, size_t(fadeIn * kRate)), out = std::min(n, size_t(fadeOut * kRate));
    for (size_t i = 0; i < in; ++i)
        samples[i] *= float(i) / float(in);
    // Counts back from the end, so the last sample becomes 0.
    for (size_t i = 0; i < out; ++i)
        samples[n - 1 - i] *= float(i) / float(out);
}

}  // namespace sfx
