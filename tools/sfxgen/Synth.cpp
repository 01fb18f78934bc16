// The generator's oscillators, envelopes, filters and instruments.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {
// Computes sounds one sample at a time at kRate: two configurable voices, Tone and Voice, and four
// instruments with fixed recipes. Each render fills a new Wave from local state and a generator
// seeded by the caller, so equal settings and seed repeat the same sound. Except for metal(), they
// all shape their signal with Svf, which remembers past input between calls to step(); a signal
// therefore needs its own filter, fed in sample order.
constexpr double kPi = 3.14159265358979323846;
}

float Svf::step(float in, double cutoff, double q, int mode) {
    // Trapezoidal (zero-delay) state-variable filter: stable at any cutoff and resonance.
    double g = std::tan(kPi * std::clamp(cutoff, 10.0, kRate * 0.45) / kRate);
    // Damping falls as q rises: 0.88 gives 0.24, and the floor of 0.05 keeps q = 1 from ringing on
    // undamped.
    double k = std::clamp(2.0 * (1.0 - q), 0.05, 2.0);
    double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    double v3 = in - low;
    double v1 = a1 * band + a2 * v3;
    double v2 = low + a2 * band + a3 * v3;
    // Both outputs must be computed before the state moves on, as they use the old band and low.
    band = 2 * v1 - band;
    low = 2 * v2 - low;
    return float(mode == 0 ? v2 : (mode == 1 ? v1 : in - k * v1 - v2));
}

Wave Tone::render() const {
    Wave w;
    w.resize(length());
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> uni(-1.0f, 1.0f);
    double phase = 0, f = freq, slideNow = slide, d = duty, cutoff = lowpass;
    double sinceRepeat = 0, sinceStart = 0;
    float noiseValue = uni(rng);
    bool arpDone = false;
    Svf lp;
    double hpPrev = 0, hpOut = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / kRate;
        // A repeat restarts pitch, slide and arpeggio only. Phase, duty, filters and envelope run
        // on, so the tone retriggers without a click or a new attack.
        if (repeat > 0 && sinceRepeat >= repeat) {
            sinceRepeat = 0;
            f = freq;
            slideNow = slide;
            arpDone = false;
            sinceStart = 0;
        }
        if (!arpDone && arpTime > 0 && sinceStart >= arpTime) {
            f *= arpMul;
            arpDone = true;
        }
        slideNow += deltaSlide / kRate;
        // Slide is in octaves per second: at -1, 440 Hz reaches 220 Hz after one second.
        // deltaSlide changes that rate over time.
        f *= std::pow(2.0, slideNow / kRate);
        f = std::max(f, freqMin);
        double fv = f * (1.0 + vibDepth * std::sin(2 * kPi * vibSpeed * t));
        double prev = phase;
        phase += fv / kRate;
        if (phase >= 1.0)
            phase -= std::floor(phase);
        // Draws a new random level 16 times per cycle, so freq sets how coarse the noise is: 500
        // Hz gives 8000 levels a second. The first test catches the wrap at the cycle's end.
        if (shape == Shape::Noise && (phase < prev || std::fmod(phase * 16, 1.0) < std::fmod(prev * 16, 1.0)))
            noiseValue = uni(rng);
        d = std::clamp(d + dutySweep / kRate, 0.05, 0.95);
        float s = 0;
        switch (shape) {
            case Shape::Square:
                s = phase < d ? 0.6f : -0.6f;
                break;
            case Shape::Saw:
                s = float(1.0 - 2.0 * phase) * 0.7f;
                break;
            case Shape::Sine:
                s = float(std::sin(2 * kPi * phase));
                break;
            case Shape::Triangle:
                s = float(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
                break;
            case Shape::Noise:
                s = noiseValue * 0.8f;
                break;
        }
        if (lowpass > 0) {
            // The sweep is in octaves per second and counted from the start of the sound, so
            // `repeat` does not restart it.
            cutoff = std::max(30.0, lowpass * std::pow(2.0, lowpassSweep * t));
            s = lp.step(s, cutoff, resonance, 0);
        }
        if (highpass > 0) {
            // One-pole high-pass: it passes changes between samples and lets a steady level die
            // away.
            double a = 1.0 / (1.0 + 2 * kPi * highpass / kRate);
            hpOut = a * (hpOut + s - hpPrev);
            hpPrev = s;
            s = float(hpOut);
        }
        // Punch lifts the start of the sustain and fades out by its end: 0.5 gives 1.5, then 1.25
        // halfway, then 1. The decay curve falls quickly at first, to about 0.33 at its midpoint.
        // The tiny minimums avoid division by zero for stages of no length.
        double env;
        if (t < attack)
            env = t / std::max(attack, 1e-6);
        else if (t < attack + sustain)
            env = 1.0 + punch * (1.0 - (t - attack) / std::max(sustain, 1e-6));
        else
            env = std::pow(std::max(0.0, 1.0 - (t - attack - sustain) / std::max(decay, 1e-6)), 1.6);
        w.samples[i] = float(s * env * gain);
        sinceRepeat += 1.0 / kRate;
        sinceStart += 1.0 / kRate;
    }
    return w;
}

