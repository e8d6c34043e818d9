// The main thread's share of online work: a frame while 50 HTTP requests wait for their answers
// against an idle frame, and logging one analytics event (the platform call and the game's static
// operation, both of which append a line to the queue file).
// Run in the release build: build/release/bench/net/net_bench
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/GameStatics.h"
#include "core/level/EngineSlot.h"
#include "core/progress/PlayerPrefs.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "platform/prefs/prefs.h"
#include "platform/services/services.h"

namespace {

std::filesystem::path tempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "brindlewick-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
}

// A server whose answers never come while the bench runs.
struct StallingServer {
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> release{false};
    int port = 0;
    StallingServer() {
        server.new_task_queue = [] { return new httplib::ThreadPool(64); };
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("late", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~StallingServer() {
        release = true;
        server.stop();
        thread.join();
    }
};

void frames(benchmark::State& state, int inFlight) {
    StallingServer server;
    {
        bw::Engine engine;
        engine.log().setLevel(bw::LogLevel::Off);
        auto& http = bw::HttpSystem::install(engine).client();
        http.setQuiet(true);
        for (int i = 0; i < inFlight; ++i) {
            auto req = bw::HttpRequest::get("http://127.0.0.1:" + std::to_string(server.port) + "/stall");
            req.totalTimeoutMs = 600000;
            http.send(std::move(req)).then([](const bw::HttpResponse&) {});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // all of them connected and waiting
        for (auto _ : state) engine.stepFrames(1);
        state.counters["in_flight"] = static_cast<double>(http.inFlight());
        server.release = true;
        http.waitIdle(10);
    }
}

void BM_FrameIdle(benchmark::State& state) { frames(state, 0); }
void BM_FrameWith50RequestsInFlight(benchmark::State& state) { frames(state, 50); }

// An engine with the stored settings and the services, the way the game has them (no upload runs:
// no frame is stepped while timing).
struct Game {
    std::filesystem::path dir = tempDir();
    std::unique_ptr<bw::Engine> engine;
    bw::ServicesSystem* services = nullptr;
    Game() {
        resetGameStatics();
        engine = std::make_unique<bw::Engine>();
        engine->log().setLevel(bw::LogLevel::Off);
        PlayerPrefs::bind(&bw::PrefsSystem::install(*engine, dir.string()).prefs());
        EngineSlot::bind(engine.get());
        bw::ServicesSetup setup;
        setup.dataDir = dir.string();
        setup.contentDir = dir.string();
        services = &bw::ServicesSystem::install(*engine, setup);
        Firebase_Manager_bs::isInitDone = true;
    }
    ~Game() {
        PlayerPrefs::bind(nullptr);
        EngineSlot::bind(nullptr);
        engine.reset();
        resetGameStatics();
        std::filesystem::remove_all(dir);
    }
};

void BM_AnalyticsLogEvent(benchmark::State& state) {
    Game g;
    bw::Analytics& a = g.services->analytics();
    const bw::AnalyticsParams params = {
        {"level", int64_t{4}}, {"car", int64_t{2}}, {"failcoz", std::string("time")}};
    for (auto _ : state) benchmark::DoNotOptimize(a.LogEvent("level_end", params));
    state.counters["queued"] = static_cast<double>(a.queued());
}

void BM_FireLFail(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        Firebase_Manager_bs::fireLFail(2, failCoz::time);
        if (Firebase_Manager_bs::sentEvents.size() > 4096) Firebase_Manager_bs::sentEvents.clear();
    }
}

}  // namespace

BENCHMARK(BM_FrameIdle)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FrameWith50RequestsInFlight)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_AnalyticsLogEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FireLFail)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
