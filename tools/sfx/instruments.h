// Notes and drum hits, each added into a sound at a time in seconds. Amplitudes are linear peaks
// before the final mix is levelled.
#pragma once

#include "tools/sfx/random.h"
#include "tools/sfx/sound.h"

namespace sfx {

double midiHz(double note);  // 69 = A4 = 440 Hz

// Warm pad: three detuned band-limited saws through a soft low pass, slow attack and release.
void pad(Sound& s, double t, double duration, double hz, float amp, Rng& rng);
// Round bass: sine with a little second and third harmonic, plucked.
void bass(Sound& s, double t, double duration, double hz, float amp);
// Frequency-modulated pluck; ratio 1 sounds like an electric piano, 2 like a harp, 3.5 like a bell.
void fmPluck(Sound& s, double t, double hz, float amp, double ratio, double index, double decay);
// Brassy tone for jingles: band-limited saw with a filter that opens on the attack.
void brass(Sound& s, double t, double duration, double hz, float amp, double vibrato = 0);
// Sine blip with a pitch glide, for interface sounds.
void blip(Sound& s, double t, double duration, double fromHz, double toHz, float amp, double third = 0);

void kick(Sound& s, double t, float amp);
void snare(Sound& s, double t, float amp, Rng& rng);
void hat(Sound& s, double t, float amp, bool open, Rng& rng);
// Band-passed noise burst (claps, clacks, shaker), decaying with time constant decay.
void noiseBurst(Sound& s, double t, double duration, double hz, double q, double decay, float amp, Rng& rng);

}  // namespace sfx
