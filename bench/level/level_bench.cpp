// Levels driven start to finish by the autopilot, headless, through the real engine and content:
//   per frame, the cost of a whole engine frame (game logic, user interface, tweens and physics;
//   nothing is drawn headless): median and 99th percentile;
//   simulated seconds per wall second for the whole run, start-up included;
//   heap allocations per frame while the bus drives, and over the whole level (every frame after the
//   first, which loads it);
//   the frames after the first, for an instruction count per frame under callgrind (levelFrame below);
//   loading: from asking for the play scene (with its level and bus) to the end of its first frame;
//   the slowest of the 600 frames after the first (wall time, and the thread's processor time, which
//   a loaded machine blurs less), and which frame it was.
// The levels run as they are played: with their two AI cars, pedestrians and movers.
//
//   level_bench                      every level once, one line each, then the summary
//   level_bench --level 9 --runs 5   one level, five runs
//   level_bench --level 0 --screenshot out.png --at 30      a window (use scripts/with-xvfb), the frame
//                                    at 30 s of game time
//   level_bench --level 0 --screenshot out.png --complete   the level-complete page, once it has settled
//   level_bench --level 0 --screenshot out.png --at 20 --tap Canvas/HUD/PauseButton
//                                    buttons pressed (or --key F: the revive offer) at 20 s, the frame a
//                                    little later (--after S: S s of frames later, default 0.75)
//   level_bench --render [--level 5] [--preset low|medium|high|all] [--frames 1200]
//                                    a window (scripts/with-xvfb): the level drawn at 1280x720 with its
//                                    AI cars and pedestrians at each quality preset, frames timed with
//                                    the GL work finished (no frame limiter), the main thread's
//                                    CPU time and the heap allocations over the timed frames
//   level_bench --level 6 --screenshot out.png --at 12 --knock --after 0.4
//                                    at 12 s the pedestrian nearest the camera (in view, 12 to 40 m)
//                                    is knocked over as a car passing at 6 m/s would throw it
//
// Options: --size WxH (the --screenshot window, default 1280x720), --bus B (default 0), --dt S (frame length,
// default 1/60 s), --data DIR (stored settings; default a fresh folder under /tmp per run), --first-play (a
// fresh install: the tutorial is shown; otherwise the player has seen it), --cold (the play scene is the
// first thing the program shows, so its loading includes making the user interface's pictures and fonts;
// otherwise a small page was shown first, as the menu is in the game), --detail (the start-up steps and every
// frame that allocated), --scenery N (N times the level's static scenery: after the first frame, each static
// collider is copied N - 1 times, each copy kilometres away so that nothing meets it; the copies
// are what a bigger world would add to every step and ray cast), --events (what a player would see
// of the level's life, for picking screenshot times: each pedestrian knocked over, with its distance
// from the camera, and twice a second each AI car ahead of the camera within 60 m and how many
// pedestrians stand 12 to 25 m ahead), --trap (each allocation in a frame after the first calls
// bw::bench::allocationTrapped(), for a debugger to stop there:
//   gdb -batch -ex 'break bw::bench::allocationTrapped' -ex 'commands' -ex 'bt 14' -ex 'c' -ex 'end'
//       -ex run --args build/release/bench/level/level_bench --level 10 --trap).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "app/PlatformSetup.h"
#include "bench/support/alloc_counter.h"
#include "core/drive/Autopilot.h"
#include "core/GameStatics.h"
#include "core/drive/LevelRoute.h"
#include "core/level/LevelRun.h"
#include "core/level/M_PlayerController.h"
#include "core/progress/PlayerPrefs.h"
#include "platform/content/content.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "traffic/AiCars_Manager_bs.h"
#include "traffic/LocalRecordingStore.h"
#include "traffic/RagDollAndCharacter_bs.h"
#include "traffic/RecordingDownload.h"

