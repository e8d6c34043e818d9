/*
 * Mixes the voices described by the main thread into interleaved stereo samples. commit()
 * publishes the staged descriptions under a new serial number, and render() copies them when that
 * number has changed, clears the buffer and adds voice after voice. For each one, renderVoice()
 * settles starts, seeks, pauses and stops, then has mixSamples() read the clip in its sample
 * format. Position and gains live on in the voice's state, so one buffer continues where the last
 * ended.
 */
#include "platform/audio/detail/voice_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"

namespace bw::audio::detail {

void VoiceRenderer::commit() {
    std::lock_guard<std::mutex> lock(mutex_);
    shared_ = staging_;
    ++publishedSerial_;
}

void VoiceRenderer::render(float* out, int frames) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without a new commit the local copy still holds, and the voices simply carry on with it.
        if (publishedSerial_ != seenSerial_) {
            local_ = shared_;
            seenSerial_ = publishedSerial_;
        }
    }
    if (frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (int v = 0; v < kVoiceCount; ++v) renderVoice(local_[v], states_[v], out, frames);
    // Limits the finished sum, not the single voices: two at 0.8 add up to 1.6 and come out as 1.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

namespace {

// The two ways a clip holds its samples, read as floats in -1..1.
struct Floats {
    const float* s;
    float operator[](size_t i) const { return s[i]; }
};
struct Pcm16 {
    const int16_t* s;
    float operator[](size_t i) const { return static_cast<float>(s[i]) * AudioClip::kPcm16Scale; }
};

}  // namespace

// Adds one voice's frames into out (interleaved stereo), moving its position and gains on.
template <class Samples>
void VoiceRenderer::mixSamples(Samples s, const AudioClip& clip, const MixSpan& m, VoiceState& st) {
    float* out = m.out;
    const size_t n = clip.frames();
    const double end = static_cast<double>(n);
    const bool stereo = clip.channels() == 2;
    const bool loop = m.loop;
    const double rate = m.rate;
    const float targetLeft = m.targetLeft;
    const float targetRight = m.targetRight;

    // A buffer of 512 frames ramps over the first 256, one of 64 over its whole length. The count
    // is never zero here, because render() returns early for empty buffers, so the divisions below
    // hold.
    const int ramp = std::min(m.frames, kRampFrames);
    const float stepLeft = (targetLeft - st.gainLeft) / static_cast<float>(ramp);
    const float stepRight = (targetRight - st.gainRight) / static_cast<float>(ramp);
    float gl = st.gainLeft;
    float gr = st.gainRight;
    double pos = st.position;

    // Fading to silence (stop, pause) renders the ramp only: a paused voice holds its place from there.
    const int count = m.count;
    for (int i = 0; i < count; ++i) {
        if (i < ramp) {
            gl += stepLeft;
            gr += stepRight;
        } else {
            // Takes the exact target after the ramp, so rounding in the added steps does not
            // remain.
            gl = targetLeft;
            gr = targetRight;
        }
        // Interpolates between neighbouring frames: position 10.25 gives three quarters of frame
        // 10 and one quarter of frame 11.
        const size_t i0 = static_cast<size_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        size_t i1 = i0 + 1;
        bool haveNext = i1 < n;
        // After the last frame a loop blends into frame 0, which keeps the seam smooth; otherwise
        // the sound runs out towards zero.
        if (!haveNext && loop) {
            i1 = 0;
            haveNext = true;
        }
        if (stereo) {
            float a = s[i0 * 2], b = haveNext ? s[i1 * 2] : 0.0f;
            out[i * 2] += (a + (b - a) * frac) * gl;
            a = s[i0 * 2 + 1];
            b = haveNext ? s[i1 * 2 + 1] : 0.0f;
            out[i * 2 + 1] += (a + (b - a) * frac) * gr;
        } else {
            const float a = s[i0], b = haveNext ? s[i1] : 0.0f;
            const float v = a + (b - a) * frac;
            out[i * 2] += v * gl;
            out[i * 2 + 1] += v * gr;
        }
        pos += rate;
        if (pos >= end) {
            if (!loop) {
                st.done = true;
                break;
            }
            // The remainder keeps the fraction of a frame, so loops do not drift, and it also
            // copes with a step longer than the whole clip.
            pos = std::fmod(pos, end);
        }
    }
    st.position = pos;
}

void VoiceRenderer::renderVoice(const VoiceControl& c, VoiceState& st, float* out, int frames) {
    // Position and clip are taken over only when the generation changes. Other changes, such as
    // gain or pitch, apply to the running voice without moving it.
    if (c.generation != st.generation) {
        // A new start or a seek. A start begins at its full gain: its attack is part of the sound.
        st.generation = c.generation;
        st.clip = c.clip;
        st.position = c.startFrame;
        st.done = c.clip == nullptr || c.clip->frames() == 0 || c.mode == VoiceMode::Off;
        bool audible = c.mode == VoiceMode::Playing || c.mode == VoiceMode::PlayOut;
        st.gainLeft = audible ? c.gainLeft : 0.0f;
        st.gainRight = audible ? c.gainRight : 0.0f;
    }
    if (st.done) return;

    const bool audible = c.mode == VoiceMode::Playing || c.mode == VoiceMode::PlayOut;
    const float targetLeft = audible ? c.gainLeft : 0.0f;
    const float targetRight = audible ? c.gainRight : 0.0f;
    // The comparison with exact zero works because a finished fade stores the target itself as the
    // gain at the end of this method.
    if (!audible && st.gainLeft == 0.0f && st.gainRight == 0.0f) {
        if (c.mode == VoiceMode::Off) st.done = true;
        return;  // paused: hold the position
    }

    const AudioClip& clip = *st.clip;
    MixSpan span{out,        frames,      audible ? frames : std::min(frames, kRampFrames),
                 targetLeft, targetRight, c.loop && c.mode != VoiceMode::PlayOut,
                 c.rate};
    if (const int16_t* pcm = clip.pcm16())
        mixSamples(Pcm16{pcm}, clip, span, st);
    else
        mixSamples(Floats{clip.data()}, clip, span, st);
    // mixSamples() only reads the stored gains, so the next buffer's ramp starts from what is set
    // here.
    st.gainLeft = targetLeft;
    st.gainRight = targetRight;
    if (c.mode == VoiceMode::Off) st.done = true;  // faded out: idle until the next start
}

}  // namespace bw::audio::detail
