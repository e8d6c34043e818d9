/*
 * Sends the input through four parallel combs, sums them and passes the sum through two all-passes
 * in series, with delay lines built afresh in every call.
 */
#include "tools/sfx/reverb.h"

#include <array>
#include <vector>

namespace sfx {

namespace {

struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float store = 0;
    float process(float in, float feedback, float damping) {
        // Read before it is overwritten, so the delay is exactly the line's length: 558 frames are
        // about 25 ms.
        float out = line[at];
        store = out * (1 - damping) + store * damping;
        line[at] = in + store * feedback;
        at = (at + 1) % line.size();
        return out;
    }
};

struct Allpass {
    std::vector<float> line;
    size_t at = 0;
    float process(float in) {
        float buffered = line[at];
        float out = buffered - in;
        line[at] = in + buffered * 0.5f;
        at = (at + 1) % line.size();
        return out;
    }
};

}  // namespace

Sound Reverb::wet(const Sound& in) const {
    std::array<Comb, 4> combs;
    const size_t combLengths[4] = {558, 594, 638, 678};  // frames at 22050 Hz
    for (int i = 0; i < 4; ++i) combs[i].line.assign(combLengths[i], 0.0f);
    std::array<Allpass, 2> allpasses;
    allpasses[0].line.assign(278, 0.0f);
    allpasses[1].line.assign(170, 0.0f);

    Sound out = Sound::ofFrames(in.frames(), in.circular());
    const size_t n = in.frames();
    const size_t laps = in.circular() ? 2 : 1;
    // The first of two laps only fills the delay lines; a single lap has all its output kept. With
    // no frames the body never runs, so j % n never divides by zero.
    for (size_t j = 0; j < n * laps; ++j) {
        const float x = in[j % n] * 0.25f;
        float y = 0;
        for (auto& c : combs) y += c.process(x, feedback_, damping_);
        for (auto& a : allpasses) y = a.process(y);
        if (j >= n * (laps - 1)) out[j % n] = y;
    }
    return out;
}

}  // namespace sfx
