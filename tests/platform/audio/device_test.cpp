// The sound card path: SDL's disk driver stands in for a card and writes what the callback mixed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/test_support.h"

using namespace bw;

namespace {

// What the disk driver wrote, as interleaved stereo floats.
std::vector<float> readSamples(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
    return samples;
}

TEST(AudioDevice, TheCallbackMixesWhatTheFramesPlay) {
    // The device opens on its own thread from the first frame; asking whether it is open waits
    // for it, and frames alone take it over once it has opened.
    for (bool askFirst : {true, false}) {
        SCOPED_TRACE(askFirst ? "asked whether open before the first frame" : "taken over by the frames");
        test::TempDir dir;
        const std::string file = dir.str() + "/out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        {
            Engine engine;
            AudioSystem& audio = AudioSystem::install(engine, AudioOptions{AudioDevice::Sdl, 48000, 512});
            if (askFirst) {
                if (!audio.deviceOpen()) GTEST_SKIP() << "SDL has no disk audio driver here";
                EXPECT_EQ(audio.outputRate(), 48000);
                float scratch[4];
                EXPECT_FALSE(audio.mixOutput(scratch, 2));  // the device's thread owns the mixer
            }

            SceneObject* o = engine.CreateObject("Music");
            auto* s = o->AddComponent<AudioSource>();
            s->playOnAwake = false;
            s->loop = true;
            s->volume = 0.5f;
            s->setClip(test::constantClip("dc", 1.0, 0.5f));
            s->Play();
            engine.stepFrames(1);           // hands the frame to the mixer
            for (int i = 0; i < 30; ++i) {  // 0.3 s of frames
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                engine.step(0.01f);
            }
            if (!audio.deviceOpen()) GTEST_SKIP() << "SDL has no disk audio driver here";
            s->Stop();
            engine.stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }  // the device closes with the engine
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");

        std::vector<float> samples = readSamples(file);
        ASSERT_GT(samples.size(), 48000u * 2 / 10);
        size_t playing = 0, odd = 0;
        for (size_t i = 0; i + 1 < samples.size(); i += 2) {
            const bool quarter = samples[i] == 0.25f && samples[i + 1] == 0.25f;
            playing += quarter ? 1 : 0;
            odd += (!quarter && samples[i] != 0.0f && (samples[i] < 0 || samples[i] > 0.25f)) ? 1 : 0;
        }
        EXPECT_GT(playing, 48000u / 10);  // at least 0.1 s of the sound at its gain
        EXPECT_EQ(odd, 0u);               // nothing but silence, the sound and its fade
        EXPECT_EQ(samples.back(), 0.0f);  // silent again after the stop
    }
}

TEST(AudioDevice, WithoutASoundCardTheNullDevicePlaysOn) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine engine(EngineOptions{false});  // a windowed run: it asks for the card
    test::LogCapture log(engine);
    AudioSystem& audio = AudioSystem::of(engine);
    EXPECT_FALSE(audio.deviceOpen());
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(log.contains("audio: no sound device ("));
    auto* s = engine.CreateObject("Horn")->AddComponent<AudioSource>();
    s->setClip(test::constantClip("horn", 1.0));
    s->Play();
    engine.stepFrames(30);
    EXPECT_NEAR(s->time(), 0.5, 1e-5);
}

}  // namespace