namespace {

using Clock = std::chrono::steady_clock;

bool gDetail = false;  // --detail: the start-up steps and each frame that allocated
bool gEvents = false;  // --events: knock-overs and AI cars in view
bool gTrap = false;    // --trap: each allocation of a level frame calls bw::bench::allocationTrapped()

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time this thread has used, ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

constexpr long long kEarlyFrames = 600;  // the frames after the first whose slowest is reported

// One frame of the level after its first: its own function, so that an instruction count can be
// taken over these frames alone (valgrind --tool=callgrind --toggle-collect='*levelFrame*').
__attribute__((noinline)) void levelFrame(bw::Engine& e, float dt) { e.step(dt); }

struct Options {
    int level = -1;  // -1: all
    int bus = 0;
    int runs = 1;
    float dt = 1.0f / 60.0f;
    std::string screenshot;
    double at = 5;
    bool complete = false;
    std::vector<std::string> taps;  // buttons pressed at `at` before the screenshot
    std::string key;                // a key pressed at `at` ("F": the revive offer, "L": level complete)
    bool knock = false;             // at `at`, the pedestrian nearest the camera is knocked over
    double after = 0.75;            // s of frames between `at` (with its taps, key or knock) and the picture
    std::string data;
    bool firstPlay = false;  // the first-play tutorial is shown (a fresh install)
    bool cold = false;       // the play scene is the first thing the program shows
    int scenery = 1;         // times the level's static colliders
    bool render = false;     // --render: frames drawn in a window, timed
    std::string preset = "all";
    int frames = 1200;               // --render: frames measured per preset
    int width = 1280, height = 720;  // --size WxH: the --screenshot window
};

struct RunResult {
    std::string result;
    int stars = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;  // start-up included
    double loadMs = 0;       // request to the end of the first frame
    double medianMs = 0;     // per frame
    double p99Ms = 0;        // per frame
    long long frames = 0;
    long long drivingFrames = 0;
    long long drivingAllocations = 0;
    long long framesWithAllocations = 0;
    double meanMs = 0;          // per frame, every frame after the first
    long long levelFrames = 0;  // every frame after the first (which loads the level)
    long long levelAllocations = 0;
    long long levelFramesWithAllocations = 0;
    int staticColliders = 0;   // in the level as loaded, copies not counted
    double earlyMaxMs = 0;     // the slowest of the first kEarlyFrames frames after the first, wall
    double earlyMaxCpuMs = 0;  // the same frames: the most processor time one took
    long long earlyMaxAt = 0;  // which of them was slowest (wall), 1 = the frame after the first
};

class Session {
public:
    Session(bool window, const std::string& dataDir, bool timedFrames = false, int width = 1280,
            int height = 720)
        : engine_(options(window)) {
        resetGameStatics();
        engine_.log().setLevel(bw::LogLevel::Off);
        registerPlatformTypes(registry_);
        registerCoreTypes(registry_);
        PlatformSetup setup;
        setup.window = window;
        setup.timedFrames = timedFrames;
        setup.windowWidth = width;
        setup.windowHeight = height;
        installPlatform(engine_, setup);
        Autopilot::install(engine_);
        auto& prefs = bw::PrefsSystem::install(engine_, dataDir);
        PlayerPrefs::bind(&prefs.prefs());
        content_ = std::make_unique<bw::ContentLibrary>(engine_, registry_, BW_LEVEL_CONTENT_DIR);
        content_->install();
        // The levels' two AI cars replay their recordings from the content's file store folder.
        LocalRecordingStore::install(std::string(BW_LEVEL_CONTENT_DIR) + "/services/files");
    }
    ~Session() {
        RecordingDownload::fetcher = nullptr;
        PlayerPrefs::bind(nullptr);
        resetGameStatics();
    }
    bw::Engine& engine() { return engine_; }

