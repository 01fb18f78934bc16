// Sound building blocks of our sfxr-style generator: a tone with envelope, slides, vibrato, duty,
// arpeggio, filters and repeat; a formant voice for shouts and grunts; metal partials; a plucked string.
#pragma once

#include <cstdint>
#include <random>

#include "Wave.h"

namespace sfx {

enum class Shape { Square, Saw, Sine, Triangle, Noise };

// One synthesised tone. Times in seconds, frequencies in hertz, slides in octaves per second.
struct Tone {
    Shape shape = Shape::Square;
    double attack = 0.0, sustain = 0.1, punch = 0.0, decay = 0.1;  // envelope; punch lifts the sustain start
    double freq = 440, freqMin = 20;                               // start pitch; the slide stops at freqMin
    double slide = 0, deltaSlide = 0;                              // pitch change, and its change
    double vibDepth = 0, vibSpeed = 0;                             // vibrato as a share of the pitch
    double arpMul = 1, arpTime = 0;                                // pitch jumps by arpMul after arpTime
    double duty = 0.5, dutySweep = 0;                     // square wave duty and its change per second
    double lowpass = 0, lowpassSweep = 0, resonance = 0;  // cutoff (0 = open), octaves per second, 0..0.95
    double highpass = 0;                                  // cutoff (0 = off)
    double repeat = 0;                                    // restart the pitch every so many seconds
    double gain = 1;
    uint32_t seed = 1;  // noise seed, so every build writes the same file

    double length() const { return attack + sustain + decay; }
    Wave render() const;
};

// A sung or shouted syllable: a buzzing source through two vowel resonances, with breath.
struct Voice {
    double f0 = 140, f0End = 120;  // pitch of the voice at start and end
    double f1 = 700, f2 = 1200;    // first two formants at the start (the vowel)
    double f1End = 700, f2End = 1200;
    double length = 0.3, attack = 0.02, release = 0.12;
    double breath = 0.15;  // share of noise in the source
    double vibDepth = 0.02, vibSpeed = 6;
    double rasp = 0;  // growl: random pitch jitter
    uint32_t seed = 1;

    Wave render() const;
};

// A struck metal object (clang, bell, ting): inharmonic partials that decay.
Wave metal(double freq, double length, double brightness, uint32_t seed);
// A plucked string (lute, harp) by Karplus-Strong.
Wave pluck(double freq, double length, double brightness, uint32_t seed);
// A drum: a sine thump whose pitch falls, with a noise skin.
Wave drum(double freqStart, double freqEnd, double length, double noise, uint32_t seed);
// A filtered noise burst: whoosh, swish, dust; cutoff moves from `from` to `to` hertz.
Wave noiseSweep(double from, double to, double length, double attack, double q, uint32_t seed);

// A state-variable filter used by the blocks above.
struct Svf {
    double low = 0, band = 0;  // the two integrator states
    // Returns low, band or high pass output for one sample.
    float step(float in, double cutoff, double q, int mode);
};

}  // namespace sfx
