/*
 * Synthesises vehicles, impacts, water and voices, mixing ready-made instruments with loops that
 * compute samples from sines and filtered noise. Where a pitch moves, a running phase is advanced
 * per sample, since multiplying a changing frequency by time would bend the pitch wrongly. Filters
 * take one sample and are then read. Layers come first, then any reverb, then normalising, then
 * any fade. Random draws within a function come from one seeded sequence, so inserting a draw
 * changes those after it.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sfx/effects.h"
#include "tools/sfx/filters.h"
#include "tools/sfx/instruments.h"
#include "tools/sfx/reverb.h"

namespace sfx {

namespace {

void addReverb(Sound& s, float amount) {
    Sound wet = Reverb(0.8f, 0.45f).wet(s);
    s.mix(wet, 0, amount);
}

// A combustion engine's tone at the firing phase: a few strong low harmonics.
double engineTone(double phase) {
    // Weights for harmonics 1 to 8. They sum to 3.7, so after the division by 2.5 the result stays
    // within 1.48 rather than 1; callers normalise later. The tone repeats every full turn, so the
    // phase needs no wrapping.
    static const double amps[8] = {1.0, 0.7, 0.5, 0.6, 0.3, 0.25, 0.2, 0.15};
    double v = 0;
    for (int h = 0; h < 8; ++h) v += amps[h] * std::sin(phase * (h + 1));
    return v / 2.5;
}

// Both callers pass pitches in a ratio of about 1.26, a major third, started together to sound as
// one horn.
void honk(Sound& s, double t, double duration, double low, double high) {
    brass(s, t, duration, low, 0.5f);
    brass(s, t, duration, high, 0.5f);
}

}  // namespace

Sound horn() {
    Sound s(1.0, false);
    // The brass release adds 0.12 s, so the sound is over at 0.87 s, inside the one-second clip,
    // and needs no fade.
    honk(s, 0, 0.75, 277.2, 349.2);  // C#4 + F4
    s.normalize(0.7f);
    return s;
}

Sound horn2() {
    Sound s(0.85, false);
    honk(s, 0, 0.22, 233.1, 293.7);  // A#3 + D4, twice
    honk(s, 0.34, 0.3, 233.1, 293.7);
    s.normalize(0.7f);
    return s;
}

Sound engineStart() {
    Sound s(2.1, false);
    Rng rng(201);
    Svf crankNoise(800, 1.2), body(700, 0.8);
    const long n = static_cast<long>(s.frames());
    double crank = 0, fire = 0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        if (t < 0.75) {  // the starter turning the engine over, nine compressions a second
            crank += kTwoPi * 9 / kRate;
            // Cubing a wave that runs from 0 to 1 narrows it into separate thumps: its midpoint of
            // 0.5 drops to 0.125. The pulse then gates both the 75 Hz whine and the noise.
            const double pulse = std::pow(0.5 + 0.5 * std::sin(crank), 3);
            crankNoise.process(rng.noise());
            v += (0.5 * engineTone(kTwoPi * 75 * t) + crankNoise.band()) * pulse * 0.6;
        }
        // Begins 0.1 s before the starter stops, so the two overlap and are summed in v.
        if (t > 0.65) {  // it catches, revs and settles to idle
            const double k = t - 0.65;
            // x * exp(1 - x) is 0 at x = 0 and peaks at 1 when x = 1. The rate thus climbs from 28
            // to 58 Hz in 0.25 s, then sinks back: a second after catching it is about 34 Hz.
            const double hz = 28 + 30 * (k / 0.25) * std::exp(1 - k / 0.25);
            fire += kTwoPi * hz / kRate;
            const double env = std::min(1.0, k / 0.05) * (0.6 + 0.4 * std::exp(-k / 0.4));
            body.process(rng.noise());
            v += (engineTone(fire) + 0.3 * body.band() * (0.5 + 0.5 * std::sin(fire))) * env;
        }
        // Assigned rather than added, as this loop produces the whole clip.
        s[static_cast<size_t>(i)] = static_cast<float>(v);
    }
    s.normalize(0.8f);
    s.fade(0.005, 0.4);
    return s;
}

// One second, an exact loop: every partial has a whole number of cycles in it, and the filtered
// noise is run round the loop twice so its filter state matches at the seam.
Sound engineLoop() {
    Sound s(1.0, true);
    const size_t n = s.frames();
    Rng rng(202);
    // The noise is stored because both laps must filter the same samples; fresh noise on the
    // second lap would break the match at the seam.
    std::vector<float> noise(n);
    for (float& v : noise) v = rng.noise();
    Svf f(500, 0.9);
    std::vector<float> rumble(n);
    // The first lap only settles the filter. The second starts from the state left by the last
    // sample, so rumble[0] follows on from rumble[n - 1].
    for (size_t lap = 0; lap < 2; ++lap)
        for (size_t i = 0; i < n; ++i) {
            f.process(noise[i]);
            if (lap == 1) rumble[i] = f.band();
        }
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double fire = kTwoPi * 30 * t;  // 30 firings a second: 1800 rpm of a four-stroke six
        // Any frequency used in this loop must be a whole number of hertz, or the one-second clip
        // would jump where it repeats.
        const double wobble = 1 + 0.08 * std::sin(kTwoPi * 3 * t);
        const double v = engineTone(fire) * wobble + 0.25 * std::sin(kTwoPi * 15 * t) +
                         0.35 * rumble[i] * (0.5 + 0.5 * std::sin(fire));
        s[i] = static_cast<float>(v);
    }
    // No fade here: a dip at the ends would be heard on every pass.
    s.normalize(0.6f);
    return s;
}

Sound reload() {
    Sound s(0.5, false);
    Rng rng(203);
    noiseBurst(s, 0, 0.05, 2800, 4.0, 0.01, 0.8f, rng);
    kick(s, 0, 0.25f);
    Svf slide(1500, 0.7);
    // Noise sliding between the two clacks. k goes from 0 to 1 over 0.05 to 0.2 s, and the half
    // sine makes it start and end near silence.
    for (long i = std::lround(0.05 * kRate); i < std::lround(0.2 * kRate); ++i) {
        const double k = (static_cast<double>(i) / kRate - 0.05) / 0.15;
        slide.set(1500 + 1500 * k, 0.7);
        slide.process(rng.noise());
        s.add(i, static_cast<float>(slide.band() * 0.3 * std::sin(3.14159 * k)));
    }
    noiseBurst(s, 0.22, 0.06, 3500, 5.0, 0.012, 1.0f, rng);
    kick(s, 0.22, 0.3f);
    s.normalize(0.8f);
    s.fade(0, 0.08);
    return s;
}

Sound crash() {
    Sound s(1.5, false);
    Rng rng(204);
    Svf low(5000, 0.7);
    for (long i = 0; i < std::lround(0.6 * kRate); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low.process(rng.noise());
        s.add(i, static_cast<float>(low.low() * std::exp(-t / 0.12)));
    }
    kick(s, 0, 0.9f);
    const double partials[5] = {523, 1371, 2187, 3011, 4150};  // metal: not a harmonic series
    const double decays[5] = {0.5, 0.35, 0.3, 0.2, 0.15};
    // Higher partials are weaker and die sooner: the first has amplitude 0.25 and decay 0.5 s, the
    // last 0.1 and 0.15 s.
    for (int p = 0; p < 5; ++p) {
        for (long i = 0; i < std::lround(decays[p] * 6 * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            s.add(i, static_cast<float>(std::sin(kTwoPi * partials[p] * t) * std::exp(-t / decays[p]) * 0.25 *
                                        (1 - p * 0.15)));
        }
    }
    // Loudness falls with the order of drawing, not with time, because each start is random.
    for (int k = 0; k < 12; ++k)  // debris
        noiseBurst(s, rng.range(0.05, 0.6), 0.03, rng.range(2000, 5000), 3.0, 0.006,
                   0.4f * (1 - static_cast<float>(k) / 14.0f), rng);
    addReverb(s, 0.25f);
    s.normalize(0.9f);
    s.fade(0.001, 0.3);
    return s;
}

Sound splash() {
    Sound s(1.6, false);
    Rng rng(205);
    Svf impact(3000, 0.6), wash(900, 0.6);
    for (long i = 0; i < std::lround(1.2 * kRate); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // One noise sample feeds both filters, so the sharp impact and the slower wash are two
        // views of the same noise.
        const float n = rng.noise();
        impact.process(n);
        wash.process(n);
        const double washEnv = std::min(1.0, t / 0.05) * std::exp(-t / 0.45);
        s.add(i, static_cast<float>(impact.low() * std::exp(-t / 0.08) + 0.8 * wash.band() * washEnv));
    }
    for (int k = 0; k < 28; ++k) {  // bubbles: short sines gliding up, thinning out
        // The power crowds bubbles towards the start: a draw of 0.5 gives about 0.287, hence a
        // start near 0.327 s.
        const double t0 = 0.04 + std::pow(rng.uniform(), 1.8) * 1.0;
        const double f0 = rng.range(300, 900);
        // Later bubbles are quieter. The latest start is 1.04 s, so the factor stays positive, at
        // 0.06 or more.
        const float amp = static_cast<float>(rng.range(0.1, 0.3) * (1.1 - t0));
        double phase = 0;
        for (long i = 0; i < std::lround(0.06 * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The pitch rises to 1.6 times f0 in the first 30 ms, then holds.
            phase += kTwoPi * f0 * (1 + 0.6 * std::min(1.0, t / 0.03)) / kRate;
            s.add(std::lround(t0 * kRate) + i,
                  static_cast<float>(std::sin(phase) * std::exp(-t / 0.02) * amp));
        }
    }
    s.normalize(0.85f);
    s.fade(0.002, 0.3);
    return s;
}

Sound whoosh() {
    Sound s(0.7, false);
    Rng rng(206);
    Svf band(300, 1.5);
    const long n = static_cast<long>(s.frames());
    for (long i = 0; i < n; ++i) {
        const double k = static_cast<double>(i) / static_cast<double>(n);
        const double shape = std::sin(3.14159265 * k);
        // The factor 1.2 - k tilts the sweep so it peaks before the middle. At k = 0.5 the centre
        // is 1840 Hz; at both ends it is about 300 Hz.
        band.set(300 + 2200 * shape * shape * (1.2 - k), 1.5);
        band.process(rng.noise());
        // The squared sine is zero at the start and almost zero at the end, so the clip needs no
        // fade.
        s[static_cast<size_t>(i)] = static_cast<float>(band.band() * shape * shape);
    }
    s.normalize(0.7f);
    return s;
}

Sound pedestrianHit() {
    Sound s(0.5, false);
    Rng rng(207);
    kick(s, 0, 0.8f);
    Svf body(600, 0.7), f1(700, 4), f2(1200, 5);
    double phase = 0;
    for (long i = 0; i < std::lround(0.3 * kRate); ++i) {
        const double t = static_cast<double>(i) / kRate;
        body.process(rng.noise());
        double v = body.low() * std::exp(-t / 0.05) * 0.9;
        if (t > 0.03 && t < 0.23) {  // "oof": a falling voiced pulse through two vowel formants
            const double k = (t - 0.03) / 0.2;
            // Phase counts cycles here, not radians, so its fractional part maps directly to a saw
            // from -1 to 1. The pitch falls from 170 to 127.5 Hz.
            phase += 170 * (1 - 0.25 * k) / kRate;
            const float pulse = static_cast<float>(2 * (phase - std::floor(phase)) - 1);
            f1.process(pulse);
            f2.process(pulse);
            v += (f1.band() + 0.5 * f2.band()) * std::sin(3.14159 * k) * 0.5;
        }
        s.add(i, static_cast<float>(v));
    }
    s.normalize(0.85f);
    s.fade(0, 0.1);
    return s;
}

Sound cheer() {
    Sound s(3.6, false);
    Rng rng(208);
    for (int v = 0; v < 30; ++v) {  // voices: "yeah!" and "woo!"
        const double start = rng.range(0, 0.4), end = rng.range(2.0, 3.0);
        const double f0 = rng.range(180, 320), vib = rng.range(4, 7);
        Svf f1(rng.range(500, 900), 5), f2(rng.range(1100, 1800), 6);
        double phase = 0;
        for (long i = std::lround(start * kRate); i < std::lround((end + 0.5) * kRate); ++i) {
            // t counts from this voice's start, whereas end is measured from the clip's start.
            const double t = static_cast<double>(i) / kRate - start;
            const double glide = 1 + 0.3 * std::min(1.0, t / 0.3);
            phase += f0 * glide * (1 + 0.02 * std::sin(kTwoPi * vib * t)) / kRate;
            const float pulse = static_cast<float>(2 * (phase - std::floor(phase)) - 1);
            f1.process(pulse);
            f2.process(pulse);
            // With start 0.2 and end 2.5, the closing ramp leaves 1 at t = 2.3 and reaches 0 at t
            // = 2.8, which is 3.0 s into the clip. The latest voice stops at 3.5 s, within the 3.6
            // s buffer.
            const double env = std::min(1.0, t / 0.3) * std::clamp((end + 0.5 - start - t) / 0.5, 0.0, 1.0);
            s.add(i, static_cast<float>((f1.band() + 0.6 * f2.band()) * env * 0.05));
        }
    }
    for (int c = 0; c < 500; ++c) {  // applause, thickest in the first two seconds
        // A middling draw of 0.5 lands near 1.21 s rather than 1.6 s, which bunches the claps
        // early.
        const double t = std::pow(rng.uniform(), 1.4) * 3.2;
        noiseBurst(s, t, 0.02, rng.range(1000, 2500), 1.5, 0.006, static_cast<float>(rng.range(0.2, 0.5)),
                   rng);
    }
    for (double t : {0.5, 1.6}) {  // two whistles
        double phase = 0;
        for (long i = 0; i < std::lround(0.4 * kRate); ++i) {
            const double k = static_cast<double>(i) / (0.4 * kRate);
            // Each whistle climbs from 1800 to 2600 Hz under a half-sine swell.
            phase += kTwoPi * (1800 + 800 * k) / kRate;
            s.add(std::lround(t * kRate) + i,
                  static_cast<float>(std::sin(phase) * std::sin(3.14159 * k) * 0.15));
        }
    }
    addReverb(s, 0.3f);
    s.normalize(0.85f);
    s.fade(0.02, 0.8);
    return s;
}

}  // namespace sfx
