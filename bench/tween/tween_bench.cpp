// The tween phase's cost with 200 tweens running (moves, scales, turns and value tweens calling a
// method by name each frame), heap allocations per frame, and the cost of starting a tween.
#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "platform/tween/tween.h"

using namespace bw;

namespace {

struct Fader : Component {
    float alpha = 0;
    void SpriteFade(float v) { alpha = v; }
    void OnDone() {}
    static void methods(Methods<Fader>& m) {
        m("SpriteFade", &Fader::SpriteFade);
        m("OnDone", &Fader::OnDone);
    }
};

// 200 endless tweens on 200 objects (a quarter of each kind), each under a parent so that world
// positions go through a parent transform as UI elements do.
void start200(Engine& e) {
    SceneObject* canvas = e.CreateObject("canvas");
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = e.CreateObject("o", &canvas->transform());
        o->AddComponent<Fader>();
        float t = 0.2f + 0.01f * static_cast<float>(i % 50);
        switch (i % 4) {
            case 0:
                Tween::moveTo(o, TweenArgs().x(100).time(t).ease(Ease::spring).loop(LoopType::pingPong));
                break;
            case 1:
                Tween::scaleBy(
                    o, TweenArgs().scale(Vec2{1.1f, 1.1f}).time(t).isLocal().loop(LoopType::pingPong));
                break;
            case 2:
                Tween::rotateBy(o, TweenArgs().z(1).time(t).ease(Ease::linear).loop(LoopType::loop));
                break;
            default:
                Tween::value(
                    o, TweenArgs().from(0).to(0.7f).time(t).loop(LoopType::pingPong).onUpdate("SpriteFade"));
                break;
        }
    }
}

void allocCounter(benchmark::State& state, long long before) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
}

// The tween phase alone, as the frame runs it.
void BM_TweenPhase200Tweens(benchmark::State& state) {
    Engine e;
    e.log().setLevel(LogLevel::Off);
    start200(e);
    e.stepFrames(3);
    TweenSystem& sys = TweenSystem::of(e);
    long long before = bench::allocationCount();
    for (auto _ : state) sys.tweens(e);
    allocCounter(state, before);
    state.counters["tweens"] = static_cast<double>(sys.activeTweens());
}
BENCHMARK(BM_TweenPhase200Tweens)->Unit(benchmark::kMicrosecond);

// Whole headless frames with the 200 tweens, against an empty engine's frame below.
void BM_Frame200Tweens(benchmark::State& state) {
    Engine e;
    e.log().setLevel(LogLevel::Off);
    start200(e);
    e.stepFrames(3);
    long long before = bench::allocationCount();
    for (auto _ : state) e.step(1.0f / 60);
    allocCounter(state, before);
}
BENCHMARK(BM_Frame200Tweens)->Unit(benchmark::kMicrosecond);

void BM_FrameNoTweens(benchmark::State& state) {
    Engine e;
    SceneObject* canvas = e.CreateObject("canvas");
    for (int i = 0; i < 200; ++i) e.CreateObject("o", &canvas->transform())->AddComponent<Fader>();
    TweenSystem::of(e);
    e.stepFrames(3);
    for (auto _ : state) e.step(1.0f / 60);
}
BENCHMARK(BM_FrameNoTweens)->Unit(benchmark::kMicrosecond);

// Starting a pop-in with a completion call by name, stopping it and one (empty) tween phase that
// gives its slot back: the pool stays at its steady size.
void BM_StartScaleFromWithCompletionCall(benchmark::State& state) {
    Engine e;
    e.log().setLevel(LogLevel::Off);
    SceneObject* button = e.CreateObject("button");
    button->AddComponent<Fader>();
    e.stepFrames(3);
    TweenSystem& sys = TweenSystem::of(e);
    long long before = bench::allocationCount();
    for (auto _ : state) {
        Tween t = Tween::scaleFrom(button, TweenArgs()
                                               .scale(Vec2{0.5f, 0.5f})
                                               .time(0.4f)
                                               .delay(0.1f)
                                               .ease(Ease::spring)
                                               .onComplete("OnDone"));
        t.stop();
        sys.tweens(e);
    }
    state.counters["allocs_per_start"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartScaleFromWithCompletionCall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
