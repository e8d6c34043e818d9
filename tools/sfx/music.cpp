#include "tools/sfx/music.h"

#include <algorithm>
#include <cmath>

#include "tools/sfx/instruments.h"
#include "tools/sfx/reverb.h"

namespace sfx {

namespace {

// The chord's tones placed in [low, low + 12): a close voicing that moves little between chords.
std::vector<int> voiced(const Chord& c, int low) {
    std::vector<int> notes;
    for (int tone : c.tones) {
        int n = c.root + tone;
        while (n < low) n += 12;
        while (n >= low + 12) n -= 12;
        notes.push_back(n);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

int bassNote(const Chord& c, char symbol) {
    int root = c.root;
    while (root < 36) root += 12;
    while (root >= 48) root -= 12;
    if (symbol == 'F') return root + 7;
    if (symbol == 'O') return root + 12;
    return root;
}

}  // namespace

Sound renderSong(const Song& song) {
    const double beat = 60.0 / song.bpm;
    const double step = beat / 4;
    const double bar = beat * 4;
    const size_t frames =
        static_cast<size_t>(std::lround(bar * static_cast<double>(song.bars.size()) * kRate));
    Sound dry = Sound::ofFrames(frames, true);
    Sound send = Sound::ofFrames(frames, true);  // what goes to the reverb
    Rng rng(song.seed);

    // Renders one note on its own (at time 0, with room for its tail) and lays it into the dry mix
    // and the reverb send at time t.
    auto layer = [&](double t, double length, float dryGain, float sendGain, auto&& play) {
        Sound note(length, false);
        play(note);
        const long at = std::lround(t * kRate);
        dry.mix(note, at, dryGain);
        if (sendGain > 0) send.mix(note, at, sendGain);
    };

    for (size_t b = 0; b < song.bars.size(); ++b) {
        const Chord& chord = song.bars[b];
        const double t0 = bar * static_cast<double>(b);
        // Pad: the chord held for the bar, released into the next.
        for (int note : voiced(chord, 55))
            layer(t0, bar + 0.7, 0.8f, 1.0f,
                  [&](Sound& n) { pad(n, 0, bar - 0.05, midiHz(note), song.padLevel, rng); });
        const std::vector<int> upper = voiced(chord, 67);
        for (int st = 0; st < 16; ++st) {
            const double t = t0 + step * st;
            const float humanise = static_cast<float>(rng.range(0.85, 1.0));
            if (song.kick[st] == 'x')
                layer(t, 0.4, 1.0f, 0.0f, [&](Sound& n) { kick(n, 0, song.kickLevel); });
            if (song.snare[st] == 'x')
                layer(t, 0.3, 1.0f, 0.5f, [&](Sound& n) { snare(n, 0, song.snareLevel * humanise, rng); });
            if (song.hat[st] == 'x' || song.hat[st] == 'o') {
                const bool open = song.hat[st] == 'o';
                layer(t, 0.6, 1.0f, 0.0f, [&](Sound& n) { hat(n, 0, song.hatLevel * humanise, open, rng); });
            }
            if (const char bs = song.bass[st]; bs != '.') {
                int len = 1;
                while (st + len < 16 && song.bass[st + len] == '.') ++len;
                const double hold = step * len - 0.02;
                layer(t, hold + 0.1, 1.0f, 0.0f,
                      [&](Sound& n) { bass(n, 0, hold, midiHz(bassNote(chord, bs)), song.bassLevel); });
            }
            if (const char a = song.arp[st]; a >= '0' && a <= '9') {
                const size_t d = static_cast<size_t>(a - '0');
                const int note = upper[d % upper.size()] + (d >= upper.size() ? 12 : 0);
                layer(t, song.arpDecay * 5, 1.0f, 1.0f, [&](Sound& n) {
                    fmPluck(n, 0, midiHz(note), song.arpLevel * humanise, song.arpRatio, song.arpIndex,
                            song.arpDecay);
                });
            }
        }
    }
    Sound wet = Reverb(0.82f, 0.35f).wet(send);
    dry.mix(wet, 0, song.reverbSend);
    // Level: about -18 dBFS RMS, peaks held under full scale without a hard edge.
    dry.scale(static_cast<float>(0.126 / std::max(1e-9, dry.rms())));
    dry.softLimit(0.7f, 0.95f);
    return dry;
}

// C major at 100 BPM, eight bars (19.2 s): a bright pop progression that turns on G back to C.
Song songBg() {
    Song s;
    s.bpm = 100;
    s.bars = {{60, {0, 4, 7}}, {67, {0, 4, 7}}, {69, {0, 3, 7}},     {65, {0, 4, 7}},
              {60, {0, 4, 7}}, {67, {0, 4, 7}}, {65, {0, 4, 7, 11}}, {67, {0, 4, 7, 10}}};
    s.kick = "x.....x.x.......";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.bass = "R.....R.R...F...";
    s.arp = "0.1.2.1.0.1.2.3.";
    s.arpRatio = 2;
    s.arpIndex = 1.2;
    s.arpDecay = 0.22;
    s.seed = 11;
    return s;
}

// G major at 120 BPM, twelve bars (24 s): quicker, with open hats and an octave-jumping bass.
Song songBg1() {
    Song s;
    s.bpm = 120;
    s.bars = {{67, {0, 4, 7}}, {64, {0, 3, 7}},     {60, {0, 4, 7}}, {62, {0, 4, 7}},
              {67, {0, 4, 7}}, {64, {0, 3, 7}},     {60, {0, 4, 7}}, {62, {0, 4, 7}},
              {64, {0, 3, 7}}, {60, {0, 4, 7, 11}}, {67, {0, 4, 7}}, {62, {0, 4, 7, 10}}};
    s.kick = "x...x...x...x...";
    s.snare = "....x.......x..x";
    s.hat = "x.o.x.o.x.o.x.ox";
    s.bass = "R.R.O.R.R.R.O.F.";
    s.arp = "0.2.1.3.0.2.1.3.";
    s.arpRatio = 3.5;
    s.arpIndex = 0.8;
    s.arpDecay = 0.18;
    s.arpLevel = 0.1f;
    s.hatLevel = 0.05f;
    s.seed = 23;
    return s;
}

// A minor at 90 BPM, eight bars (21.3 s): relaxed half-time drums and an electric-piano arpeggio.
Song songBg2() {
    Song s;
    s.bpm = 90;
    s.bars = {{57, {0, 3, 7}},     {65, {0, 4, 7}},     {60, {0, 4, 7}}, {67, {0, 4, 7}},
              {57, {0, 3, 7, 10}}, {65, {0, 4, 7, 11}}, {67, {0, 4, 7}}, {64, {0, 4, 7}}};
    s.kick = "x.........x.....";
    s.snare = "........x.......";
    s.hat = "..x...x...x...x.";
    s.bass = "R.......F...R...";
    s.arp = "0..1..2..1..2.3.";
    s.arpRatio = 1;
    s.arpIndex = 1.8;
    s.arpDecay = 0.4;
    s.padLevel = 0.18f;
    s.reverbSend = 0.5f;
    s.seed = 37;
    return s;
}

}  // namespace sfx
