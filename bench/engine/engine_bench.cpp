// The frame loop's own cost: every-frame hooks of many objects, delayed calls and routines waiting on
// time, and heap allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "platform/engine/engine.h"

using namespace bw;

namespace {

struct Empty : Component {
    void Update() override {}
};
struct Empty2 : Component {
    void Update() override {}
};

struct Waiter : Component {
    int calls = 0;
    void ping() { ++calls; }
    static void methods(Methods<Waiter>& m) { m("ping", &Waiter::ping); }
    Routine loop(double every) {
        while (true) co_await Wait(every);
    }
};

void BM_FrameWith5000ObjectsTwoComponents(benchmark::State& state) {
    Engine e;
    e.log().setLevel(LogLevel::Off);
    for (int i = 0; i < 5000; ++i) {
        SceneObject* o = e.CreateObject("o");
        o->AddComponent<Empty>();
        o->AddComponent<Empty2>();
    }
    e.stepFrames(3);  // first-frame hooks and list growth are done
    long long before = bench::allocationCount();
    for (auto _ : state) e.step(1.0f / 60);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWith5000ObjectsTwoComponents)->Unit(benchmark::kMillisecond);

void BM_Frame1000DelayedCalls1000Routines(benchmark::State& state) {
    Engine e;
    e.log().setLevel(LogLevel::Off);
    for (int i = 0; i < 1000; ++i) {
        auto* w = e.CreateObject("w")->AddComponent<Waiter>();
        // Repeating calls and routines with periods spread over 0.5..5 s: a few come due every frame.
        float period = 0.5f + static_cast<float>(i % 90) * 0.05f;
        w->InvokeRepeating("ping", period, period);
        w->StartRoutine(w->loop(period));
    }
    e.stepFrames(3);
    long long before = bench::allocationCount();
    for (auto _ : state) e.step(1.0f / 60);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["pending_calls"] = static_cast<double>(e.pendingDelayedCalls());
    state.counters["live_routines"] = static_cast<double>(e.liveRoutines());
}
BENCHMARK(BM_Frame1000DelayedCalls1000Routines)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    Engine e;
    for (auto _ : state) e.step(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
