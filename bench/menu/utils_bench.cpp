// Utils_bs::toStringFast: the numbers the dashboard, the level timer and the vehicle page turn into
// texts. The counter allocs_per_call counts every operator new made inside the calls (it must be 0 for
// 1..300); the plain decimal conversion is measured beside it for comparison, and a control that must
// allocate once per call shows that the counter counts.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/alloc_counter.h"
#include "menu/pages/Utils_bs.h"

namespace {

// Calls f(v) for every v in [first, last] once per benchmark iteration, counting the heap allocations
// made inside those calls only (the benchmark's own bookkeeping is left out).
template <class F>
void run(benchmark::State& state, int first, int last, F f) {
    long long allocs = 0;
    long long calls = 0;
    for (auto _ : state) {
        long long before = bw::bench::allocationCount();
        for (int v = first; v <= last; ++v) f(v);
        allocs += bw::bench::allocationCount() - before;
        calls += last - first + 1;
    }
    state.counters["allocs_per_call"] =
        calls ? static_cast<double>(allocs) / static_cast<double>(calls) : 0.0;
    state.counters["allocs"] = static_cast<double>(allocs);
    state.SetItemsProcessed(calls);
}

void BM_ToStringFast_1_to_300(benchmark::State& state) {
    run(state, 1, 300, [](int v) {
        const std::string& s = Utils_bs::toStringFast(v);
        benchmark::DoNotOptimize(s.data());
    });
}
BENCHMARK(BM_ToStringFast_1_to_300);

void BM_ToStringFast_Outside_301_to_600(benchmark::State& state) {
    run(state, 301, 600, [](int v) {
        const std::string& s = Utils_bs::toStringFast(v);
        benchmark::DoNotOptimize(s.data());
    });
}
BENCHMARK(BM_ToStringFast_Outside_301_to_600);

void BM_ToStringFast_Negative_m300_to_0(benchmark::State& state) {
    run(state, -300, 0, [](int v) {
        const std::string& s = Utils_bs::toStringFast(v);
        benchmark::DoNotOptimize(s.data());
    });
}
BENCHMARK(BM_ToStringFast_Negative_m300_to_0);

// A price label's text kept in one reserved string, as a label does.
void BM_ToStringFast_IntoAReservedLabel_1_to_300(benchmark::State& state) {
    std::string label;
    label.reserve(64);
    run(state, 1, 300, [&label](int v) {
        label.assign(Utils_bs::toStringFast(v));
        benchmark::DoNotOptimize(label.data());
    });
}
BENCHMARK(BM_ToStringFast_IntoAReservedLabel_1_to_300);

void BM_StdToString_1_to_300(benchmark::State& state) {
    run(state, 1, 300, [](int v) {
        std::string s = std::to_string(v);
        benchmark::DoNotOptimize(s.data());
    });
}
BENCHMARK(BM_StdToString_1_to_300);

// Control: a text too long for the string's own buffer allocates once per call, so the counter is seen
// to count.
void BM_Control_LongText(benchmark::State& state) {
    run(state, 1, 300, [](int v) {
        std::string s(32, static_cast<char>('a' + v % 26));
        benchmark::DoNotOptimize(s.data());
    });
}
BENCHMARK(BM_Control_LongText);

}  // namespace

BENCHMARK_MAIN();
