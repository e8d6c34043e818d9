// The mixer's cost: the callback rendering a device buffer with N voices, and the main thread's part
// of a frame (advancing the sources, gains and distance, handing over to the mixer) with N sources.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio.h"

using namespace bw;

namespace {

std::shared_ptr<AudioClip> tone(int rate, int channels) {
    std::vector<float> s(static_cast<size_t>(rate) * 2 * channels);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    return AudioClip::fromSamples("tone", rate, channels, std::move(s));
}

struct Scene {
    Engine engine;
    AudioSystem& audio = AudioSystem::install(engine, AudioOptions{AudioDevice::Null});
    explicit Scene(int voices) {
        engine.CreateObject("Listener")->AddComponent<AudioListener>();
        auto mono = tone(22050, 1), stereo = tone(44100, 2);
        for (int i = 0; i < voices; ++i) {
            SceneObject* o = engine.CreateObject("S");
            o->transform().setPosition(Vec3{static_cast<float>(i), 0, 3});
            auto* s = o->AddComponent<AudioSource>();
            s->playOnAwake = false;
            s->loop = true;
            s->spatialBlend = i % 2 ? 1.0f : 0.0f;
            s->pitch = 0.9f + 0.01f * static_cast<float>(i % 20);
            s->setClip(i % 4 ? mono : stereo);
            s->Play();
        }
    }
};

void MixCallback(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    std::vector<float> out(1024 * 2);
    scene.audio.mixOutput(out.data(), 1024);
    for (auto _ : state) {
        scene.audio.mixOutput(out.data(), 1024);  // includes the (cheap) hand-over of the voices
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(MixCallback)->Arg(1)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

void MainThreadFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.engine.stepFrames(1);
}
BENCHMARK(MainThreadFrame)->Arg(0)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
