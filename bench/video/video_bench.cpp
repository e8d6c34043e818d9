// The video player's figures with a 320x180, 30 fps promotion video:
//   - main-thread time of a frame with a tile playing, minus the same frame with the tile showing a
//     still picture (the difference is the player's share: taking the frame that is due, and in a window
//     the texture upload), and the frames that took a new picture against those between them;
//   - heap allocations per frame while playing, on the main thread and on every thread (FFmpeg's own
//     buffers are not counted);
//   - frames skipped because the decoder was late, at real time (60 game frames a second);
//   - how fast one decoder thread decodes and converts the video with nothing else to do;
//   - resident memory a playing tile adds.
//
//   build/release/bench/video/video_bench [--window] [--seconds S] [--file VIDEO]
//   taskset -c 0,1 scripts/with-xvfb build/release/bench/video/video_bench --window   # two cores, GL upload
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <time.h>
#include <unistd.h>

#include "bench/support/alloc_counter.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/video/video.h"

using namespace bw;

namespace {

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

long residentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int usableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return CPU_COUNT(&set);
}

struct Run {
    double medianMs = 0;  // main thread CPU per frame
    double p90Ms = 0;
    double meanMs = 0;
    long long allocations = 0;      // every thread
    long long mainAllocations = 0;  // the main thread alone
    int64_t shown = 0;
    int64_t skipped = 0;  // pictures never shown because a later one was already due
    // Mean main thread CPU of the frames that took a new picture (and uploaded it) and of the others.
    double newPictureMeanMs = 0;
    double samePictureMeanMs = 0;
};