// Sends a buzzing source through three parallel band-passes, whose peaks act as the resonances of
// a mouth. The first two glide from their start to their end values over the sound, which moves
// the vowel; the third stays at 2600 Hz.
Wave Voice::render() const {
    Wave w;
    w.resize(length);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> uni(-1.0f, 1.0f);
    Svf r1, r2, r3;
    double phase = 0, jitter = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / kRate, k = t / length;
        // Each random pitch offset is held for 220 samples, which roughens the voice; a new one
        // per sample would be heard as hiss.
        if (i % 220 == 0)
            jitter = rasp * uni(rng);
        double f = (f0 + (f0End - f0) * k) * (1 + vibDepth * std::sin(2 * kPi * vibSpeed * t) + jitter);
        phase += f / kRate;
        phase -= std::floor(phase);
        // a glottal-like pulse: a saw softened at the top
        float src = float(1.0 - 2.0 * phase);
        src = src * (1.0f - float(breath)) + uni(rng) * float(breath);
        double a = f1 + (f1End - f1) * k, b = f2 + (f2End - f2) * k;
        float s = r1.step(src, a, 0.88, 1) * 1.0f + r2.step(src, b, 0.9, 1) * 0.6f +
                  r3.step(src, 2600, 0.85, 1) * 0.18f;
        // The product of the two ramps brings the voice to silence at `length`, even when attack
        // and release overlap.
        double env =
            std::min(1.0, t / std::max(attack, 1e-4)) * std::min(1.0, (length - t) / std::max(release, 1e-4));
        w.samples[i] = float(s * env * 1.6);
    }
    return w;
}

// Adds six decaying sines whose ratios are mostly not whole numbers, which the ear takes for
// struck metal rather than a string. Brightness scales all but the first partial.
Wave metal(double freq, double length, double brightness, uint32_t seed) {
    static const double ratios[] = {1.0, 2.76, 5.40, 8.93, 1.51, 3.9};
    static const double gains[] = {1.0, 0.6, 0.35, 0.2, 0.45, 0.25};
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jit(0.985, 1.015);
    Wave w;
    w.resize(length);
    for (int p = 0; p < 6; ++p) {
        double f = freq * ratios[p] * jit(rng), g = gains[p] * (p == 0 ? 1 : brightness);
        // Later partials in the table die sooner: the last one fades five times as fast as the
        // first.
        double decay = length / (1.0 + p * 0.8);
        for (size_t i = 0; i < w.size(); ++i) {
            double t = double(i) / kRate;
            w.samples[i] += float(g * std::sin(2 * kPi * f * t) * std::exp(-t * 5.0 / decay));
        }
    }
    // a short click of the strike
    std::uniform_real_distribution<float> uni(-1, 1);
    for (size_t i = 0; i < std::min<size_t>(w.size(), 300); ++i)
        w.samples[i] += uni(rng) * 0.5f * (1 - i / 300.0f);
    return w;
}

// Karplus-Strong string: a delay line one period long starts as filtered noise and is read round
// and round, losing a little at each pass.
Wave pluck(double freq, double length, double brightness, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> uni(-1, 1);
    // A whole number of samples, so the pitch is slightly rounded, more noticeably on high notes.
    size_t period = std::max<size_t>(2, size_t(kRate / freq + 0.5));
    std::vector<float> line(period);
    Svf shape;
    for (auto& v : line)
        v = shape.step(uni(rng), 800 + 5000 * brightness, 0.2, 0);
    Wave w;
    w.resize(length);
    size_t pos = 0;
    float last = 0;
    double damping = 0.996 - (1 - brightness) * 0.006;
    for (size_t i = 0; i < w.size(); ++i) {
        float cur = line[pos];
        // Averaging neighbouring samples wears down the high overtones first, as on a real string.
        // Damping takes the rest: brightness 0.7 keeps 0.9942 per pass, 0.5 keeps 0.993.
        float next = float(0.5 * (cur + last) * damping);
        last = cur;
        line[pos] = next;
        pos = (pos + 1) % period;
        w.samples[i] = cur;
    }
    w.softEdges(0.001, 0.05);
    return w;
}

Wave drum(double freqStart, double freqEnd, double length, double noise, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> uni(-1, 1);
    Wave w;
    w.resize(length);
    double phase = 0;
    Svf skin;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / kRate, k = t / length;
        // The pitch drops fast whatever the length: from 120 to 55 Hz, it is near 58 Hz after 0.1
        // seconds.
        double f = freqEnd + (freqStart - freqEnd) * std::exp(-t * 30);
        phase += f / kRate;
        double body = std::sin(2 * kPi * phase) * std::exp(-k * 5);
        // The slap of the skin fades in absolute time, to about 2% after 0.1 seconds, while the
        // body above stretches with `length`.
        double n = skin.step(uni(rng), 3000, 0.3, 1) * std::exp(-t * 40) * noise;
        w.samples[i] = float(body + n);
    }
    return w;
}

Wave noiseSweep(double from, double to, double length, double attack, double q, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> uni(-1, 1);
    Wave w;
    w.resize(length);
    Svf f;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / kRate, k = t / length;
        // Moves by equal ratios, so the sweep sounds even: 7000 to 5000 Hz passes about 5916
        // halfway. Both ends must be above zero.
        double cutoff = from * std::pow(to / from, k);
        double env = std::min(1.0, t / std::max(attack, 1e-4)) * std::pow(1 - k, 1.5);
        w.samples[i] = float(f.step(uni(rng), cutoff, q, 1) * env * 2.0);
    }
    return w;
}

}  // namespace sfx