    // What a running game has done before it opens the play scene from the menu: its sounds are
    // loaded, the user interface's pictures painted and its fonts made (a frame of a small page).
    void warmUp(float dt) {
        content_->buildSceneFromString(
            R"({"objects": [{"name": "Sounds", "components": [{"type": "SoundManager"}]},
            {"name": "Page", "components": [{"type": "Canvas"}],
            "children": [{"name": "Label", "components": [{"type": "RectTransform"},
                {"type": "Text", "text": "Loading 0123456789", "fontSize": 30, "fontStyle": "Bold"}]},
                {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "star"}]},
                {"name": "Note", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "abc"}]}]}]})",
            "warm-up page");
        engine_.step(dt);
        bw::SpriteLibrary& sprites = bw::UISystem::of(engine_).sprites();
        for (const std::string& name : sprites.names()) sprites.find(name);
    }

    bool start(int level, int bus, bool returning) {
        // A returning player has seen the first-play tutorial.
        if (returning) PlayerPrefs::SetInt("tutorial", 1);
        auto t0 = Clock::now();
        if (!LevelRun::prepare(engine_, level, bus)) return false;
        Autopilot::enabled = true;
        auto t1 = Clock::now();
        bool ok = engine_.LoadSceneNow("Brindlewick");
        if (gDetail) std::printf("prepare %.2f ms, scene %.2f ms\n", ms(t1 - t0), ms(Clock::now() - t1));
        return ok;
    }

private:
    static bw::EngineOptions options(bool window) {
        bw::EngineOptions o;
        o.headless = !window;
        return o;
    }
    bw::Engine engine_;
    bw::ComponentRegistry registry_;
    std::unique_ptr<bw::ContentLibrary> content_;
};

void staticCollidersUnder(bw::SceneObject& o, std::vector<bw::Collider*>& out) {
    for (auto& c : o.components()) {
        auto* col = dynamic_cast<bw::Collider*>(c.get());
        if (col && col->isActiveAndEnabled() && !col->isTrigger() && !col->attachedRigidbody())
            out.push_back(col);
    }
    for (bw::Transform* t : o.transform().children()) staticCollidersUnder(t->gameObject(), out);
}

// Copies of the level's static colliders, `copies` of each, `spacing` m apart along x: scenery that
// every step and ray cast has in its world but that nothing ever meets. Returns the level's count.
int addScenery(bw::Engine& e, int copies, float spacing) {
    std::vector<bw::Collider*> found;
    for (bw::SceneObject* r : e.roots()) staticCollidersUnder(*r, found);
    for (int k = 1; k <= copies; ++k)
        for (bw::Collider* c : found) {
            const bw::Transform& from = c->transform();
            bw::SceneObject* o = e.CreateObject("Scenery copy");
            o->setLayer(c->gameObject()->layer());
            o->transform().setPositionAndRotation(
                from.position() + bw::Vec3{spacing * static_cast<float>(k), 0, 0}, from.rotation());
            o->transform().setLocalScale(from.lossyScale());
            bw::Collider* copy = nullptr;
            if (auto* b = dynamic_cast<bw::BoxCollider*>(c)) {
                auto* n = o->AddComponent<bw::BoxCollider>();
                n->setSize(b->size());
                copy = n;
            } else if (auto* sp = dynamic_cast<bw::SphereCollider*>(c)) {
                auto* n = o->AddComponent<bw::SphereCollider>();
                n->setRadius(sp->radius());
                copy = n;
            } else if (auto* ca = dynamic_cast<bw::CapsuleCollider*>(c)) {
                auto* n = o->AddComponent<bw::CapsuleCollider>();
                n->setRadius(ca->radius());
                n->setHeight(ca->height());
                n->setDirection(ca->direction());
                copy = n;
            } else if (auto* cy = dynamic_cast<bw::CylinderCollider*>(c)) {
                auto* n = o->AddComponent<bw::CylinderCollider>();
                n->setRadius(cy->radius());
                n->setHeight(cy->height());
                n->setDirection(cy->direction());
                copy = n;
            } else if (auto* m = dynamic_cast<bw::MeshCollider*>(c)) {
                auto* n = o->AddComponent<bw::MeshCollider>();
                if (m->mesh().empty())
                    n->setTriangles(m->vertices(), m->indices());
                else
                    n->setMesh(m->mesh(), m->size());
                copy = n;
            }
            if (copy) copy->setCenter(c->center());
        }
    return static_cast<int>(found.size());
}

