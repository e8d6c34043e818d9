// What the level's life costs:
//   BM_ParseRecording       reading a recorded drive of 5,000 samples (done once per car and level)
//   BM_ReplayFrame          one frame of two AI cars replaying (the counter "allocs" must stay 0;
//                           "cars" is 2 when both still replay after the last frame measured)
//   BM_KnockOverCycle       a pedestrian knocked over, tidied away and back (counters: objects
//                           created and allocations per cycle)
//
//   build/release/bench/traffic/traffic_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/PlatformSetup.h"
#include "bench/support/alloc_counter.h"
#include "core/GameStatics.h"
#include "platform/content/content.h"
#include "platform/physics/physics.h"
#include "traffic/AiCarRecording.h"
#include "traffic/AiCars_Manager_bs.h"
#include "traffic/RagDollAndCharacter_bs.h"
#include "traffic/RecordingDownload.h"

namespace {

std::string recording(int samples) {
    std::vector<bw::Vec3> p, r;
    for (int i = 0; i < samples; ++i) {
        const float f = static_cast<float>(i);
        p.push_back({12.5f + 0.01f * f, 0.02f, -40.0f + 0.2f * f});
        r.push_back({0.1f, 90.0f + 0.01f * f, 0.0f});
    }
    return AiCarRecording::write(p, r);
}

void BM_ParseRecording(benchmark::State& state) {
    const std::string text = recording(5000);
    std::vector<bw::Vec3> poses, rots;
    std::string error;
    for (auto _ : state) {
        bool ok = AiCarRecording::parse(text, poses, rots, error);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["samples"] = static_cast<double>(poses.size());
    state.counters["KB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_ParseRecording)->Unit(benchmark::kMillisecond);

struct World {
    bw::Engine engine;  // headless
    bw::ComponentRegistry registry;
    std::unique_ptr<bw::ContentLibrary> content;
    World() {
        resetGameStatics();
        engine.log().setLevel(bw::LogLevel::Off);
        registerPlatformTypes(registry);
        registerCoreTypes(registry);
        PlatformSetup setup;
        installPlatform(engine, setup);
        content = std::make_unique<bw::ContentLibrary>(engine, registry, BW_TRAFFIC_CONTENT_DIR);
        content->install();
    }
    ~World() {
        RecordingDownload::fetcher = nullptr;
        resetGameStatics();
    }
};

constexpr int kReplayFrames = 20000;

void BM_ReplayFrame(benchmark::State& state) {
    World w;
    // Longer than the frames measured (the iterations below), so both cars replay in every one.
    const std::string text = recording(kReplayFrames + 100);
    AiCars_Manager_bs::currentLV_Car1_XMLDATA = text;
    AiCars_Manager_bs::currentLV_Car2_XMLDATA = text;
    w.content->buildSceneFromString(
        R"({"objects":[{"name":"AiCars","components":[{"type":"AiCars_Manager_bs","TestingSelectedLevel":0,
          "AICarsRefs":["Templates/AiCar1","Templates/AiCar2"]}]}]})",
        "bench");
    w.engine.stepFrames(2);
    const long long before = bw::bench::allocationCount();
    long long frames = 0;
    for (auto _ : state) {
        w.engine.stepFrames(1);
        ++frames;
    }
    state.counters["allocs"] =
        static_cast<double>(bw::bench::allocationCount() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["cars"] = AiCars_Manager_bs::mee && AiCars_Manager_bs::mee->AiCar1AreReady &&
                                     AiCars_Manager_bs::mee->AiCar2AreReady
                                 ? 2
                                 : 0;
}
BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMicrosecond)->Iterations(kReplayFrames);

void BM_KnockOverCycle(benchmark::State& state) {
    World w;
    // One of the city's pedestrians, as the level generator writes them.
    w.content->buildSceneFromString(R"({"objects":[
      {"name":"Ground","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[50,1,50]}]},
      {"name":"P","components":[{"type":"Animator","controller":"person"},
        {"type":"CapsuleCollider","radius":0.35,"height":1.8,"center":[0,0.9,0],"isTrigger":true},
        {"type":"RagDollAndCharacter_bs"}],"children":[
        {"name":"Body","position":[0,1.15,0],"components":[{"type":"BoxCollider","size":[0.42,0.6,0.24]},
          {"type":"Rigidbody","mass":30,"isKinematic":true}]},
        {"name":"Head","position":[0,1.6,0],"components":[{"type":"SphereCollider","radius":0.14},
          {"type":"Rigidbody","mass":5,"isKinematic":true},
          {"type":"CharacterJoint","connectedBody":"P/Body","anchor":[0,-0.15,0],"axis":[0,1,0]}]},
        {"name":"LeftLeg","position":[-0.11,0.85,0],"components":[
          {"type":"CapsuleCollider","radius":0.075,"height":0.85,"center":[0,-0.42,0]},
          {"type":"Rigidbody","mass":10,"isKinematic":true},
          {"type":"CharacterJoint","connectedBody":"P/Body","anchor":[0,0,0],"axis":[0,-1,0]}]},
        {"name":"RightLeg","position":[0.11,0.85,0],"components":[
          {"type":"CapsuleCollider","radius":0.075,"height":0.85,"center":[0,-0.42,0]},
          {"type":"Rigidbody","mass":10,"isKinematic":true},
          {"type":"CharacterJoint","connectedBody":"P/Body","anchor":[0,0,0],"axis":[0,-1,0]}]}]}]})",
                                    "bench");
    w.engine.stepSeconds(1.5);
    auto* r = w.engine.Find("P")->GetComponent<RagDollAndCharacter_bs>();
    // One cycle to warm up (Bullet's constraint arrays, the delayed-call heap).
    r->OnTriggerEnter(bw::Contact{});
    w.engine.stepSeconds(16.0);
    const size_t objects = w.engine.objectCount();
    long long cycles = 0, made = 0;  // made: during the cycles themselves, not the benchmark's loop
    // BW_ALLOC_TRAP=1: each allocation of a cycle calls bw::bench::allocationTrapped() (for gdb).
    const bool trap = std::getenv("BW_ALLOC_TRAP") != nullptr;
    for (auto _ : state) {
        const long long before = bw::bench::allocationCount();
        bw::bench::trapping = trap;
        r->OnTriggerEnter(bw::Contact{});
        w.engine.stepSeconds(16.0);
        bw::bench::trapping = false;
        made += bw::bench::allocationCount() - before;
        ++cycles;
    }
    state.counters["objectsMade"] = static_cast<double>(w.engine.objectCount() - objects);
    state.counters["allocsPerCycle"] = static_cast<double>(made) / static_cast<double>(cycles ? cycles : 1);
}
BENCHMARK(BM_KnockOverCycle)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
