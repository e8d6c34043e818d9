/*
 * Synthesises interface and reward sounds by layering short notes, noise bursts and sine partials
 * in a buffer of fixed length. The functions share one order: create the Sound, place the layers
 * at times in seconds, add reverb if wanted, normalise, then fade if needed. Reverb has to come
 * before normalising because it changes the level. Functions that need randomness seed an Rng of
 * their own with a constant, so no random state passes between clips.
 */
#include <algorithm>
#include <cmath>

#include "tools/sfx/effects.h"
#include "tools/sfx/filters.h"
#include "tools/sfx/instruments.h"
#include "tools/sfx/reverb.h"

namespace sfx {

namespace {

// A decaying sine partial.
void partial(Sound& s, double t, double hz, double decay, float amp) {
    // Six decay constants take the exponential down to about 0.0025, so stopping there leaves no
    // noticeable step. A decay of 0.008 s, as in click(), runs for 0.048 s.
    const long start = std::lround(t * kRate);
    const long n = std::lround(decay * 6 * kRate);
    for (long i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kRate;
        const double e = std::min(1.0, tt / 0.0015) * std::exp(-tt / decay);
        s.add(start + i, static_cast<float>(std::sin(kTwoPi * hz * tt) * e * amp));
    }
}

// The wet signal is finished before it is mixed back, so the reverb is fed the dry sound alone.
// Layers added after this call would stay dry.
void addReverb(Sound& s, float amount, float feedback = 0.78f) {
    Sound wet = Reverb(feedback, 0.4f).wet(s);
    s.mix(wet, 0, amount);
}

}  // namespace

Sound click() {
    Sound s(0.07, false);
    Rng rng(101);
    noiseBurst(s, 0, 0.012, 3200, 1.0, 0.002, 0.7f, rng);
    partial(s, 0, 2100, 0.008, 0.5f);
    partial(s, 0, 1150, 0.012, 0.35f);
    s.normalize(0.5f);
    s.fade(0, 0.01);
    return s;
}

Sound click2() {
    Sound s(0.16, false);
    blip(s, 0, 0.05, 700, 760, 0.5f, 0.2);
    // Starts 5 ms after the first blip ends and sits higher; back() keeps the same timing but
    // steps down instead.
    blip(s, 0.055, 0.09, 1050, 1120, 0.5f, 0.2);
    s.normalize(0.4f);
    return s;
}

Sound back() {
    Sound s(0.16, false);
    blip(s, 0, 0.05, 1050, 1000, 0.5f, 0.2);
    blip(s, 0.055, 0.09, 720, 660, 0.5f, 0.2);
    s.normalize(0.4f);
    return s;
}

Sound buy() {
    Sound s(1.1, false);
    Rng rng(102);
    noiseBurst(s, 0, 0.04, 4200, 1.2, 0.006, 0.8f, rng);
    partial(s, 0, 180, 0.03, 0.4f);
    fmPluck(s, 0.04, midiHz(88), 0.5f, 3.5, 1.2, 0.25);
    fmPluck(s, 0.11, midiHz(95), 0.5f, 3.5, 1.2, 0.35);
    // Fourteen glints, 35 ms apart, run from 0.1 s to 0.555 s. The last still has 2/15 of the
    // first one's amplitude.
    for (int k = 0; k < 14; ++k)
        partial(s, 0.1 + k * 0.035, rng.range(2600, 5000), 0.04, 0.1f * (1 - static_cast<float>(k) / 15.0f));
    addReverb(s, 0.25f);
    s.normalize(0.8f);
    s.fade(0, 0.08);
    return s;
}

Sound coin() {
    Sound s(0.55, false);
    blip(s, 0, 0.075, 988, 988, 0.4f, 0.3);
    // Begins as the blip ends. A ratio of 1 puts the modulation sidebands on whole multiples of
    // the note's pitch.
    fmPluck(s, 0.075, 1318.5, 0.45f, 1, 0.9, 0.12);
    s.normalize(0.7f);
    s.fade(0, 0.05);
    return s;
}

Sound tick() {
    Sound s(0.07, false);
    Rng rng(103);
    partial(s, 0, 1850, 0.012, 0.6f);
    partial(s, 0, 3700, 0.006, 0.3f);
    noiseBurst(s, 0, 0.004, 5000, 1.0, 0.001, 0.4f, rng);
    s.normalize(0.6f);
    s.fade(0, 0.01);
    return s;
}

Sound warningBeep() {
    Sound s(0.2, false);
    blip(s, 0, 0.16, 1480, 1480, 0.5f, 0.25);
    s.normalize(0.45f);
    return s;
}

Sound starSound() {
    Sound s(1.1, false);
    const int notes[4] = {84, 88, 91, 96};  // C6 E6 G6 C7
    // Decay grows from 0.18 to 0.33 s, so the top note rings longest.
    for (int i = 0; i < 4; ++i) fmPluck(s, 0.06 * i, midiHz(notes[i]), 0.45f, 3.5, 1.0, 0.18 + 0.05 * i);
    Rng rng(104);
    for (int k = 0; k < 10; ++k) partial(s, 0.2 + 0.04 * k, rng.range(3000, 6000), 0.05, 0.08f);
    addReverb(s, 0.35f);
    s.normalize(0.75f);
    s.fade(0, 0.15);
    return s;
}

Sound levelComplete() {
    Sound s(2.4, false);
    Rng rng(105);
    brass(s, 0.00, 0.12, midiHz(67), 0.45f);
    brass(s, 0.15, 0.12, midiHz(72), 0.45f);
    brass(s, 0.30, 0.12, midiHz(76), 0.45f);
    brass(s, 0.45, 1.0, midiHz(79), 0.5f, 0.004);
    brass(s, 0.45, 1.0, midiHz(76), 0.3f, 0.004);
    brass(s, 0.45, 1.0, midiHz(72), 0.3f, 0.004);
    brass(s, 0.45, 1.0, midiHz(60), 0.3f);
    kick(s, 0.45, 0.6f);
    hat(s, 0.45, 0.25f, true, rng);
    // A roll swelling from 0.08 to 0.18, with its last hit at 0.425 s, just ahead of the chord.
    for (int i = 0; i < 6; ++i) snare(s, 0.3 + 0.025 * i, 0.08f + 0.02f * static_cast<float>(i), rng);
    for (int i = 0; i < 3; ++i) fmPluck(s, 0.5 + 0.08 * i, midiHz(96 + 4 * i), 0.15f, 3.5, 0.8, 0.3);
    addReverb(s, 0.3f);
    s.normalize(0.8f);
    s.fade(0, 0.3);
    return s;
}

Sound levelFail() {
    Sound s(2.6, false);
    const int notes[4] = {55, 54, 53, 52};  // G3 F#3 F3 E3: wah, wah, wah, waah
    for (int i = 0; i < 3; ++i) brass(s, 0.38 * i, 0.3, midiHz(notes[i]), 0.5f);
    // Starts at 3 * 0.38, keeping the beat of the first three notes.
    brass(s, 1.14, 1.0, midiHz(notes[3]), 0.55f, 0.012);
    addReverb(s, 0.2f);
    s.normalize(0.5f);
    s.fade(0, 0.3);
    return s;
}

Sound saveLife() {
    Sound s(1.7, false);
    for (double beat : {0.0, 0.8}) {
        kick(s, beat, 0.8f);
        kick(s, beat + 0.22, 0.55f);
    }
    const int chime[3] = {76, 81, 88};  // E5 A5 E6, rising: a way out
    for (int i = 0; i < 3; ++i) fmPluck(s, 0.1 + 0.35 * i, midiHz(chime[i]), 0.3f, 3.5, 0.9, 0.35);
    addReverb(s, 0.3f);
    s.normalize(0.8f);
    s.fade(0, 0.2);
    return s;
}

Sound slowMotion() {
    Sound s(1.8, false);
    Rng rng(106);
    Svf band(2500, 2.0);
    const long n = std::lround(1.6 * kRate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double k = t / 1.6;
        // An exponential glide sounds even to the ear: halfway through, the centre is about 612
        // Hz, the geometric mean of 2500 and 150.
        band.set(2500 * std::pow(150.0 / 2500.0, k), 2.0);
        band.process(rng.noise());
        const double env = std::min(1.0, t / 0.25) * std::exp(-std::max(0.0, t - 0.25) / 0.5);
        // Phase is accumulated because the pitch moves. The factor 1.5 brings it to 55 Hz two
        // thirds of the way, near 1.07 s, where it stays.
        phase += kTwoPi * (300 * std::pow(55.0 / 300.0, std::min(1.0, k * 1.5))) / kRate;
        s.add(i, static_cast<float>((band.band() * 1.2 + 0.4 * std::sin(phase)) * env));
    }
    addReverb(s, 0.35f);
    s.normalize(0.75f);
    s.fade(0.005, 0.2);
    return s;
}

}  // namespace sfx
