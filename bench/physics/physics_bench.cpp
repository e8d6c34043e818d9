// One bus driving circles on the test track, followed by the chase camera: what a physics step
// costs, and that steady driving allocates nothing. Every allocation is counted: the global operator new is
// replaced here, and Bullet's own allocator is pointed at a counting malloc.
//
//   build/<name>-rel/bench/physics/physics_bench
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/content/content.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"

namespace {
std::atomic<uint64_t> gNew{0};     // operator new calls
std::atomic<uint64_t> gBullet{0};  // Bullet allocations
void* bulletAlloc(size_t n) {
    ++gBullet;
    return std::malloc(n);
}
void bulletFree(void* p) { std::free(p); }
uint64_t allocations() { return gNew.load() + gBullet.load(); }
}  // namespace

// Kept out of line: the compiler must not see malloc and free through them and pair them up.
#define BW_NOINLINE __attribute__((noinline))
BW_NOINLINE void* operator new(size_t n) {
    ++gNew;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
BW_NOINLINE void* operator new[](size_t n) { return operator new(n); }
BW_NOINLINE void* operator new(size_t n, std::align_val_t a) {
    ++gNew;
    size_t al = static_cast<size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
BW_NOINLINE void* operator new[](size_t n, std::align_val_t a) { return operator new(n, a); }
BW_NOINLINE void operator delete(void* p) noexcept { std::free(p); }
BW_NOINLINE void operator delete[](void* p) noexcept { std::free(p); }
BW_NOINLINE void operator delete(void* p, size_t) noexcept { std::free(p); }
BW_NOINLINE void operator delete[](void* p, size_t) noexcept { std::free(p); }
BW_NOINLINE void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
BW_NOINLINE void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
BW_NOINLINE void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
BW_NOINLINE void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace bw;

// The renderer's component with its content fields (the benchmark has no renderer).
struct MeshRendererStandIn : Component {
    std::string mesh;
    Vec3 size;
    Color color;
    std::string texture;
    Vec2 textureScale;
    bool castShadows = true;
    static void fields(Fields<MeshRendererStandIn>& f) {
        f("mesh", &MeshRendererStandIn::mesh);
        f("size", &MeshRendererStandIn::size);
        f("color", &MeshRendererStandIn::color);
        f("texture", &MeshRendererStandIn::texture);
        f("textureScale", &MeshRendererStandIn::textureScale);
        f("castShadows", &MeshRendererStandIn::castShadows);
    }
};

struct Track {
    Engine engine;
    ComponentRegistry registry;
    std::unique_ptr<ContentLibrary> lib;
    PhysicsWorld* world = nullptr;
    RCC_CarController* car = nullptr;

    Track() {
        RCC_SceneManager::install(engine);
        world = PhysicsWorld::of(engine);
        registerPhysicsTypes(registry);
        registerVehicleTypes(registry);
        registry.add<MeshRendererStandIn>("MeshRenderer");
        const char* dir = std::getenv("BW_CONTENT_DIR");
        lib = std::make_unique<ContentLibrary>(engine, registry, dir && *dir ? dir : BW_SOURCE_CONTENT_DIR);
        engine.setTemplateLoader([this](std::string_view p) { return lib->loadTemplate(p); });
        engine.Instantiate(engine.Load("Tracks/TestTrack"));
        SceneObject* bus =
            engine.Instantiate(engine.Load("Vehicles/B1"), Vec3{100, 0, 900}, Quat::identity());
        car = bus->GetComponent<RCC_CarController>();
        car->externalController = true;
        car->useFuel = false;
        engine.CreateObject("MainCamera")->AddComponent<RCC_Camera>();  // two ray casts a frame
        // Circles at about 40 km/h, for ever.
        car->throttleInput = 0.45f;
        car->steerInput = 0.35f;
        for (int i = 0; i < 1500; ++i) frame();  // warm up: every list has grown to its size
    }
    void frame() { engine.step(engine.time().fixedDeltaTime); }  // one frame, one physics step
};

void BM_FrameWithOnePhysicsStep(benchmark::State& state) {
    Track t;
    uint64_t before = allocations();
    for (auto _ : state) t.frame();
    uint64_t used = allocations() - before;
    state.counters["allocs_per_step"] = static_cast<double>(used) / static_cast<double>(state.iterations());
    state.counters["speed_kmh"] = t.car->speed;
}
BENCHMARK(BM_FrameWithOnePhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep(benchmark::State& state) {
    Track t;
    float dt = t.engine.time().fixedDeltaTime;
    uint64_t before = allocations();
    for (auto _ : state) t.world->step(dt);
    uint64_t used = allocations() - before;
    state.counters["allocs_per_step"] = static_cast<double>(used) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    {
        // A plain count over a long steady drive, printed whatever the benchmark filter.
        Track t;
        uint64_t before = allocations();
        const int steps = 3000;
        for (int i = 0; i < steps; ++i) t.frame();
        std::printf("steady driving: %llu allocations in %d steps (%.1f km/h, %llu steps in all)\n",
                    static_cast<unsigned long long>(allocations() - before), steps, t.car->speed,
                    static_cast<unsigned long long>(t.world->stepCount()));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
