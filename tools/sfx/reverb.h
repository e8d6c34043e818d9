// A small room: four damped feedback combs into two all-pass diffusers (Schroeder's design, with
// Freeverb's delay lengths scaled to our rate). On a circular sound the reverb runs round the loop
// twice and keeps the second lap, so the tail of the end rings on into the beginning.
#pragma once

#include "tools/sfx/sound.h"

namespace sfx {

class Reverb {
public:
    Reverb(float feedback, float damping) : feedback_(feedback), damping_(damping) {}
    // The reverberated signal alone (no dry part), as long as in.
    Sound wet(const Sound& in) const;

private:
    float feedback_;  // 0..1, comb feedback: the length of the tail
    float damping_;   // 0..1, how fast highs die in the tail
};

}  // namespace sfx
