// Frame times of the renderer on a level-sized scene at the low, medium and high presets.
//
//   scripts/with-xvfb build/release/bench/render/render_bench [--frames N] [--warm-up N]
//       [--screenshot FILE] [--preset low|medium|high|all] [--fog] [--gles]
//
// Each frame is one engine step with the renderer finishing its GL work before the swap, no vsync
// and no frame limiter; the figure is the median wall time of a frame after a warm-up. "all
// threads" is the CPU time of the whole process per frame (llvmpipe's raster threads included).
// Instructions per frame, repeatable on a loaded machine:
//   LP_NUM_THREADS=0 scripts/with-xvfb valgrind --tool=callgrind --collect-atstart=no
//       --toggle-collect='*renderFrame*' build/release/bench/render/render_bench --frames 4
//       --warm-up 4 --preset high
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <time.h>

#include "bench/support/alloc_counter.h"
#include "level_scene.h"

using namespace bw;

namespace {

struct Preset {
    const char* name;
    int level;
    LightShadows shadows;
    ShadowResolution resolution;
    bool fog;  // the game's low and high presets switch the level's fog off, medium keeps it
};

// As the game's quality checker applies them (--fog keeps the scene's fog on for every preset, so
// that the three figures draw the same picture).
constexpr Preset kPresets[] = {
    {"low", 0, LightShadows::Hard, ShadowResolution::Low, false},
    {"medium", 2, LightShadows::Hard, ShadowResolution::Low, true},
    {"high", 4, LightShadows::Soft, ShadowResolution::Medium, false},
};

// The CPUs this process may run on (taskset), not all those online.
int usableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return static_cast<int>(std::thread::hardware_concurrency());
    return CPU_COUNT(&set);
}

double cpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// One frame of the drive: its own function, so that an instruction count can be taken over the
// measured frames alone (valgrind --tool=callgrind --toggle-collect='*renderFrame*', with
// LP_NUM_THREADS=0 so that llvmpipe rasterises on this thread).
__attribute__((noinline)) void renderFrame(Engine& engine) { engine.step(1.0f / 60.0f); }

struct Result {
    double median, p90, mean;  // ms
    double mainThreadCpu;   // ms per frame on the calling thread (scene walk, GL calls, software vertex work)
    double processCpu;      // ms per frame on all the process's threads (with a software rasteriser's)
    long long allocations;  // operator new calls over the measured frames
    int staticShadowFrames;  // frames that drew the static casters' shadow map again
};

