// Recipes of every sound effect. Short and punchy: most clips are well under a second.
#include "Effects.h"

#include <cmath>
#include <random>

#include "Synth.h"

namespace sfx {

namespace {

// The recipe is taken by copy, so rendering cannot alter the caller's Tone. The effects below
// count on that: they render one Tone, then copy or reuse it for the next note.
Wave tone(Tone t) {
    return t.render();
}

// Layers waves by mixing each into an initially empty wave at its start time in seconds. Start
// times are absolute, not gaps between parts, so parts given 0 sound together and a later part may
// overlap an earlier one. {0, x}, {0.08, y} starts y 0.08 s in, however long x is.
Wave seq(std::initializer_list<std::pair<double, Wave>> parts) {
    Wave w;
    for (const auto& [at, part] : parts)
        w.mix(part, at);
    return w;
}

// A vowel by name: formants (F1, F2) of a, e, i, o, u.
void vowel(char v, double& f1, double& f2) {
    // Both outputs are set on every path. The last branch serves 'u' and also takes any letter not
    // listed, so a mistyped vowel sounds like 'u' instead of failing.
    switch (v) {
        case 'a':
            f1 = 780;
            f2 = 1250;
            break;
        case 'e':
            f1 = 500;
            f2 = 1800;
            break;
        case 'i':
            f1 = 320;
            f2 = 2300;
            break;
        case 'o':
            f1 = 520;
            f2 = 900;
            break;
        default:
            f1 = 350;
            f2 = 750;
            break;
    }
}

// One voice gliding from pitch f0 to f0End while its formants move from the first vowel to the
// second; pass the same vowel twice for a steady one. The grunts, cries and crowds below all come
// from here, so a change to the fixed attack is heard in all of them.
Wave shout(double f0, double f0End, char from, char to, double length, double breath, double rasp,
           uint32_t seed) {
    Voice v;
    v.f0 = f0;
    v.f0End = f0End;
    vowel(from, v.f1, v.f2);
    vowel(to, v.f1End, v.f2End);
    v.length = length;
    v.attack = 0.015;
    // Scales with the length so that short grunts still fade out: 0.16 s gives 0.072 s and 0.55 s
    // gives about 0.25 s. With the fixed attack of 0.015 s, even the shortest shout used here
    // keeps time between the two.
    v.release = length * 0.45;
    v.breath = breath;
    v.rasp = rasp;
    v.seed = seed;
    return v.render();
}

// A crowd of `n` voices shouting together, spread over `spread` seconds.
Wave crowd(int n, double base, double length, double spread, uint32_t seed) {
    // One generator drives the pitch, length, start and loudness of the voices, while each voice
    // gets seed + i for its own rendering. Adding a draw inside the loop therefore shifts the
    // values of all voices after it.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    Wave w;
    const char vowels[] = "aaoe";
    for (int i = 0; i < n; ++i) {
        // Start pitches lie between 0.8 and 1.4 times the base, so a base of 170 gives 136 to 238.
        // Each voice then rises to 1.15 to 1.35 times its own start, and all of them end on 'a',
        // which makes the separate voices read as one cry.
        double f = base * (0.8 + 0.6 * u(rng));
        char a = vowels[i % 4];
        w.mix(
            shout(f, f * (1.15 + 0.2 * u(rng)), a, 'a', length * (0.8 + 0.3 * u(rng)), 0.25, 0.04, seed + i),
            spread * u(rng), float(0.7 + 0.3 * u(rng)));
    }
    // A bed of breath noise under the voices. Its gain grows with the square root of n, as the
    // level of unrelated voices does: 0.5 for 4 voices, 0.75 for 9, about 1.06 for 18. The offset
    // of 99 keeps its seed apart from the voices' seeds up to 99 voices.
    w.mix(noiseSweep(600, 2400, length, 0.05, 0.2, seed + 99), 0, 0.25f * std::sqrt(float(n)));
    return w;
}

// Everything that makes one army sound like itself.
struct ArmyVoice {
    // Becomes the prefix of the army's clip files, as in "vikings_death", and is also put into
    // their role texts, so renaming an army renames its clips.
    std::string name;
    double pitch;    // voice pitch
    double rasp;     // growl
    char vowelHit;   // vowel of the grunt
    // Read by the ringing kinds 1, 2 and 4; the axe and the club end in a drum with pitches of its
    // own.
    double weapon;   // weapon's ring or swish pitch
    int weaponKind;  // 0 axe, 1 katana, 2 sword, 3 club, 4 scimitar
};

// A swing is a noise sweep followed by an impact. The impact starts 0.02 to 0.04 s before the
// sweep has run out, so the two join without a gap: the axe's sweep lasts 0.18 s and its chunk
// comes at 0.14 s. When a sweep's length changes, its impact time has to move along.
Wave weaponSwing(const ArmyVoice& a, uint32_t seed) {
    switch (a.weaponKind) {
        case 0:  // axe: heavy whoosh and a wooden chunk
            return seq({{0, noiseSweep(500, 2200, 0.18, 0.05, 0.5, seed)},
                        {0.14, drum(260, 120, 0.12, 0.8, seed + 1)}});
        case 1:  // katana: a fast high swish with a thin ring
            return seq({{0, noiseSweep(2500, 7000, 0.12, 0.02, 0.6, seed)},
                        {0.09, metal(a.weapon, 0.25, 0.8, seed + 2)}});
        case 2:  // sword: swish and a clang
            return seq({{0, noiseSweep(1200, 4000, 0.12, 0.03, 0.5, seed)},
                        {0.1, metal(a.weapon, 0.4, 0.7, seed + 3)}});
        case 3:  // club: a low whoosh and a dull thump
            return seq({{0, noiseSweep(300, 1200, 0.2, 0.06, 0.45, seed)},
                        {0.16, drum(140, 60, 0.18, 0.5, seed + 4)}});
        default:  // scimitar: a curved swish and a bright ring
            return seq({{0, noiseSweep(1800, 5200, 0.14, 0.03, 0.6, seed)},
                        {0.11, metal(a.weapon, 0.3, 0.9, seed + 5)}});
    }
}

}  // namespace

// Builds the clips one after another, each rendered from a recipe and appended through add() with
// its file name, the event it belongs to, its level and whether it loops. Noise and voices use
// fixed seeds, so a recipe can be adjusted without changing the random input of its neighbours;
// the army clips are the exception, as they share a running seed.
std::vector<Clip> buildEffects() {
    std::vector<Clip> clips;
    // Takes the wave by value and moves it into the list. A caller that passes a named wave hands
    // over a copy and can go on using it, as coins is reused below.
    auto add = [&](std::string file, std::string role, Wave w, float level = 0.8f, bool loop = false) {
        clips.push_back({std::move(file), std::move(role), std::move(w), level, loop});
    };

    // ---- board
    const double drawPitch[] = {520, 587, 659};
    for (int i = 0; i < 3; ++i) {
        Tone t;
        t.shape = Shape::Square;
        t.duty = 0.3;
        t.freq = drawPitch[i];
        t.slide = 3.0;
        t.attack = 0.002;
        t.sustain = 0.03;
        t.decay = 0.09;
        t.punch = 0.4;
        t.lowpass = 5000;
        // All three layers start at once: the square tone, a pluck an octave above it (1040 for
        // the 520 variant) and a very short scratch of noise. The seeds 11 + i and 21 + i give
        // each variant its own.
        Wave w = seq({{0, tone(t)},
                      {0, pluck(drawPitch[i] * 2, 0.18, 0.8, 11 + i)},
                      {0, noiseSweep(3000, 6000, 0.04, 0.002, 0.4, 21 + i)}});
        add("line_draw_" + std::to_string(i + 1),
            "a line is drawn (the board's line-draw list; one is picked per line)", w);
    }
    for (int i = 0; i < 2; ++i) {
        Tone t;
        t.shape = Shape::Sine;
        t.freq = i == 0 ? 1320 : 1480;
        t.attack = 0.001;
        t.sustain = 0.01;
        t.decay = 0.04;
        add("line_hover_" + std::to_string(i + 1),
            "the finger moves onto a free line (the board's hover list)", tone(t), 0.45f);
    }
    {
        Tone a;
        a.shape = Shape::Square;
        a.duty = 0.25;
        a.freq = 784;
        // 784 times 1.335 is about 1047. The two metal layers lie an octave above this pair, at
        // 1568 and 2093, and the second enters at 0.05 s, close to arpTime, so changing freq or
        // arpMul alone puts the ring out of tune.
        a.arpMul = 1.335;
        a.arpTime = 0.06;
        a.sustain = 0.12;
        a.decay = 0.2;
        a.lowpass = 6000;
        Wave w = seq({{0, tone(a)}, {0, metal(1568, 0.5, 0.5, 31)}, {0.05, metal(2093, 0.45, 0.4, 32)}});
        add("box_closed", "a box gets its fourth side and is tinted in the closer's colour", w, 0.75f);
    }
    // ---- turns and the opening
    {
        Tone a;
        a.shape = Shape::Triangle;
        a.freq = 523;
        a.sustain = 0.07;
        a.decay = 0.08;
        // Copies of the first tone keep shape and timing equal, so only the pitches tell the two
        // turn sounds apart: 523 to 784 rises for the player, 659 to 440 falls for the opponent.
        Tone b = a;
        b.freq = 784;
        add("switch_turn_to_player", "the turn passes to the player (after the opponent moved)",
            seq({{0, tone(a)}, {0.08, tone(b)}}), 0.7f);
        Tone c = a;
        c.freq = 659;
        Tone d = a;
        d.freq = 440;
        add("switch_turn_to_opponent", "the turn passes to the opponent (after the player moved)",
            seq({{0, tone(c)}, {0.08, tone(d)}}), 0.6f);
    }
    {
        Wave w = seq({{0, drum(900, 700, 0.06, 0.6, 41)}, {0.25, drum(700, 560, 0.06, 0.6, 42)}});
        add("time_warning", "tick-tock while the last seconds of a turn run out", w, 0.6f);
    }
    {
        Tone beep;
        beep.shape = Shape::Square;
        beep.duty = 0.4;
        beep.freq = 660;
        beep.attack = 0.003;
        beep.sustain = 0.12;
        beep.decay = 0.15;
        beep.lowpass = 3000;
        add("countdown", "each digit of the 3-2-1 count-down",
            seq({{0, drum(160, 70, 0.3, 0.5, 51)}, {0, tone(beep)}}), 0.8f);
    }
    {
        // Roulette ticks: exactly 12 ticks in one second, so the loop repeats without a seam.
        Wave w;
        // Reserves the whole second first. The last tick starts at 11/12 = 0.917 s and is only
        // 0.03 s long, so the ticks alone would leave the loop short and its first tick would come
        // back too early.
        w.resize(1.0);
        for (int i = 0; i < 12; ++i) {
            // Even ticks are higher and louder, odd ones lower and softer. As 12 is even, the loop
            // ends on a low tick and restarts on a high one, so the alternation carries on over
            // the seam. An odd number of ticks would put two high ones together.
            Wave tick = seq({{0, drum(2200 - (i % 2) * 500, 1500, 0.03, 0.4, 60 + i)}});
            w.mix(tick, i / 12.0, i % 2 ? 0.7f : 1.0f);
        }
        // Pins the length to exactly one second of samples, whatever the mixing has left, because
        // any extra sample would delay the next round.
        w.samples.resize(size_t(kRate));
        add("choosing_turn", "looping ticks while the roulette picks who starts", w, 0.6f, true);
    }
    {
        Wave w = seq({{0, metal(880, 1.0, 0.5, 71)},
                      {0, metal(1320, 0.8, 0.3, 72)},
                      {0, drum(120, 60, 0.3, 0.2, 73)}});
        add("turn_choosed", "the roulette stops on the starting side", w, 0.75f);
    }
    // ---- battle flow
    {
        Wave roll;
        // Fourteen hits 0.045 s apart, swelling from gain 0.3 to 0.95. The next beat would fall at
        // 14 * 0.045 = 0.63 s, which is where the brass and the big drum come in; change the count
        // or the spacing and 0.63 has to follow.
        for (int i = 0; i < 14; ++i)
            roll.mix(drum(200, 90, 0.12, 0.7, 80 + i), i * 0.045, 0.3f + 0.05f * i);
        Tone brass;
        brass.shape = Shape::Saw;
        brass.freq = 196;
        brass.attack = 0.03;
        brass.sustain = 0.35;
        brass.decay = 0.4;
        brass.lowpass = 600;
        brass.lowpassSweep = 2;
        brass.vibDepth = 0.01;
        brass.vibSpeed = 5;
        Tone fifth = brass;
        fifth.freq = 293.7;
        Wave w =
            seq({{0, roll}, {0.63, tone(brass)}, {0.63, tone(fifth)}, {0.63, drum(110, 45, 0.6, 0.6, 95)}});
        add("battle_start_dialog", "the board is full and the battle is prepared (shield and flash)", w,
            0.85f);
    }
    {
        Tone horn;
        horn.shape = Shape::Saw;
        horn.freq = 110;
        horn.attack = 0.25;
        horn.sustain = 1.1;
        horn.decay = 0.6;
        horn.lowpass = 380;
        horn.lowpassSweep = 0.8;
        horn.resonance = 0.3;
        horn.vibDepth = 0.008;
        horn.vibSpeed = 4.5;
        horn.arpMul = 1.335;
        horn.arpTime = 0.55;
        // Copied once the horn is fully set, so both horns share envelope, vibrato and the pitch
        // change and move together an octave apart.
        Tone low = horn;
        low.freq = 55;
        low.gain = 0.5;
        add("war_horn", "the shield has flown off: the war horn opens the battle",
            seq({{0, tone(horn)}, {0, tone(low)}}), 0.85f);
    }
    // The three cries grow together in voices (4, 9, 18), length, spread and level while the base
    // pitch drops. Their seeds are 20 apart, which leaves room for the 18 voices of the largest
    // without sharing a seed among the cries.
    add("rush_cry_small", "few soldiers are left on one side: a small war cry", crowd(4, 170, 0.7, 0.12, 100),
        0.75f);
    add("rush_cry_medium", "several soldiers are left on one side: a louder war cry",
        crowd(9, 160, 0.9, 0.2, 120), 0.8f);
    add("rush_cry_large", "many soldiers are left on one side: the army roars", crowd(18, 150, 1.2, 0.3, 140),
        0.85f);
    // ---- results
    {
        Wave w;
        const double notes[] = {523.3, 659.3, 784.0, 1046.5};
        // Notes start 0.14 s apart, so the fourth comes at 3 * 0.14 = 0.42 s. Only that one is
        // held and given vibrato, and the drum and the ring below are placed at the same 0.42 s to
        // land on it.
        for (int i = 0; i < 4; ++i) {
            Tone t;
            t.shape = Shape::Square;
            t.duty = 0.35;
            t.freq = notes[i];
            t.attack = 0.01;
            t.sustain = i == 3 ? 0.5 : 0.09;
            t.decay = i == 3 ? 0.5 : 0.06;
            t.lowpass = 4000;
            t.vibDepth = i == 3 ? 0.012 : 0;
            t.vibSpeed = 6;
            w.mix(tone(t), i * 0.14);
            Tone h = t;
            h.shape = Shape::Triangle;
            h.freq = notes[i] / 2;
            w.mix(tone(h), i * 0.14, 0.6f);
        }
        w.mix(drum(150, 60, 0.4, 0.6, 150), 0.42);
        w.mix(metal(2093, 1.0, 0.4, 151), 0.42, 0.4f);
        add("win", "the player won the match", w, 0.85f);
    }
    {
        Wave w;
        const double notes[] = {392, 370, 349, 330};
        // The notes are played at half the listed pitch, 196 down to 165, and 0.32 s apart. The
        // last one is longer, wavers more and alone gets a slide, so the phrase sags at its end.
        for (int i = 0; i < 4; ++i) {
            Tone t;
            t.shape = Shape::Saw;
            t.freq = notes[i] / 2;
            t.attack = 0.02;
            t.sustain = i == 3 ? 0.6 : 0.22;
            t.decay = 0.2;
            t.lowpass = 900;
            t.vibDepth = i == 3 ? 0.03 : 0.005;
            t.vibSpeed = 7;
            if (i == 3)
                t.slide = -0.4;
            w.mix(tone(t), i * 0.32);
        }
        add("lose", "the player lost the match", w, 0.8f);
    }
    // ---- castles
    for (int i = 0; i < 3; ++i) {
        Wave w = seq({{0, drum(90 + 15 * i, 40, 0.5, 0.9, 160 + i)},
                      {0, noiseSweep(1800, 200, 0.45, 0.005, 0.3, 170 + i)},
                      {0.08, noiseSweep(4000, 1500, 0.2, 0.01, 0.2, 180 + i)}});
        add("castle_hit_" + std::to_string(i + 1), "a soldier strikes a castle (the castle's hit list)", w,
            0.85f);
    }
    {
        Wave w = seq({{0, drum(70, 30, 1.4, 1.0, 190)}, {0, noiseSweep(1200, 80, 1.8, 0.01, 0.3, 191)}});
        // Nine bursts of rubble from 0.15 s to 1.19 s, each 0.12 s long, so the last is over at
        // 1.31 s while the 1.8 s rumble beneath is still sounding.
        for (int i = 0; i < 9; ++i)
            w.mix(noiseSweep(3000, 900, 0.12, 0.005, 0.4, 200 + i), 0.15 + i * 0.13, 0.5f);
        add("castle_destroyed", "a castle falls", w, 0.9f);
    }
    // ---- soldiers, per army
    const ArmyVoice armies[] = {{"vikings", 105, 0.03, 'o', 700, 0},
                                {"ninjas", 185, 0.0, 'a', 2400, 1},
                                {"knights", 125, 0.01, 'o', 1200, 2},
                                {"wildlings", 92, 0.09, 'a', 400, 3},
                                {"parsarmy", 150, 0.015, 'e', 1600, 4}};
    // Runs on through all armies. One army takes 18 values: 6 for spawning, 4 for attacks, 4 for
    // damage, 3 for death and 1 for the rush, so vikings use 1000 to 1017 as running values and
    // ninjas begin at 1018. Adding or removing a seeded layer gives new seeds to everything after
    // it. Braced lists are evaluated left to right, so the increments inside seq() happen in the
    // written order.
    uint32_t seed = 1000;
    for (const auto& a : armies) {
        std::string p = a.name + "_";
        for (int i = 0; i < 2; ++i) {
            // Impact and dust come first and the shout follows at 0.12 s. The second variant
            // starts higher but ends on the same pitch: for vikings 126 to 157.5, then 141.75 to
            // 157.5.
            Wave w = seq({{0, drum(180, 60, 0.25, 0.8, seed++)},
                          {0, noiseSweep(900, 200, 0.3, 0.004, 0.3, seed++)},
                          {0.12, shout(a.pitch * (1.2 + 0.15 * i), a.pitch * 1.5, 'a', i ? 'i' : 'a', 0.22,
                                       0.2, a.rasp, seed++)}});
            // The first variant has no number and the second ends in "_2", as with damage; the
            // attack clips are numbered from 1 instead.
            add(p + (i ? "spawn_2" : "spawn"), "a " + a.name + " soldier lands on its box (creation clips)",
                w, 0.75f);
        }
        for (int i = 0; i < 2; ++i) {
            // Both variants use the army's one weapon recipe, so they differ by their seed and by
            // the pitch of the grunt laid over the swish.
            Wave w = weaponSwing(a, seed++);
            w.mix(shout(a.pitch * (1.3 + 0.1 * i), a.pitch * 1.1, 'a', 'o', 0.16, 0.25, a.rasp, seed++), 0.02,
                  0.6f);
            add(p + "attack_" + std::to_string(i + 1),
                "a " + a.name + " soldier strikes in a fight (attack clips)", w, 0.75f);
        }
        for (int i = 0; i < 2; ++i) {
            // A blow and a falling grunt on the army's own vowel, closing to 'u'. For vikings the
            // first goes from about 110 to 84.
            Wave w = seq({{0, drum(300, 120, 0.08, 1.0, seed++)},
                          {0.02, shout(a.pitch * (1.05 + 0.1 * i), a.pitch * 0.8, a.vowelHit, 'u', 0.2, 0.3,
                                       a.rasp + 0.02, seed++)}});
            add(p + (i ? "damage_2" : "damage"), "a " + a.name + " soldier is hit (damage clips)", w, 0.7f);
        }
        {
            // The voice falls to less than half its pitch, 136.5 to 63 for vikings, and lasts 0.55
            // s. The body hits the ground at 0.45 s, before the voice has died away.
            Wave w =
                seq({{0, shout(a.pitch * 1.3, a.pitch * 0.6, 'a', 'o', 0.55, 0.3, a.rasp + 0.02, seed++)},
                     {0.45, drum(120, 50, 0.3, 0.7, seed++)},
                     {0.45, noiseSweep(1500, 200, 0.3, 0.005, 0.3, seed++)}});
            add(p + "death", "a " + a.name + " soldier falls (death clip)", w, 0.75f);
        }
        {
            Wave w = shout(a.pitch * 1.4, a.pitch * 1.9, 'o', 'a', 0.32, 0.2, a.rasp, seed++);
            add(p + "rush", "a " + a.name + " soldier sprints at a clear way ahead (rush-cry clips)", w,
                0.6f);
        }
    }
    // ---- opponent search, menus, dialogs
    {
        Tone t;
        t.shape = Shape::Square;
        t.duty = 0.2;
        t.freq = 1046;
        t.sustain = 0.015;
        t.decay = 0.04;
        t.lowpass = 5000;
        add("opponent_random_change", "the search screen flips to another random opponent", tone(t), 0.5f);
        Wave w;
        const double notes[] = {659.3, 784, 987.8, 1318.5};
        // Four plucks 0.07 s apart. The ring below enters at 4 * 0.07 = 0.28 s, one step after the
        // last pluck, and repeats its pitch.
        for (int i = 0; i < 4; ++i)
            w.mix(pluck(notes[i], 0.6, 0.8, 300 + i), i * 0.07);
        w.mix(metal(1318.5, 0.9, 0.4, 310), 0.28, 0.5f);
        add("opponent_found", "the search ends: the opponent is found", w, 0.8f);
    }
    {
        Tone t;
        t.shape = Shape::Sine;
        t.freq = 900;
        t.slide = -2;
        t.sustain = 0.005;
        t.decay = 0.035;
        add("ui_click", "a button is pressed", seq({{0, tone(t)}, {0, drum(2500, 1800, 0.02, 0.5, 320)}}),
            0.6f);
        add("dialog_open", "a dialog opens",
            seq({{0, noiseSweep(400, 3000, 0.16, 0.04, 0.5, 330)}, {0.1, pluck(784, 0.3, 0.7, 331)}}), 0.6f);
        add("dialog_close", "a dialog closes", noiseSweep(3000, 400, 0.14, 0.01, 0.5, 340), 0.5f);
        add("carousel_center", "the army page centres a card",
            seq({{0, pluck(587, 0.35, 0.7, 350)}, {0.04, pluck(880, 0.35, 0.7, 351)}}), 0.6f);
        // Heard in three clips: on its own, under the purchase and inside the reward chest. A
        // change here changes all of them.
        Wave coins;
        for (int i = 0; i < 6; ++i)
            coins.mix(metal(2200 + 300 * (i % 3), 0.25, 0.6, 360 + i), i * 0.06, 0.6f);
        add("coins", "coins are counted up (results, reward, store)", coins, 0.7f);
        Tone up;
        up.shape = Shape::Triangle;
        up.freq = 440;
        up.slide = 2.5;
        up.sustain = 0.2;
        up.decay = 0.15;
        up.vibDepth = 0.02;
        up.vibSpeed = 12;
        add("xp_gain", "the XP bar fills after a match", tone(up), 0.6f);
        Wave lvl;
        // Shared with the reward chest below, which plays notes[1] to notes[4]; shortening this
        // list would make that loop read past its end.
        const double notes[] = {523.3, 659.3, 784, 1046.5, 1318.5};
        for (int i = 0; i < 5; ++i)
            lvl.mix(pluck(notes[i], 0.7, 0.9, 370 + i), i * 0.08);
        lvl.mix(metal(2093, 1.2, 0.4, 380), 0.4, 0.5f);
        add("level_up", "the player reaches a new level", lvl, 0.8f);
        add("purchase", "an army, a castle or energy is bought",
            seq({{0, coins}, {0.2, metal(1568, 0.8, 0.5, 390)}}), 0.75f);
        Tone no;
        no.shape = Shape::Square;
        no.freq = 180;
        no.sustain = 0.08;
        no.decay = 0.06;
        no.repeat = 0.14;
        no.lowpass = 1200;
        add("not_enough_coins", "a purchase is refused: not enough coins",
            seq({{0, tone(no)}, {0.15, tone(no)}}), 0.6f);
        Wave energy;
        // The same rising tone as the XP bar, softer and with a ring added, so the two gains sound
        // related.
        energy.mix(tone(up), 0, 0.7f);
        energy.mix(metal(1760, 0.6, 0.3, 395), 0.1, 0.5f);
        add("energy_refill", "an energy point is added", energy, 0.7f);
        Wave chest = seq({{0, drum(200, 90, 0.15, 0.8, 400)},
                          {0.12, noiseSweep(800, 300, 0.2, 0.01, 0.3, 401)},
                          {0.25, coins}});
        for (int i = 0; i < 4; ++i)
            chest.mix(pluck(notes[i + 1], 0.7, 0.9, 410 + i), 0.3 + i * 0.07, 0.7f);
        add("reward_open", "the daily reward chest opens", chest, 0.8f);
    }
    // ---- ambience of the match scene
    {
        // Wind: filtered noise whose cutoff breathes; written as a loop with a cross-faded seam.
        Wave wind;
        // A quarter of a second longer than the 8 s loop set below; the surplus is the material
        // for the cross-fade at the seam.
        wind.resize(8.25);
        std::mt19937 rng(500);
        std::uniform_real_distribution<float> uni(-1, 1);
        // Lives outside the loop because the filter carries its state from sample to sample; a
        // fresh one per sample would not filter the noise.
        Svf f;
        for (size_t i = 0; i < wind.size(); ++i) {
            double t = double(i) / kRate;
            // The periods of 4 and 1.6 s, and the 8 s of the loudness, fit into the loop 2, 5 and
            // 1 times. At 8 s cutoff and level are thus back where they began, and a period that
            // does not divide 8 would make the seam audible. The cutoff stays within 50 to 950, so
            // the two swings must not add up to 500 or more.
            double cutoff =
                500 + 300 * std::sin(2 * 3.14159265 * t / 4.0) + 150 * std::sin(2 * 3.14159265 * t / 1.6);
            wind.samples[i] =
                f.step(uni(rng), cutoff, 0.5, 1) * float(0.8 + 0.2 * std::sin(2 * 3.14159265 * t / 8.0));
        }
        add("ambient_wind_loop", "the match scene's background loop", wind, 0.3f, true);
        // Has to follow the wind's add() directly, since it reaches that clip as the last in the
        // list.
        clips.back().loopLength = 8.0;
        for (int i = 0; i < 3; ++i) {
            Wave bird;
            // The variants have 3, 4 and 5 chirps, 0.1 s apart, each 150 higher than the one
            // before, with slides of alternating sign. The third bird climbs from 3400 to 4000.
            for (int n = 0; n < 3 + i; ++n) {
                Tone chirp;
                chirp.shape = Shape::Sine;
                chirp.freq = 2600 + 400 * i + 150 * n;
                chirp.slide = (n % 2 ? -6 : 5);
                chirp.attack = 0.005;
                chirp.sustain = 0.03;
                chirp.decay = 0.04;
                chirp.vibDepth = 0.05;
                chirp.vibSpeed = 40;
                bird.mix(tone(chirp), n * 0.1);
            }
            add("ambient_bird_" + std::to_string(i + 1), "a single sound at random times in the match scene",
                bird, 0.35f);
        }
    }
    return clips;
}

}  // namespace sfx
