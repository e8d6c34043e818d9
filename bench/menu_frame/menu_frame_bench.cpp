// Two figures of the menu scene, headless and without drawing, with the program's own set-up:
//   launch   wall time from creating the engine to the interactive main menu (the start scene, its 1 s
//            latch, the menu scene loaded and its first frame run), over several launches;
//   frame    one frame on the vehicle page with the showroom shown (carousel stepped, camera gliding,
//            the offer pulsing, the turntable turning): median and spread of the frame time, and heap
//            allocations per frame;
//   ad page, purchase sheet
//            the same for a main-menu frame, launched through the start scene, with the house-ad network's
//            rewarded ad page open (countdown, progress bar), and with the store's purchase sheet open.
// Run: build/<release>/bench/menu_frame/menu_frame_bench [frames]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/PlatformSetup.h"
#include "bench/support/alloc_counter.h"
#include "core/GameStatics.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/pages/UI_manager.h"
#include "platform/content/content.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Game {
    std::string dataDir;
    bw::ComponentRegistry registry;
    std::unique_ptr<bw::Engine> engine;
    std::unique_ptr<bw::ContentLibrary> content;

    explicit Game(std::string dir) : dataDir(std::move(dir)) {
        resetGameStatics();
        bw::EngineOptions eo;
        eo.headless = true;
        engine = std::make_unique<bw::Engine>(eo);
        engine->log().setLevel(bw::LogLevel::Off);
        registerPlatformTypes(registry);
        registerCoreTypes(registry);
        installPlatform(*engine, PlatformSetup{});
        PlayerPrefs::bind(&bw::PrefsSystem::install(*engine, dataDir).prefs());
        content = std::make_unique<bw::ContentLibrary>(*engine, registry, MENU_CONTENT_DIR);
        content->install();
    }
    ~Game() {
        content.reset();
        engine.reset();
        PlayerPrefs::bind(nullptr);
        resetGameStatics();
    }
    bw::SceneObject* find(const std::string& path) {
        auto slash = path.find('/');
        for (bw::SceneObject* r : engine->roots())
            if (r->name() == path.substr(0, slash)) {
                if (slash == std::string::npos) return r;
                if (bw::Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
            }
        return nullptr;
    }
    void step() { engine->step(engine->fixedFrameDelta()); }
    void tap(const std::string& path) {
        std::string err = bw::UISystem::of(*engine).tap(find(path));
        if (!err.empty()) {
            std::fprintf(stderr, "menu_frame_bench: %s\n", err.c_str());
            std::exit(1);
        }
    }
    void seconds(double s) {
        double until = engine->time().time + s;
        while (engine->time().time + 1e-9 < until) step();
    }
};

struct Launch {
    double total = 0;     // ms from nothing to the menu's first frame
    double setUp = 0;     // ms: engine, platform modules, stored settings, content index
    double start = 0;     // ms: the start scene built
    double menuLoad = 0;  // ms: the frame that switched to the menu scene (the menu and its ten buses built)
    double otherFrames = 0;  // ms: every other frame up to the menu's first
};

// Launches into the start scene and steps until the menu scene has run its first frame.
Launch launch(const std::string& dir) {
    Launch l;
    auto t0 = Clock::now();
    Game g(dir);
    auto t1 = Clock::now();
    g.engine->LoadSceneNow("Start");
    auto t2 = Clock::now();
    while (!(g.engine->activeSceneName() == "MainMenu" && UI_manager::_instance)) {
        auto f0 = Clock::now();
        g.step();
        if (g.engine->activeSceneName() == "MainMenu") l.menuLoad = ms(Clock::now() - f0);
    }
    g.step();  // the menu's first frame: its controller has started
    auto t3 = Clock::now();
    l.total = ms(t3 - t0);
    l.setUp = ms(t1 - t0);
    l.start = ms(t2 - t1);
    l.otherFrames = ms(t3 - t2) - l.menuLoad;
    return l;
}

