// The music loops: a chord progression, one chord per bar, played by pad, bass and an arpeggio over
// a drum pattern, rendered round a circular sound of a whole number of bars so the loop is seamless.
#pragma once

#include <string>
#include <vector>

#include "tools/sfx/sound.h"

namespace sfx {

struct Chord {
    int root;                // MIDI note of the root, any octave
    std::vector<int> tones;  // semitones above the root, the root included as 0
};

struct Song {
    double bpm = 100;
    std::vector<Chord> bars;  // one chord per bar of four beats
    // Sixteen steps per bar. Drums: 'x' hit, 'o' open hat, '.' rest.
    std::string kick, snare, hat;
    // Bass: 'R' root, 'F' fifth, 'O' octave, '.' holds the last note; a note lasts until the next.
    std::string bass;
    // Arpeggio: a digit picks that chord tone (0 lowest) in the upper octave, '.' rests.
    std::string arp;
    double arpRatio = 2;     // FM ratio of the arpeggio's pluck
    double arpIndex = 1.5;   // FM index of the pluck
    double arpDecay = 0.25;  // s
    float padLevel = 0.16f, bassLevel = 0.32f, arpLevel = 0.12f;
    float kickLevel = 0.55f, snareLevel = 0.22f, hatLevel = 0.06f;
    float reverbSend = 0.35f;
    unsigned seed = 1;
};

Sound renderSong(const Song& song);

// The game's three loops.
Song songBg();
Song songBg1();
Song songBg2();

}  // namespace sfx
