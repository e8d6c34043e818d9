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

TEST(AudioDevice, TheCallbackMixesWhatTheFramesPlay) {
    test::TempDir dir;
    const std::string file = dir.str() + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        Engine engine;
        AudioSystem& audio = AudioSystem::install(engine, AudioOptions{AudioDevice::Sdl, 48000, 512});
        if (!audio.deviceOpen()) GTEST_SKIP() << "SDL has no disk audio driver here";
        EXPECT_EQ(audio.outputRate(), 48000);
        float scratch[4];
        EXPECT_FALSE(audio.mixOutput(scratch, 2));  // the device's thread owns the mixer

        SceneObject* o = engine.CreateObject("Music");
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->loop = true;
        s->volume = 0.5f;
        s->setClip(test::constantClip("dc", 1.0, 0.5f));
        s->Play();
        engine.stepFrames(1);  // hands the frame to the mixer
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        s->Stop();
        engine.stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }  // the device closes with the engine
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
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

TEST(AudioDevice, WithoutASoundCardTheNullDevicePlaysOn) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine engine(EngineOptions{false});  // a windowed run: it asks for the card
    test::LogCapture log(engine);
    AudioSystem& audio = AudioSystem::of(engine);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_TRUE(log.contains("audio: no sound device ("));
    auto* s = engine.CreateObject("Horn")->AddComponent<AudioSource>();
    s->setClip(test::constantClip("horn", 1.0));
    s->Play();
    engine.stepFrames(30);
    EXPECT_NEAR(s->time(), 0.5, 1e-5);
}

}  // namespace