// Steps the given number of frames and prints the frame time's median and spread and the allocations.
void measure(Game& g, const char* what, int frames) {
    std::vector<double> times(static_cast<size_t>(frames));
    long long a0 = bw::bench::allocationCount();
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        g.step();
        times[static_cast<size_t>(i)] = ms(Clock::now() - t0);
    }
    long long allocs = bw::bench::allocationCount() - a0;
    std::sort(times.begin(), times.end());
    std::printf(
        "%s frame (logic, UI, tweens; no drawing): median %.4f ms, p90 %.4f ms, max %.4f ms over %d frames\n",
        what, times[times.size() / 2], times[times.size() * 9 / 10], times.back(), frames);
    std::printf("heap allocations per %s frame: %.3f (%lld in %d frames)\n", what,
                static_cast<double>(allocs) / frames, allocs, frames);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
    namespace fs = std::filesystem;
    fs::path tmp = fs::temp_directory_path() / ("menu_frame_bench_" + std::to_string(::getpid()));

    // --- Launch -------------------------------------------------------------------------------------
    std::vector<double> total, setUp, start, menuLoad, other;
    for (int i = 0; i < 7; ++i) {
        fs::path dir = tmp / ("launch" + std::to_string(i));  // a fresh install each time
        Launch l = launch(dir.string());
        total.push_back(l.total);
        setUp.push_back(l.setUp);
        start.push_back(l.start);
        menuLoad.push_back(l.menuLoad);
        other.push_back(l.otherFrames);
    }
    std::printf(
        "launch to interactive main menu (fresh install, headless): median %.1f ms, min %.1f, max %.1f (7 "
        "runs)\n",
        median(total), *std::min_element(total.begin(), total.end()),
        *std::max_element(total.begin(), total.end()));
    std::printf(
        "  medians: set-up %.1f ms, start scene %.1f ms, menu scene load %.1f ms, other frames %.1f ms\n",
        median(setUp), median(start), median(menuLoad), median(other));

    // --- A showroom frame -------------------------------------------------------------------------
    Game g((tmp / "frame").string());
    g.engine->LoadSceneNow("MainMenu");
    g.seconds(1.0);
    g.tap("Canvas/MenuPanel/PlayButton");
    g.seconds(1.0);
    g.tap("Canvas/CarSelection/Next");
    g.seconds(2.0);  // entry animations done; the camera keeps gliding, the offer pulses, the turntable turns
    for (int i = 0; i < 120; ++i) g.step();
    measure(g, "showroom", frames);

    // --- The ad page and the purchase sheet over the main menu ------------------------------------
    {
        Game m((tmp / "ads").string());
        bw::AdNetworkConfig ads;
        ads.readyDelay = 0;
        ads.rewardedSeconds = 1e6f;  // the ad stays up for the whole measurement
        bw::HouseAdNetwork::install(*m.engine, ads);
        bw::StoreOptions so;
        so.dataDir = (tmp / "ads").string();
        so.catalogueFile = std::string(MENU_CONTENT_DIR) + "/store/catalogue.json";
        bw::LocalStore::install(*m.engine, so);
        m.engine->LoadSceneNow("Start");
        m.seconds(2.0);
        m.tap("AdManager/Pages/WelcomeGift/PopUp/Claim");
        m.seconds(3.0);
        bw::HouseAdNetwork* net = bw::HouseAdNetwork::of(*m.engine);
        if (!net->isReady(bw::HouseAdNetwork::kRewarded)) {
            std::fprintf(stderr, "menu_frame_bench: no rewarded ad ready\n");
            return 1;
        }
        net->show(bw::HouseAdNetwork::kRewarded);
        m.seconds(1.0);
        for (int i = 0; i < 120; ++i) m.step();
        measure(m, "ad page", frames);
        bw::SceneObject* page = m.find("AdManager/AdPage/Page");
        if (!net->showing() || !page || !page->activeInHierarchy()) {
            std::fprintf(stderr, "menu_frame_bench: the ad page was not up for the whole measurement\n");
            return 1;
        }
        net->close();
        m.seconds(1.0);
        m.tap("Canvas/MenuPanel/Store");
        m.seconds(2.0);
        m.tap("Canvas/StorePanel/AllBuses/Buy");
        m.seconds(1.0);
        if (!bw::LocalStore::of(*m.engine)->sheet()) {
            std::fprintf(stderr, "menu_frame_bench: the purchase sheet did not open\n");
            return 1;
        }
        for (int i = 0; i < 120; ++i) m.step();
        measure(m, "purchase sheet", frames);
    }

    std::error_code ec;
    fs::remove_all(tmp, ec);
    return 0;
}
