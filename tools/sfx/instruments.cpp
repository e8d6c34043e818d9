/*
 * Renders the notes, drums and noise bursts that clips are built from, adding them to the caller's
 * Sound so that overlapping calls layer. Each converts seconds to a start frame and a frame count,
 * then loops over oscillator, envelope and add, with time measured from the note's own start. None
 * compares a note with the buffer's length, so frames past the end are handed to Sound::add too.
 * Nothing is kept between calls except the state of the Rng passed in.
 */
#include "tools/sfx/instruments.h"

#include <algorithm>
#include <cmath>

#include "tools/sfx/filters.h"

namespace sfx {

namespace {

long frameOf(double t) { return std::lround(t * kRate); }

// Attack, hold, release envelope: 0 before t = 0, 0 after duration + release.
double ahr(double t, double attack, double duration, double release) {
    // The attack lies inside duration and the release follows it. Brass with a duration of 0.12
    // rises until 0.025 s, holds until 0.12 s and is silent from 0.24 s. A duration shorter than
    // the attack would make the level jump.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    if (t < duration) return 1;
    if (t < duration + release) return 1 - (t - duration) / release;
    return 0;
}

// Band-limited saw by its harmonics, each rolled off a little more than 1/n. The harmonics come
// from the recurrence sin((h+1)x) = 2 cos(x) sin(hx) - sin((h-1)x): two library calls per sample.
double saw(double phase, double hz, double rolloff) {
    // The smallest limit wins: 24 at most, five times the rolloff, beyond which weights are down
    // to about one per cent, and the count that keeps the top harmonic under 0.45 of the sample
    // rate to prevent aliasing. A rolloff of 3 allows 15.
    const int harmonics = std::min({24, static_cast<int>(rolloff * 5), static_cast<int>(kRate * 0.45 / hz)});
    const double twoCos = 2 * std::cos(phase);
    const double fall = std::exp(-1 / rolloff);
    // The recurrence is seeded with sin(0) and sin(x), so the first pass uses the fundamental at
    // full weight.
    double previous = 0, current = std::sin(phase), weight = 1, v = 0;
    for (int h = 1; h <= harmonics; ++h) {
        v += current * weight / h;
        const double next = twoCos * current - previous;
        previous = current;
        current = next;
        weight *= fall;
    }
    return v;
}

}  // namespace

// Note 69 is 440 Hz and twelve steps double the pitch, so 81 gives 880 Hz.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void pad(Sound& s, double t, double duration, double hz, float amp, Rng& rng) {
    const double attack = 0.35, release = 0.6;
    const long start = frameOf(t);
    const long n = frameOf(duration + release);
    // Slight detuning makes the three saws beat slowly. At 440 Hz the outer two lie 1.76 Hz below
    // and 1.98 Hz above the middle one.
    const double detune[3] = {-0.004, 0.0, 0.0045};
    double phase[3];
    // Random phases keep the three saws from always starting aligned.
    for (double& p : phase) p = rng.uniform() * kTwoPi;
    for (long i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kRate;
        const double e = ahr(tt, attack, duration, release);
        double v = 0;
        for (int k = 0; k < 3; ++k) v += saw(phase[k] + kTwoPi * hz * (1 + detune[k]) * tt, hz, 3.0);
        s.add(start + i, static_cast<float>(v / 3 * e * amp));
    }
}

void bass(Sound& s, double t, double duration, double hz, float amp) {
    const long start = frameOf(t);
    const long n = frameOf(duration + 0.05);
    for (long i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kRate;
        // The 6 ms ramp shapes the onset, and the level then settles from 1 towards 0.55. ahr gets
        // a negligible attack because it serves mainly to close the note.
        const double e = std::min(1.0, tt / 0.006) * (0.55 + 0.45 * std::exp(-tt / 0.18)) *
                         ahr(tt, 0.0001, duration, 0.05);
        const double p = kTwoPi * hz * tt;
        const double v = std::sin(p) + 0.35 * std::sin(2 * p) + 0.12 * std::sin(3 * p);
        s.add(start + i, static_cast<float>(v * e * amp));
    }
}