std::string freshDataDir(const Options& o, int run) {
    if (!o.data.empty()) return o.data;
    auto dir = std::filesystem::temp_directory_path() /
               ("level_bench_" + std::to_string(::getpid()) + "_" + std::to_string(run));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

bool driving() {
    M_PlayerController* bus = M_PlayerController::max.get();
    if (!bus) return false;
    Autopilot* pilot = bus->GetComponent<Autopilot>();
    return pilot && pilot->mode() == Autopilot::Mode::Driving;
}

// What the camera has in front of it: the distance to p, or -1 when p is behind it, further than
// `range` or more than `halfAngle` degrees off its axis.
// The level's pedestrians, those on inactive objects too when asked.
std::vector<RagDollAndCharacter_bs*> pedestrians(bw::Engine& e, bool includeInactive) {
    std::vector<RagDollAndCharacter_bs*> all;
    for (bw::SceneObject* r : e.roots())
        r->GetComponentsInChildren<RagDollAndCharacter_bs>(all, includeInactive);
    return all;
}

float inView(bw::Engine& e, bw::Vec3 p, float range, float halfAngle) {
    bw::Camera* cam = bw::Camera::main(e);
    if (!cam) return -1;
    const bw::Transform& t = cam->transform();
    bw::Vec3 d = p - t.position();
    float dist = d.length();
    if (dist > range || dist <= 0) return -1;
    float c = dot(d * (1.0f / dist), t.forward());
    return c >= std::cos(halfAngle * 3.14159265f / 180.0f) ? dist : -1;
}

// --events: the level's life as the camera sees it.
class Events {
public:
    void frame(bw::Engine& e) {
        const double t = e.time().time;
        if (!scanned_) {
            scanned_ = true;
            for (auto* p : pedestrians(e, true)) people_.push_back({p, false});
            std::printf("events: %zu pedestrians\n", people_.size());
        }
        for (auto& [p, down] : people_) {
            bool now = !p->myrigs.empty() && p->myrigs[0] && !p->myrigs[0]->isKinematic();
            if (now && !down) {
                float d = inView(e, p->transform().position(), 80, 35);
                std::printf(
                    "%.2f s: %s knocked over%s\n", t, p->gameObject()->path().c_str(),
                    d >= 0 ? (" in view, " + std::to_string(static_cast<int>(d)) + " m").c_str() : "");
            }
            down = now;
        }
        if (t < nextCars_) return;
        nextCars_ = t + 0.5;
        int near = 0;
        for (auto& pd : people_)
            if (pd.first->ragDollIsReady && inView(e, pd.first->transform().position(), 25, 20) >= 12) ++near;
        if (near > 0) std::printf("%.2f s: %d pedestrians 12 to 25 m ahead\n", t, near);
        if (AiCars_Manager_bs* m = AiCars_Manager_bs::mee.get()) {
            int n = 0;
            for (bw::SceneObject* car : {m->AiCar1.get(), m->AiCar2.get()}) {
                ++n;
                if (!car) continue;
                float d = inView(e, car->transform().position(), 60, 30);
                if (d >= 0) std::printf("%.2f s: AI car %d ahead, %.0f m\n", t, n, d);
            }
        }
    }

private:
    std::vector<std::pair<RagDollAndCharacter_bs*, bool>> people_;
    bool scanned_ = false;
    double nextCars_ = 0;
};

RunResult drive(const Options& o, int level, int run) {
    RunResult r;
    std::string dir = freshDataDir(o, run);
    std::vector<double> frameMs;
    frameMs.reserve(40000);
    auto begin = Clock::now();
    Clock::time_point endLoop;
    {
        Session session(false, dir);
        bw::Engine& e = session.engine();
        if (!o.cold) session.warmUp(o.dt);
        auto request = Clock::now();
        if (gDetail) std::printf("setup %.2f ms\n", ms(request - begin));
        if (!session.start(level, o.bus, !o.firstPlay)) {
            r.result = "no such level or bus";
            return r;
        }
        auto s0 = Clock::now();
        e.step(o.dt);
        r.loadMs = ms(Clock::now() - request);
        if (gDetail) std::printf("first frame %.2f ms\n", ms(Clock::now() - s0));
        if (o.scenery > 1) r.staticColliders = addScenery(e, o.scenery - 1, 5000);
        LevelSummary s = LevelRun::summary();
        const double limit = 400;  // s of game time: far more than any level needs
        Events events;
        while (s.result == "running" && e.time().time < limit) {
            if (gEvents && run == 0) events.frame(e);
            bool wasDriving = driving();
            long long before = bw::bench::allocationCount();
            const double c0 = threadCpuMs();
            auto t0 = Clock::now();
            bw::bench::trapping = gTrap;
            levelFrame(e, o.dt);
            bw::bench::trapping = false;
            auto t1 = Clock::now();
            const double cpu = threadCpuMs() - c0;
            long long made = bw::bench::allocationCount() - before;
            frameMs.push_back(ms(t1 - t0));
            ++r.levelFrames;
            if (r.levelFrames <= kEarlyFrames) {
                if (frameMs.back() > r.earlyMaxMs) {
                    r.earlyMaxMs = frameMs.back();
                    r.earlyMaxAt = r.levelFrames;
                }
                r.earlyMaxCpuMs = std::max(r.earlyMaxCpuMs, cpu);
            }
            r.levelAllocations += made;
            if (made > 0) ++r.levelFramesWithAllocations;
            if (made > 0 && gDetail && !(wasDriving && driving()))
                std::printf("alloc %lld at %.2f (not driving)\n", made, e.time().time);
            if (wasDriving && driving()) {
                ++r.drivingFrames;
                r.drivingAllocations += made;
                if (made > 0) ++r.framesWithAllocations;
                if (made > 0 && gDetail) std::printf("alloc %lld at %.2f\n", made, e.time().time);
            }
            s = LevelRun::summary();
        }
        r.result = s.result;
        r.stars = s.stars;
        r.gameSeconds = e.time().time;
        r.frames = static_cast<long long>(e.time().frameCount);
        endLoop = Clock::now();
    }
    if (gDetail) std::printf("teardown %.2f ms\n", ms(Clock::now() - endLoop));
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        double sum = 0;
        for (double f : frameMs) sum += f;
        r.meanMs = sum / static_cast<double>(frameMs.size());
        r.medianMs = frameMs[frameMs.size() / 2];
        r.p99Ms = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    }
    std::filesystem::remove_all(dir);
    return r;
}

