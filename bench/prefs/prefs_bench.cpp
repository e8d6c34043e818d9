// Stored settings: the cost of one frame's commit, of a read, and the heap allocations of a read.
// Run in the release build: build/<dir>-rel/bench/prefs/prefs_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/prefs/prefs.h"

namespace {

// A store in a fresh temporary folder, holding a game's worth of keys.
struct Store {
    std::filesystem::path dir;
    bw::Log log;
    std::unique_ptr<bw::Prefs> prefs;
    Store() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "brindlewick-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        prefs = bw::Prefs::open(dir.string(), log);
        for (int i = 0; i < 300; ++i) prefs->SetString("flag" + std::to_string(i), "true");
        prefs->SetInt("TotalCoins", 1250);
        prefs->SetFloat("volume", 0.8f);
        prefs->SetString("motto", "a value too long for the small-string buffer");
        prefs->Save();
    }
    ~Store() {
        prefs.reset();
        std::filesystem::remove_all(dir);
    }
};

std::vector<std::string> keys(int n) {
    std::vector<std::string> k;
    for (int i = 0; i < n; ++i) k.push_back("level" + std::to_string(i) + "_stars");
    return k;
}

// One frame that changed `state.range(0)` keys: the sets and the commit.
void BM_SaveChangedKeys(benchmark::State& state) {
    Store s;
    auto names = keys(static_cast<int>(state.range(0)));
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (auto& k : names) s.prefs->SetInt(k, v);
        if (!s.prefs->Save()) state.SkipWithError("Save failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveChangedKeys)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SaveNothingChanged(benchmark::State& state) {
    Store s;
    for (auto _ : state) benchmark::DoNotOptimize(s.prefs->Save());
}
BENCHMARK(BM_SaveNothingChanged);

void BM_GetIntExistingKey(benchmark::State& state) {
    Store s;
    const bw::Prefs& p = *s.prefs;
    for (auto _ : state) benchmark::DoNotOptimize(p.GetInt("TotalCoins"));
}
BENCHMARK(BM_GetIntExistingKey);

// Heap allocations per call, reported as the counter allocs_per_call (the goal for reads is 0).
template <class F>
void countAllocations(benchmark::State& state, F call) {
    Store s;
    long before = bw::bench::heapAllocations();
    for (auto _ : state) call(*s.prefs);
    long after = bw::bench::heapAllocations();
    state.counters["allocs_per_call"] =
        static_cast<double>(after - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_AllocationsGetInt(benchmark::State& state) {
    countAllocations(state, [](bw::Prefs& p) { benchmark::DoNotOptimize(p.GetInt("TotalCoins")); });
}
void BM_AllocationsGetFloat(benchmark::State& state) {
    countAllocations(state, [](bw::Prefs& p) { benchmark::DoNotOptimize(p.GetFloat("volume")); });
}
void BM_AllocationsHasKey(benchmark::State& state) {
    countAllocations(state, [](bw::Prefs& p) { benchmark::DoNotOptimize(p.HasKey("flag150")); });
}
void BM_AllocationsSetIntExistingKey(benchmark::State& state) {
    int v = 0;
    countAllocations(state, [&v](bw::Prefs& p) { p.SetInt("TotalCoins", ++v); });
}
// The control: a string longer than the small-string buffer is copied to the heap, once per call.
void BM_AllocationsGetLongString(benchmark::State& state) {
    countAllocations(state, [](bw::Prefs& p) { benchmark::DoNotOptimize(p.GetString("motto")); });
}
BENCHMARK(BM_AllocationsGetInt);
BENCHMARK(BM_AllocationsGetFloat);
BENCHMARK(BM_AllocationsHasKey);
BENCHMARK(BM_AllocationsSetIntExistingKey);
BENCHMARK(BM_AllocationsGetLongString);

}  // namespace

BENCHMARK_MAIN();