// Steps `frames` frames at 60 a second of real time, measuring the main thread's CPU time per step.
Run run(Engine& engine, VideoPlayer* player, int frames) {
    Run r;
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    const auto period = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    int64_t lastIndex = player ? player->frame() : -1;
    const int64_t shownBefore = player ? player->framesShown() : 0;
    const long long allocBefore = bench::allocationCount();
    const long long mainAllocBefore = bench::threadAllocationCount();
    int newPictures = 0;
    for (int i = 0; i < frames; ++i) {
        const int64_t shownThen = player ? player->framesShown() : 0;
        double t0 = threadCpuMs();
        engine.step(1.0f / 60.0f);
        const double took = threadCpuMs() - t0;
        ms.push_back(took);
        if (player && player->framesShown() != shownThen) {
            r.newPictureMeanMs += took;
            ++newPictures;
        } else {
            r.samePictureMeanMs += took;
        }
        if (player && player->frame() > lastIndex + 1 && lastIndex >= 0)
            r.skipped += player->frame() - lastIndex - 1;
        if (player) lastIndex = player->frame();
        next += period;
        std::this_thread::sleep_until(next);
    }
    r.allocations = bench::allocationCount() - allocBefore;
    r.mainAllocations = bench::threadAllocationCount() - mainAllocBefore;
    r.shown = player ? player->framesShown() - shownBefore : 0;
    for (double v : ms) r.meanMs += v / static_cast<double>(ms.size());
    if (newPictures > 0) r.newPictureMeanMs /= newPictures;
    if (newPictures < frames) r.samePictureMeanMs /= frames - newPictures;
    std::sort(ms.begin(), ms.end());
    r.medianMs = ms[ms.size() / 2];
    r.p90Ms = ms[ms.size() * 9 / 10];
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    bool window = false;
    double seconds = 10;
    std::string file = BW_PROMO_VIDEO;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--window"))
            window = true;
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--file") && i + 1 < argc)
            file = argv[++i];
        else {
            std::fprintf(stderr, "usage: video_bench [--window] [--seconds S] [--file VIDEO]\n");
            return 2;
        }
    }
    const int frames = std::max(60, static_cast<int>(seconds * 60));

    // Decoding speed: one decoder thread, the main thread always waiting for the next picture.
    {
        EngineOptions eo;
        Engine engine(eo);
        VideoOptions vo;
        vo.wait = VideoWait::Always;
        VideoSystem::install(engine, vo);
        auto* p = engine.CreateObject("Decode")->AddComponent<VideoPlayer>();
        p->url = "file://" + file;
        p->isLooping = false;
        auto start = std::chrono::steady_clock::now();
        p->Play();
        while (p->isPlaying()) engine.step(1.0f / 30.0f);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (p->hasFailed()) {
            std::fprintf(stderr, "video_bench: %s\n", p->lastError().c_str());
            return 1;
        }
        std::printf("decode: %lld pictures of %dx%d in %.3f s = %.0f pictures/s on one decoder thread\n",
                    static_cast<long long>(p->framesShown()), p->texture()->width, p->texture()->height, wall,
                    static_cast<double>(p->framesShown()) / wall);
    }

    EngineOptions eo;
    eo.headless = !window;
    Engine engine(eo);
    RenderSystem* rs = nullptr;
    if (window) {
        RenderOptions ro;
        ro.window.vsync = false;
        ro.window.resizable = false;
        ro.limitFrameRate = false;
        ro.finishEachFrame = true;
        try {
            rs = &RenderSystem::install(engine, ro);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "video_bench: %s (run under scripts/with-xvfb)\n", e.what());
            return 1;
        }
    }
    UISystem::of(engine);
    VideoOptions vo;
    vo.wait = VideoWait::Never;  // as in a window: the frame never waits for the decoder
    VideoSystem::install(engine, vo);
    SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* tile = engine.CreateObject("Tile", &canvas->transform());
    tile->AddComponent<RectTransform>()->sizeDelta = {320, 180};
    auto* image = tile->AddComponent<RawImage>();
    engine.stepFrames(30);

    const long rssBefore = residentKb();
    auto* player = tile->AddComponent<VideoPlayer>();
    player->url = "file://" + file;
    player->isLooping = true;
    image->texture = player->texture();

    // The same tile with its still picture (nothing plays) for the baseline.
    Run still = run(engine, nullptr, frames);
    player->Play();
    engine.stepFrames(30);
    Run playing = run(engine, player, frames);
    const long rssPlaying = residentKb();
    if (player->hasFailed()) {
        std::fprintf(stderr, "video_bench: %s\n", player->lastError().c_str());
        return 1;
    }
    std::printf("cores %d, %s, %d frames at 60/s of real time\n", usableCpus(),
                rs ? ("window, " + rs->window()->glRenderer()).c_str() : "headless (no upload)", frames);
    std::printf(
        "main thread per frame: still tile median %.3f ms (p90 %.3f, mean %.3f), playing median %.3f ms (p90 "
        "%.3f, "
        "mean %.3f): the player's share %.3f ms median, %.3f ms mean\n",
        still.medianMs, still.p90Ms, still.meanMs, playing.medianMs, playing.p90Ms, playing.meanMs,
        playing.medianMs - still.medianMs, playing.meanMs - still.meanMs);
    std::printf("playing, frames that took a new picture: mean %.3f ms; the frames between: mean %.3f ms\n",
                playing.newPictureMeanMs, playing.samePictureMeanMs);
    std::printf("pictures shown %lld, skipped as late %lld (%.1f%%)\n", static_cast<long long>(playing.shown),
                static_cast<long long>(playing.skipped),
                100.0 * static_cast<double>(playing.skipped) /
                    static_cast<double>(std::max<int64_t>(1, playing.shown + playing.skipped)));
    std::printf(
        "heap allocations while playing: main thread %lld in %d frames (%.3f per frame), all threads %lld\n",
        playing.mainAllocations, frames, static_cast<double>(playing.mainAllocations) / frames,
        playing.allocations);
    std::printf("resident memory added by the playing tile: %.2f MB\n",
                static_cast<double>(rssPlaying - rssBefore) / 1024.0);
    return 0;
}
