// A headless engine with the null audio device and clips made in code.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"

namespace bw::test {

// A clip whose every sample is `value` (a constant level makes gains readable from the output).
inline std::shared_ptr<AudioClip> constantClip(std::string name, double seconds, float value = 0.5f,
                                               int rate = 48000, int channels = 1) {
    size_t frames = static_cast<size_t>(std::lround(seconds * rate));
    return AudioClip::fromSamples(std::move(name), rate, channels,
                                  std::vector<float>(frames * channels, value));
}

// A clip whose sample i is i * step: the output shows which clip frame was read.
inline std::shared_ptr<AudioClip> rampClip(std::string name, size_t frames, float step, int rate = 48000) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = static_cast<float>(i) * step;
    return AudioClip::fromSamples(std::move(name), rate, 1, std::move(s));
}

inline std::shared_ptr<AudioClip> sineClip(std::string name, double seconds, double hz, int rate,
                                           float amp = 0.5f) {
    size_t frames = static_cast<size_t>(std::lround(seconds * rate));
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i)
        s[i] =
            amp * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate));
    return AudioClip::fromSamples(std::move(name), rate, 1, std::move(s));
}

// Every sample of a clip as a float, interleaved, however the clip holds them.
inline std::vector<float> samplesOf(const AudioClip& clip) {
    std::vector<float> v;
    v.reserve(clip.frames() * static_cast<size_t>(clip.channels()));
    for (size_t f = 0; f < clip.frames(); ++f)
        for (int c = 0; c < clip.channels(); ++c) v.push_back(clip.sample(f, c));
    return v;
}

struct AudioFixture {
    Engine engine;
    AudioSystem& audio = AudioSystem::install(engine, AudioOptions{AudioDevice::Null});

    // A source on its own object, with playOnAwake off unless asked.
    AudioSource* source(const std::shared_ptr<AudioClip>& clip, bool loop = false, Vec3 position = {}) {
        SceneObject* o = engine.CreateObject(clip ? clip->name() : "Silent");
        o->transform().setPosition(position);
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->loop = loop;
        s->setClip(clip);
        return s;
    }
    AudioListener* listener(Vec3 position = {}) {
        SceneObject* o = engine.CreateObject("Listener");
        o->transform().setPosition(position);
        return o->AddComponent<AudioListener>();
    }
    // Renders frames of stereo through the mixer callback.
    std::vector<float> render(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, -9.0f);
        audio.mixOutput(out.data(), frames);
        return out;
    }
};

}  // namespace bw::test
