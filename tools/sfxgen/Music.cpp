// The music loops: composition from a progression, and the instruments that play it.
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "Synth.h"

namespace sfx {

namespace {

// Turns a song description into a loop of samples. compose() draws a melody in scale degrees and
// converts it to MIDI notes at the end; renderSong() plays those notes and lays chords, bass and
// percussion under them on the same bar grid. These parts go into a buffer longer than the loop,
// foldLoop() wraps the tail onto the start, and the drone comes last because it is tuned to the
// finished length. Melody and noise both derive from the song's seed, so adding or reordering
// random draws changes the music that follows.
constexpr double kPi = 3.14159265358979323846;

double hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Times are in seconds. Inside compose() `midi` holds a scale degree, and becomes a real MIDI note
// only in its last loop.
struct Note {
    double at, length;
    int midi;
    float gain;
};

int degreeToMidi(const Song& s, int degree) {
    int n = int(s.mode.size());
    // Rounds the octave down for negative degrees too, so d stays a valid index: with seven steps,
    // degree -1 gives octave -1 and step 6, the seventh below the tonic.
    int oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    int d = degree - oct * n;
    return s.root + 12 * oct + s.mode[size_t(d)];
}

// Soft wind instrument: triangle and sine with breath and delayed vibrato.
Wave recorder(double f, double length, unsigned seed) {
    Wave w;
    w.resize(length + 0.08);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> uni(-1, 1);
    Svf breath;
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / kRate;
        double vib = 1 + 0.006 * std::min(1.0, t / 0.25) * std::sin(2 * kPi * 5.2 * t);
        // Adding up the phase step by step lets the vibrato bend the pitch without a jump in the
        // waveform.
        phase += f * vib / kRate;
        phase -= std::floor(phase);
        double tri = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        double s = 0.7 * tri + 0.3 * std::sin(2 * kPi * phase) + 0.05 * breath.step(uni(rng), f * 2, 0.6, 1);
        double env = std::min(1.0, t / 0.025) *
                     (t < length ? 1.0 - 0.15 * (t / length) : std::max(0.0, 1 - (t - length) / 0.08));
        w.samples[i] = float(s * env);
    }
    return w;
}

// Reedy crumhorn: a narrow pulse through a low-pass.
Wave crumhorn(double f, double length, unsigned seed) {
    Tone t;
    t.shape = Shape::Square;
    t.duty = 0.22;
    t.freq = f;
    t.attack = 0.015;
    t.sustain = length;
    t.decay = 0.07;
    // The cutoff follows the pitch, so high and low notes keep the same balance of overtones.
    t.lowpass = f * 5;
    t.resonance = 0.2;
    t.vibDepth = 0.004;
    t.vibSpeed = 5;
    t.seed = seed;
    Wave w = t.render();
    for (auto& s : w.samples)
        s *= 1.2f;
    return w;
}

std::vector<Note> compose(const Song& s) {
    std::mt19937 rng(s.seed);
    std::uniform_int_distribution<int> pick(0, 1000);
    // rhythm patterns in pulses (sums to pulsesPerBar)
    std::vector<std::vector<int>> rhythms;
    if (s.pulsesPerBar == 6)
        rhythms = {{2, 1, 2, 1}, {1, 1, 1, 2, 1}, {3, 2, 1}, {1, 1, 1, 1, 1, 1}, {2, 1, 3}};
    else if (s.pulsesPerBar == 8)
        rhythms = {{2, 2, 2, 2}, {1, 1, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {1, 1, 1, 1, 2, 2}};
    else
        rhythms = {{2, 2, 2}, {3, 1, 2}, {1, 1, 2, 2}, {2, 1, 1, 2}, {4, 2}};
    double pulse = 60.0 / s.bpm / s.pulsesPerBeat;
    int n = int(s.mode.size());
    // Phrase plan: A A' B A'' over groups of four bars; A' and A'' end on the tonic.
    std::vector<std::vector<Note>> phraseA, phraseB;
    // Consecutive bars share `deg`, so the line continues across bar lines. Both phrases draw from
    // the same generator, which makes the order of the two calls part of the tune.
    auto makePhrase = [&](int firstBar, int startDegree) {
        std::vector<std::vector<Note>> bars;
        int deg = startDegree;
        for (int b = 0; b < 4; ++b) {
            int chord = s.chords[size_t((firstBar + b) % s.chords.size())];
            const auto& r = rhythms[size_t(pick(rng) % rhythms.size())];
            std::vector<Note> bar;
            int at = 0;
            for (size_t k = 0; k < r.size(); ++k) {
                // Strong means that the note starts on a beat. The pattern {3, 2, 1} starts notes
                // at 0, 3 and 5: with three pulses to a beat the first two are strong, with two
                // only the first.
                bool strong = at % s.pulsesPerBeat == 0;
                if (strong) {
                    // land on a chord tone near the current note
                    int best = deg, bestDist = 99;
                    // Takes the nearest chord tone within 0 to n + 5; on a tie the earlier one in
                    // the list wins. From degree 4 over chord 6 in a seven-step mode, 6 is two
                    // steps away and 3 is one, so 3 is chosen.
                    for (int c : {chord, chord + 2, chord + 4, chord + n, chord + 2 + n, chord - n + 4})
                        if (std::abs(c - deg) < bestDist && c >= 0 && c <= n + 5) {
                            best = c;
                            bestDist = std::abs(c - deg);
                        }
                    deg = best;
                } else {
                    int step = (pick(rng) % 5) - 2;
                    // A weak note never repeats the previous degree by choice: a drawn 0 becomes a
                    // step up, which tilts the line upwards. Only the clamp below can hold it in
                    // place.
                    if (step == 0)
                        step = 1;
                    deg = std::clamp(deg + step, 0, n + 5);
                }
                // Sounding for 92% of its slot leaves a small gap before the next note.
                bar.push_back({at * pulse, r[k] * pulse * 0.92, deg, strong ? 1.0f : 0.8f});
                at += r[k];
            }
            bars.push_back(bar);
        }
        return bars;
    };
    phraseA = makePhrase(0, 4);
    phraseB = makePhrase(8, n);
    // Works on a copy, so the stored phrase keeps its own ending for the next time it is played.
    auto cadence = [&](std::vector<Note> bar, int target) {
        // the bar's last long note goes home
        bar.back().midi = target;
        return bar;
    };
    std::vector<Note> melody;
    double barLen = pulse * s.pulsesPerBar;
    for (int bar = 0; bar < s.bars; ++bar) {
        int section = (bar / 4) % 4;  // A A' B A''
        int inPhrase = bar % 4;
        std::vector<Note> notes = section == 2 ? phraseB[size_t(inPhrase)] : phraseA[size_t(inPhrase)];
        // A' and A'' close on degree n, the tonic an octave up, while B stops on degree 4, the
        // fifth, and so sounds unfinished. The first A gets the same open ending below.
        if (inPhrase == 3 && section != 0)
            notes = cadence(notes, section == 2 ? 4 : n);
        if (inPhrase == 3 && section == 0)
            notes = cadence(notes, 4);
        for (auto nt : notes) {
            nt.at += bar * barLen;
            nt.midi = degreeToMidi(s, nt.midi) + 12;
            melody.push_back(nt);
        }
    }
    return melody;
}

// Copies samples past `length` seconds onto the start, so the loop plays through its own seam.
void foldLoop(Wave& w, double length) {
    // The tail must not be longer than the loop itself, since samples are folded only once. A
    // buffer shorter than the loop is padded with silence by the resize.
    size_t L = size_t(length * kRate + 0.5);
    for (size_t i = L; i < w.size(); ++i)
        w.samples[i - L] += w.samples[i];
    w.samples.resize(L);
}

}  // namespace

Wave renderSong(const Song& s) {
    double pulse = 60.0 / s.bpm / s.pulsesPerBeat;
    double barLen = pulse * s.pulsesPerBar;
    double length = barLen * s.bars;
    Wave mixw;
    // The spare three seconds hold notes that ring past the last bar until foldLoop() wraps them.
    mixw.resize(length + 3.0);
    // Counts up with each noisy voice, so repeated notes differ slightly while the song still
    // renders the same on each run.
    unsigned seed = s.seed * 1000;
    // melody
    for (const auto& nt : compose(s)) {
        Wave v =
            s.lead == 0 ? recorder(hz(nt.midi), nt.length, seed++) : crumhorn(hz(nt.midi), nt.length, seed++);
        mixw.mix(v, nt.at, 0.32f * nt.gain);
    }
    int n = int(s.mode.size());
    for (int bar = 0; bar < s.bars; ++bar) {
        int chord = s.chords[size_t(bar % s.chords.size())];
        double t0 = bar * barLen;
        // lute: the chord strummed on each beat
        int beats = s.pulsesPerBar / s.pulsesPerBeat;
        for (int b = 0; b < beats; ++b) {
            for (int k = 0; k < 3; ++k) {
                // Tones past the octave drop by 12 semitones, keeping the chord in one register:
                // in the menu's mode, chord 6 gives degrees 6, 8 and 10, heard at 10, 2 and 5
                // semitones above the root.
                int midi = degreeToMidi(s, chord + 2 * k) - (chord + 2 * k >= n ? 12 : 0);
                mixw.mix(pluck(hz(midi), 0.9, b == 0 ? 0.7 : 0.5, seed++),
                         t0 + b * pulse * s.pulsesPerBeat + k * 0.012, b == 0 ? 0.2f : 0.13f);
            }
        }
        // bass on the first beat and a walk on the last
        int bassMidi = degreeToMidi(s, chord) - 24;
        Tone bass;
        bass.shape = Shape::Triangle;
        bass.freq = hz(bassMidi);
        bass.attack = 0.005;
        bass.sustain = pulse * s.pulsesPerBeat * 0.8;
        bass.decay = 0.2;
        mixw.mix(bass.render(), t0, 0.42f);
        Tone walk = bass;
        // Two scale steps above the chord's third, thus its fifth, leading into the next bar.
        walk.freq = hz(degreeToMidi(s, chord + 4) - 24);
        walk.sustain = pulse * s.pulsesPerBeat * 0.5;
        mixw.mix(walk.render(), t0 + (beats - 1) * pulse * s.pulsesPerBeat, 0.3f);
        // frame drum and tambourine
        for (int b = 0; b < beats; ++b) {
            double at = t0 + b * pulse * s.pulsesPerBeat;
            mixw.mix(drum(b == 0 ? 120 : 170, b == 0 ? 55 : 80, 0.3, 0.5, seed++), at, b == 0 ? 0.55f : 0.3f);
            // The tambourine falls on the last pulse of the beat, as an upbeat to the next one.
            mixw.mix(noiseSweep(7000, 5000, 0.08, 0.002, 0.5, seed++), at + pulse * (s.pulsesPerBeat - 1),
                     0.12f);
        }
    }
    foldLoop(mixw, length);
    // drone on tonic and fifth with a whole number of cycles in the loop, so it has no seam
    for (int k : {0, 7}) {
        double f = hz(s.root - 24 + k);
        // For the menu song, 73.42 Hz over 30 seconds is 2202.5 cycles; rounding to 2202 gives
        // 73.40 Hz, a shift too small to hear.
        f = std::round(f * length) / length;
        Svf lp;
        for (size_t i = 0; i < mixw.size(); ++i) {
            double ph = std::fmod(f * double(i) / kRate, 1.0);
            mixw.samples[i] += lp.step(float(1 - 2 * ph), 700, 0.2, 0) * 0.05f;
        }
    }
    return mixw;
}

std::vector<Song> songs() {
    std::vector<Song> list;
    Song menu;
    menu.file = "music_menu";
    menu.role = "the main menu's music loop";
    menu.bpm = 96;  // dotted quarter: a jig in 6/8
    menu.pulsesPerBar = 6;
    menu.pulsesPerBeat = 3;
    menu.root = 62;  // D dorian
    menu.mode = {0, 2, 3, 5, 7, 9, 10};
    menu.chords = {0, 6, 0, 4, 0, 6, 3, 4};
    // Three rounds of the eight chords. A multiple of eight bars makes the last phrase an A' or
    // A'', so the loop ends on the tonic; 20 bars would end on the open A.
    menu.bars = 24;
    menu.lead = 0;
    menu.seed = 7;
    list.push_back(menu);
    Song march;
    march.file = "music_match_1";
    march.role = "a match's music loop (one of the match list, drawn at random per match)";
    march.bpm = 132;
    march.pulsesPerBar = 8;
    march.pulsesPerBeat = 2;
    march.root = 55;  // G mixolydian
    march.mode = {0, 2, 4, 5, 7, 9, 10};
    march.chords = {0, 6, 0, 4, 0, 3, 6, 4};
    march.bars = 16;
    march.lead = 1;
    march.seed = 21;
    list.push_back(march);
    Song galliard;
    galliard.file = "music_match_2";
    galliard.role = "a match's music loop (one of the match list, drawn at random per match)";
    galliard.bpm = 100;  // three beats to a bar
    galliard.pulsesPerBar = 6;
    galliard.pulsesPerBeat = 2;
    galliard.root = 60;  // C major
    galliard.mode = {0, 2, 4, 5, 7, 9, 11};
    galliard.chords = {0, 4, 5, 3, 0, 3, 4, 0};
    galliard.bars = 16;
    galliard.lead = 0;
    galliard.seed = 33;
    list.push_back(galliard);
    return list;
}

}  // namespace sfx
