// The mixer's rendering half: voices that the main thread describes once a frame and that the
// device thread (or a test) renders into interleaved stereo float. The only lock guards the copy
// of the descriptions; rendering itself holds none and never allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace bw {
class AudioClip;
}

namespace bw::audio::detail {

constexpr int kVoiceCount = 64;
constexpr int kRampFrames = 256;  // frames over which a gain change (start of a fade, stop) is spread

enum class VoiceMode : uint8_t {
    Off,      // fade out, then idle
    Playing,  // render, looping if asked
    Paused,   // fade out and hold the position
    PlayOut,  // render to the end of the clip without looping, then idle
};

// What the main thread says about one voice.
struct VoiceControl {
    const AudioClip* clip = nullptr;  // kept alive by the audio system for as long as it exists
    uint32_t generation = 0;          // changes on every start and seek
    double startFrame = 0;            // clip frame the voice starts at for this generation
    float rate = 1;                   // clip frames per output frame (pitch and rate conversion)
    float gainLeft = 0;               // linear
    float gainRight = 0;              // linear
    bool loop = false;
    VoiceMode mode = VoiceMode::Off;
};

class VoiceRenderer {
public:
    // Main thread: the description of voice v, handed over by the next commit().
    VoiceControl& control(int v) { return staging_[v]; }
    // Main thread: hands every voice's description to the renderer (a copy under the lock).
    void commit();
    // Device thread: renders frames of interleaved stereo into out, overwriting it.
    void render(float* out, int frames);

private:
    struct VoiceState {
        const AudioClip* clip = nullptr;
        uint32_t generation = 0;
        double position = 0;  // clip frames
        float gainLeft = 0;   // linear, as last rendered
        float gainRight = 0;  // linear, as last rendered
        bool done = true;     // nothing more to render for this generation
    };
    struct MixSpan {
        float* out;
        int frames;  // the buffer's length, over which a gain change is ramped (at most kRampFrames)
        int count;   // frames to render: all of them, or only the ramp when fading to silence
        float targetLeft;
        float targetRight;
        bool loop;
        double rate;
    };
    void renderVoice(const VoiceControl& c, VoiceState& st, float* out, int frames);
    template <class Samples>
    static void mixSamples(Samples s, const AudioClip& clip, const MixSpan& m, VoiceState& st);

    std::array<VoiceControl, kVoiceCount> staging_{};  // main thread only
    std::mutex mutex_;
    std::array<VoiceControl, kVoiceCount> shared_{};  // guarded by mutex_
    uint64_t publishedSerial_ = 0;                    // guarded by mutex_
    // Device thread only.
    std::array<VoiceControl, kVoiceCount> local_{};
    std::array<VoiceState, kVoiceCount> states_{};
    uint64_t seenSerial_ = 0;
};

}  // namespace bw::audio::detail