void fmPluck(Sound& s, double t, double hz, float amp, double ratio, double index, double decay) {
    const long start = frameOf(t);
    const long n = frameOf(decay * 5);
    for (long i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kRate;
        const double e = std::min(1.0, tt / 0.003) * std::exp(-tt / decay);
        // The modulation fades twice as fast as the level, so a note starts bright and ends close
        // to a pure sine.
        const double mod = index * std::exp(-tt / (decay * 0.5)) * std::sin(kTwoPi * hz * ratio * tt);
        s.add(start + i, static_cast<float>(std::sin(kTwoPi * hz * tt + mod) * e * amp));
    }
}

void brass(Sound& s, double t, double duration, double hz, float amp, double vibrato) {
    const long start = frameOf(t);
    const long n = frameOf(duration + 0.12);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kRate;
        const double e = ahr(tt, 0.025, duration, 0.12);
        // Vibrato grows in over 0.3 s, leaving short notes almost steady.
        const double vib = 1 + vibrato * std::sin(kTwoPi * 5.5 * tt) * std::min(1.0, tt / 0.3);
        phase += kTwoPi * hz * vib / kRate;
        // Starts at 5.5, enough to reach the cap of 24 harmonics, and settles near 3 while held.
        // It never drops below 1.5, so saw() can divide by it.
        const double brightness = 1.5 + 4.0 * std::exp(-tt / 0.08) + 1.5 * e;
        s.add(start + i, static_cast<float>(saw(phase, hz, brightness) * 0.6 * e * amp));
    }
}

void blip(Sound& s, double t, double duration, double fromHz, double toHz, float amp, double third) {
    const long start = frameOf(t);
    const long n = frameOf(duration);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kRate;
        const double k = tt / duration;
        // The glide finishes in the first third of the blip. Both frequencies must be positive for
        // the ratio to work.
        const double hz = fromHz * std::pow(toHz / fromHz, std::min(1.0, k * 3));
        phase += kTwoPi * hz / kRate;
        const double e = std::min(1.0, tt / 0.003) * std::min(1.0, (duration - tt) / 0.02);
        s.add(start + i, static_cast<float>((std::sin(phase) + third * std::sin(3 * phase)) * e * amp));
    }
}

void kick(Sound& s, double t, float amp) {
    const long start = frameOf(t);
    const long n = frameOf(0.4);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kRate;
        // A drop from 158 Hz towards 48 Hz gives the drum its thump.
        const double hz = 48 + 110 * std::exp(-tt / 0.035);
        phase += kTwoPi * hz / kRate;
        const double e = std::min(1.0, tt / 0.002) * std::exp(-tt / 0.16);
        s.add(start + i, static_cast<float>(std::sin(phase) * e * amp));
    }
}

void noiseBurst(Sound& s, double t, double duration, double hz, double q, double decay, float amp, Rng& rng) {
    Svf f(hz, q);
    const long start = frameOf(t);
    const long n = frameOf(duration);
    for (long i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kRate;
        f.process(rng.noise());
        // Three factors: a 1 ms rise, the decay, and a 5 ms closing ramp that takes the tail down
        // to zero. A burst shorter than that ramp never reaches full level: the 4 ms one in tick()
        // is capped at 0.8 from the start.
        const double e =
            std::min(1.0, tt / 0.001) * std::exp(-tt / decay) * std::min(1.0, (duration - tt) / 0.005);
        s.add(start + i, static_cast<float>(f.band() * e * amp));
    }
}

void snare(Sound& s, double t, float amp, Rng& rng) {
    noiseBurst(s, t, 0.25, 2500, 0.7, 0.06, amp * 1.6f, rng);
    // A 185 Hz body under the noise, dying sooner than the noise does.
    const long start = frameOf(t);
    for (long i = 0; i < frameOf(0.15); ++i) {
        const double tt = static_cast<double>(i) / kRate;
        s.add(start + i, static_cast<float>(std::sin(kTwoPi * 185 * tt) * std::exp(-tt / 0.04) * amp * 0.6));
    }
}

void hat(Sound& s, double t, float amp, bool open, Rng& rng) {
    Svf f(7500, 0.8);
    const long start = frameOf(t);
    // Five decays are rendered, so an open hat lasts 0.6 s and a closed one 0.125 s.
    const double decay = open ? 0.12 : 0.025;
    const long n = frameOf(decay * 5);
    for (long i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kRate;
        f.process(rng.noise());
        s.add(start + i, static_cast<float>(f.high() * std::exp(-tt / decay) * amp));
    }
}

}  // namespace sfx