bw::SceneObject* find(bw::Engine& e, const std::string& path) {
    auto slash = path.find('/');
    for (bw::SceneObject* r : e.roots()) {
        if (r->name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return r;
        if (bw::Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// The pedestrian nearest the camera (in view, 12 to 40 m away) goes over as a car passing across the
// camera's view at 6 m/s would throw it: its trigger is entered, then its legs take the car's speed.
bool knockNearest(bw::Engine& e) {
    RagDollAndCharacter_bs* nearest = nullptr;
    float best = 1e9f;
    for (auto* p : pedestrians(e, false)) {
        float d = inView(e, p->transform().position() + bw::Vec3{0, 1, 0}, 40, 25);
        if (p->ragDollIsReady && d >= 12 && d < best) {
            best = d;
            nearest = p;
        }
    }
    bw::Camera* cam = bw::Camera::main(e);
    if (!nearest || !cam) return false;
    nearest->OnTriggerEnter(bw::Contact{});
    bw::Vec3 side = cam->transform().right();
    bw::Vec3 toward = nearest->transform().position() - cam->transform().position();
    if (dot(side, toward) < 0) side = side * -1.0f;  // thrown away from the road's middle
    // A bumper meets the legs: they are swept along, the body above follows late.
    for (auto& rb : nearest->myrigs) {
        if (!rb) continue;
        const bool leg = rb->gameObject()->name().find("Leg") != std::string::npos;
        rb->setVelocity(side * (leg ? 6.0f : 1.5f) + bw::Vec3{0, leg ? 1.0f : 0.0f, 0});
    }
    std::printf("knocked over %s, %.0f m from the camera\n", nearest->gameObject()->path().c_str(), best);
    return true;
}

int screenshot(const Options& o) {
    int level = o.level < 0 ? 0 : o.level;
    std::string dir = freshDataDir(o, 0);
    Session session(true, dir, false, o.width, o.height);
    bw::Engine& e = session.engine();
    if (!session.start(level, o.bus, !o.firstPlay)) {
        std::fprintf(stderr, "level_bench: cannot start level %d with bus %d\n", level, o.bus);
        return 1;
    }
    double settleUntil = -1;
    while (true) {
        e.step(o.dt);
        double t = e.time().time;
        if (!o.complete && t >= o.at) {
            if (o.taps.empty() && o.key.empty() && !o.knock) break;
            for (const std::string& path : o.taps) {
                std::string why = tapObject(e, find(e, path));
                if (!why.empty())
                    std::fprintf(stderr, "level_bench: tap %s: %s\n", path.c_str(), why.c_str());
            }
            if (o.key == "F") e.input().pressKey(bw::Key::F);
            if (o.key == "L") e.input().pressKey(bw::Key::L);
            if (o.knock && !knockNearest(e)) std::fprintf(stderr, "level_bench: no pedestrian in view\n");
            // Frames, not game time: a pause stops the clock.
            const int frames = static_cast<int>(std::lround(o.after / o.dt));
            for (int i = 0; i < frames; ++i) e.step(o.dt);
            break;
        }
        if (o.complete) {
            LevelSummary s = LevelRun::summary();
            if (s.result != "running" && settleUntil < 0) settleUntil = t + 2.5;
            if (settleUntil >= 0 && t >= settleUntil) break;
            if (t > 400) break;
        }
    }
    std::string err = screenshotTo(e, o.screenshot);
    if (!err.empty()) {
        std::fprintf(stderr, "level_bench: %s\n", err.c_str());
        return 1;
    }
    std::printf("wrote %s at %.2f s of game time\n", o.screenshot.c_str(), e.time().time);
    std::filesystem::remove_all(dir);
    return 0;
}

// --render: the level played in a 1280x720 window at each quality preset (stored as the menu stores
// it, so the level's checker applies it), every frame drawn and finished before the next; median and
// 90th percentile of whole frames (logic, physics and drawing) after a second of warm-up, the
// median of the main thread's CPU time in them, and the heap allocations over those frames.
int renderRun(const Options& o) {
    struct Preset {
        const char* name;
        int quality;
    };
    const Preset presets[] = {{"low", 0}, {"medium", 2}, {"high", 4}};
    const int level = o.level < 0 ? 5 : o.level;
    for (const Preset& p : presets) {
        if (o.preset != "all" && o.preset != p.name) continue;
        std::string dir = freshDataDir(o, 0);
        Session session(true, dir, true);
        bw::Engine& e = session.engine();
        PlayerPrefs::SetInt("QualityNew", p.quality);
        if (!session.start(level, o.bus, true)) {
            std::fprintf(stderr, "level_bench: cannot start level %d\n", level);
            return 1;
        }
        auto* rs = e.system<bw::RenderSystem>();
        if (!rs || !rs->hasWindow()) {
            std::fprintf(stderr, "level_bench: no window (run under scripts/with-xvfb)\n");
            return 1;
        }
        static bool told = false;
        if (!told) {
            told = true;
            const char* threads = std::getenv("LP_NUM_THREADS");
            std::printf("renderer: %s, raster threads %s, drawable %dx%d\n",
                        rs->window()->glRenderer().c_str(), threads ? threads : "(driver's choice)",
                        e.shared().screenWidth, e.shared().screenHeight);
        }
        std::vector<double> frameMs, cpuMs;
        frameMs.reserve(static_cast<size_t>(o.frames));
        cpuMs.reserve(static_cast<size_t>(o.frames));
        int cars = 0, people = 0, shadow = 0, draws = 0, tris = 0;
        long long allocations = 0;
        for (int i = 0; i < 60 + o.frames && LevelRun::summary().result == "running"; ++i) {
            long long before = bw::bench::allocationCount();
            const double c0 = threadCpuMs();
            auto t0 = Clock::now();
            e.step(o.dt);
            if (i >= 60) {
                frameMs.push_back(ms(Clock::now() - t0));
                cpuMs.push_back(threadCpuMs() - c0);
                allocations += bw::bench::allocationCount() - before;
            }
            if (i == 60 + o.frames / 2) {
                const bw::RenderStats& st = rs->stats();
                shadow = st.shadowResolution;
                draws = st.drawCalls;
                tris = st.triangles;
                if (AiCars_Manager_bs* m = AiCars_Manager_bs::mee.get())
                    cars = (m->AiCar1 ? 1 : 0) + (m->AiCar2 ? 1 : 0);
                people = static_cast<int>(pedestrians(e, false).size());
            }
        }
        std::sort(frameMs.begin(), frameMs.end());
        std::sort(cpuMs.begin(), cpuMs.end());
        if (frameMs.empty()) continue;
        std::printf(
            "level %d %-6s (QualityNew %d, engine level %d, %d fps target): median %.2f ms, p90 %.2f ms "
            "over %zu frames, main thread %.2f ms | halfway: %d AI cars, %d pedestrians, shadows %d px, %d "
            "draws, %d tris | %lld allocations\n",
            level, p.name, p.quality, bw::RenderWorld::of(e).quality.GetQualityLevel(),
            e.time().targetFrameRate, frameMs[frameMs.size() / 2], frameMs[frameMs.size() * 9 / 10],
            frameMs.size(), cpuMs[cpuMs.size() / 2], cars, people, shadow, draws, tris, allocations);
        std::filesystem::remove_all(dir);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--level")
            o.level = std::atoi(next().c_str());
        else if (a == "--bus")
            o.bus = std::atoi(next().c_str());
        else if (a == "--runs")
            o.runs = std::max(1, std::atoi(next().c_str()));
        else if (a == "--dt")
            o.dt = static_cast<float>(std::atof(next().c_str()));
        else if (a == "--screenshot")
            o.screenshot = next();
        else if (a == "--at")
            o.at = std::atof(next().c_str());
        else if (a == "--complete")
            o.complete = true;
        else if (a == "--tap")
            o.taps.push_back(next());
        else if (a == "--key")
            o.key = next();
        else if (a == "--data")
            o.data = next();
        else if (a == "--first-play")
            o.firstPlay = true;
        else if (a == "--cold")
            o.cold = true;
        else if (a == "--detail")
            gDetail = true;
        else if (a == "--events")
            gEvents = true;
        else if (a == "--trap")
            gTrap = true;
        else if (a == "--size") {
            const std::string v = next();
            if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64) {
                std::fprintf(stderr, "level_bench: --size wants WxH, got %s\n", v.c_str());
                return 2;
            }
        } else if (a == "--render")
            o.render = true;
        else if (a == "--preset")
            o.preset = next();
        else if (a == "--frames")
            o.frames = std::max(10, std::atoi(next().c_str()));
        else if (a == "--knock")
            o.knock = true;
        else if (a == "--after")
            o.after = std::max(0.0, std::atof(next().c_str()));
        else if (a == "--scenery")
            o.scenery = std::max(1, std::atoi(next().c_str()));
        else {
            std::fprintf(stderr, "level_bench: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (!o.screenshot.empty()) return screenshot(o);
    if (o.render) return renderRun(o);

    std::printf(
        "level  run  result     stars  game s  wall s  sim/wall  cold load ms  load ms  median ms  p99 ms  "
        "allocs/driving frame  frames with allocs  mean ms  frames  allocs/frame  frames with allocs "
        "(whole level)\n");
    std::vector<double> medians, p99s, loads, coldLoads, earlyMax, earlyMaxCpu;
    double worstRatio = 1e9, longestGame = 0, longestRatio = 0;
    long long levelAllocations = 0, levelFrames = 0;
    int first = o.level < 0 ? 0 : o.level, last = o.level < 0 ? 11 : o.level;
    int run = 0;
    for (int level = first; level <= last; ++level)
        for (int k = 0; k < o.runs; ++k) {
            // The figures of a run of the program that opens the play scene first (start-up included)...
            Options coldRun = o;
            coldRun.cold = true;
            RunResult r = drive(coldRun, level, run++);
            // ...and the loading as from the menu: a run whose program had shown a page first.
            double load = o.cold ? r.loadMs : drive(o, level, run++).loadMs;
            double ratio = r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0;
            double perFrame = r.drivingFrames ? static_cast<double>(r.drivingAllocations) /
                                                    static_cast<double>(r.drivingFrames)
                                              : 0;
            double levelPerFrame =
                r.levelFrames ? static_cast<double>(r.levelAllocations) / static_cast<double>(r.levelFrames)
                              : 0;
            std::printf(
                "%5d  %3d  %-9s  %5d  %6.1f  %6.3f  %8.0f  %12.2f  %7.2f  %9.4f  %6.4f  %20.3f  %18lld  "
                "%7.4f  "
                "%6lld  %12.3f  %18lld\n",
                level, k, r.result.c_str(), r.stars, r.gameSeconds, r.wallSeconds, ratio, r.loadMs, load,
                r.medianMs, r.p99Ms, perFrame, r.framesWithAllocations, r.meanMs, r.levelFrames,
                levelPerFrame, r.levelFramesWithAllocations);
            levelAllocations += r.levelAllocations;
            levelFrames += r.levelFrames;
            std::printf(
                "       first %lld frames after the first: slowest %.3f ms (frame %lld), most processor time "
                "%.3f ms\n",
                kEarlyFrames, r.earlyMaxMs, r.earlyMaxAt, r.earlyMaxCpuMs);
            earlyMax.push_back(r.earlyMaxMs);
            earlyMaxCpu.push_back(r.earlyMaxCpuMs);
            if (o.scenery > 1)
                std::printf("       scenery x%d: %d static colliders copied %d times\n", o.scenery,
                            r.staticColliders, o.scenery - 1);
            medians.push_back(r.medianMs);
            p99s.push_back(r.p99Ms);
            loads.push_back(load);
            coldLoads.push_back(r.loadMs);
            worstRatio = std::min(worstRatio, ratio);
            if (r.gameSeconds > longestGame) {
                longestGame = r.gameSeconds;
                longestRatio = ratio;
            }
        }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    std::printf(
        "\nmedian of the runs: frame median %.4f ms, frame p99 %.4f ms, load %.2f ms (cold %.2f ms)\n",
        median(medians), median(p99s), median(loads), median(coldLoads));
    std::printf(
        "worst: frame p99 %.4f ms, load %.2f ms (cold %.2f ms), sim/wall %.0f; longest run %.1f s of game at "
        "%.0f sim/wall\n",
        *std::max_element(p99s.begin(), p99s.end()), *std::max_element(loads.begin(), loads.end()),
        *std::max_element(coldLoads.begin(), coldLoads.end()), worstRatio, longestGame, longestRatio);
    std::printf("heap allocations after the first frame: %lld in %lld frames\n", levelAllocations,
                levelFrames);
    std::printf(
        "slowest of the first %lld frames after the first, worst run: %.3f ms wall, %.3f ms processor\n",
        kEarlyFrames, *std::max_element(earlyMax.begin(), earlyMax.end()),
        *std::max_element(earlyMaxCpu.begin(), earlyMaxCpu.end()));
    return 0;
}