Result measure(Engine& engine, bench::LevelScene& scene, bench::Hud& hud, int warmUp, int frames, float& t) {
    RenderSystem* rs = engine.system<RenderSystem>();
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    int staticShadowFrames = 0;
    auto frame = [&](bool measured) {
        t += 1.0f / 60.0f;
        bench::animateLevel(scene, t);
        hud.fill(engine.shared().ui, engine.shared().screenWidth, engine.shared().screenHeight, t);
        if (measured)
            renderFrame(engine);
        else
            engine.step(1.0f / 60.0f);
    };
    for (int i = 0; i < warmUp; ++i) frame(false);  // shader variants, shadow map, batches
    long long before = bench::allocationCount();
    double cpu0 = cpuMs(CLOCK_THREAD_CPUTIME_ID), all0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) {
        auto a = std::chrono::steady_clock::now();
        frame(true);
        auto b = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        if (rs && rs->stats().staticShadowsDrawn) ++staticShadowFrames;
    }
    long long allocs = bench::allocationCount() - before;
    double cpu = (cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu0) / frames;
    double all = (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - all0) / frames;
    (void)rs;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double v : ms) mean += v;
    return {sorted[sorted.size() / 2],
            sorted[sorted.size() * 9 / 10],
            mean / static_cast<double>(ms.size()),
            cpu,
            all,
            allocs,
            staticShadowFrames};
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    int warmUp = 30;
    std::string screenshot, only = "all";
    bool gles = false;
    bool top = false;        // look straight down at the bus (to judge shadows)
    bool fogAlways = false;  // the scene's fog at every preset
    float shotTime = 5.0f;   // s into the drive for the screenshot
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--warm-up") && i + 1 < argc)
            warmUp = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            screenshot = argv[++i];
        else if (!std::strcmp(argv[i], "--preset") && i + 1 < argc)
            only = argv[++i];
        else if (!std::strcmp(argv[i], "--gles"))
            gles = true;
        else if (!std::strcmp(argv[i], "--fog"))
            fogAlways = true;
        else if (!std::strcmp(argv[i], "--top"))
            top = true;
        else if (!std::strcmp(argv[i], "--at") && i + 1 < argc)
            shotTime = static_cast<float>(std::atof(argv[++i]));
        else {
            std::fprintf(stderr,
                         "usage: render_bench [--frames N] [--warm-up N] [--screenshot FILE] [--preset "
                         "low|medium|high|all] [--fog] [--gles] [--top] [--at SECONDS]\n");
            return 2;
        }
    }
    EngineOptions eo;
    eo.headless = false;
    Engine engine(eo);
    RenderOptions ro;
    ro.window.vsync = false;
    ro.window.gles = gles;
    ro.window.resizable = false;
    ro.limitFrameRate = false;
    ro.finishEachFrame = true;
    RenderSystem* rs = nullptr;
    try {
        rs = &RenderSystem::install(engine, ro);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render_bench: %s\n", e.what());
        return 1;
    }
    bench::LevelScene scene = bench::buildLevelScene(engine);
    bench::Hud hud;
    if (!hud.load()) std::fprintf(stderr, "render_bench: no DejaVu font, the HUD has no text\n");
    RenderWorld& world = RenderWorld::of(engine);
    float t = 0;
    hud.fill(engine.shared().ui, engine.shared().screenWidth, engine.shared().screenHeight, t);
    std::printf("renderer: %s\n", rs->window()->glRenderer().c_str());
    const char* threads = std::getenv("LP_NUM_THREADS");  // set by the window for llvmpipe
    std::printf(
        "cores: %d of %u, raster threads %s, drawable %dx%d, %d mesh objects, %d HUD elements, %d frames "
        "per preset\n",
        usableCpus(), std::thread::hardware_concurrency(), threads ? threads : "(driver's choice)",
        engine.shared().screenWidth, engine.shared().screenHeight, scene.objects, hud.elements(), frames);
    for (const Preset& p : kPresets) {
        if (only != "all" && only != p.name) continue;
        world.quality.setQualityLevel(p.level);
        scene.sun->shadows = p.shadows;
        scene.sun->shadowResolution = p.resolution;
        world.settings.fog = p.fog || fogAlways;
        t = 0;  // every preset drives the same stretch
        Result r = measure(engine, scene, hud, warmUp, frames, t);
        const RenderStats& s = rs->stats();
        std::printf(
            "%-6s level %d: median %.2f ms, p90 %.2f ms, mean %.2f ms, main thread %.2f ms, all threads %.2f "
            "ms | "
            "fog %s, render scale %.2f, shadows %d px x%d %s (static map drawn in %d frames), msaa %d, "
            "%d draws (%d ui), %d static batches, %d instances, %d tris, %d particles | %lld allocations\n",
            p.name, p.level, r.median, r.p90, r.mean, r.mainThreadCpu, r.processCpu,
            world.settings.fog ? "on" : "off", world.quality.renderScale(), s.shadowResolution, s.shadowTaps,
            s.shadowFiltered ? "soft" : "hard", r.staticShadowFrames, s.antiAliasing, s.drawCalls,
            s.uiCommands, s.staticBatches, s.instances, s.triangles, s.particles, r.allocations);
    }
    if (!screenshot.empty()) {
        // The picture at a fixed moment of the drive, at the high preset, whatever was measured.
        world.quality.setQualityLevel(4);
        scene.sun->shadows = LightShadows::Soft;
        scene.sun->shadowResolution = ShadowResolution::Medium;
        world.settings.fog = fogAlways;
        t = shotTime;
        bench::animateLevel(scene, t);
        hud.fill(engine.shared().ui, engine.shared().screenWidth, engine.shared().screenHeight, t);
        engine.step(1.0f / 60.0f);
        if (top) {
            Vec3 bus = scene.bus->transform().position();
            scene.camera->transform().setPosition(bus + Vec3{0, 30, 0.01f});
            scene.camera->transform().LookAt(bus);
            engine.step(1.0f / 60.0f);
        }
        if (!rs->saveScreenshot(screenshot)) return 1;
        std::printf("screenshot: %s\n", screenshot.c_str());
    }
    return 0;
}
