// A small sequencer for the music loops: a melody on a recorder or crumhorn, lute chords, a drone,
// bass and frame drums, composed from a chord progression with a seeded hand.
#pragma once

#include <string>
#include <vector>

#include "Wave.h"

namespace sfx {

struct Song {
    std::string file, role;
    double bpm = 120;         // beats per minute of the pulse below
    int pulsesPerBar = 6;     // grid of the bar in melody steps (eighths)
    int pulsesPerBeat = 3;    // 3 = compound time (6/8), 2 = simple time
    int root = 62;            // MIDI note of the key's tonic
    std::vector<int> mode;    // scale steps in semitones from the tonic
    std::vector<int> chords;  // chord root per bar as a scale degree (0 = tonic), repeated over the song
    int bars = 16;
    int lead = 0;  // 0 recorder, 1 crumhorn
    unsigned seed = 1;
};

// Renders the song as a loop of exactly `bars` bars: notes that ring past the end are folded into the start.
Wave renderSong(const Song& song);

std::vector<Song> songs();

}  // namespace sfx
