#include "GameApp.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <thread>

#include "DemoReporter.h"
#include "FrameRecorder.h"
#include "DriveRecorder.h"
#include "PlatformSetup.h"
#include "ProcessClock.h"
#include "ScriptRunner.h"
#include "core/drive/Autopilot.h"
#include "core/GameStatics.h"
#include "core/level/LevelRun.h"
#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "platform/net/net.h"
#include "platform/prefs/prefs.h"
#include "platform/services/services.h"
#include "traffic/AiCars_Manager_bs.h"
#include "traffic/RecordingDownload.h"
#include "traffic/StoreRecordings.h"

namespace {

int systemMemoryMb() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kb = 0;
    std::string unit;
    while (in >> key >> kb >> unit)
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    return 4096;
}

bw::LogLevel levelOf(const std::string& s) {
    if (s == "debug") return bw::LogLevel::Debug;
    if (s == "info") return bw::LogLevel::Info;
    if (s == "error") return bw::LogLevel::Error;
    if (s == "off") return bw::LogLevel::Off;
    return bw::LogLevel::Warning;
}

}  // namespace

GameApp::GameApp(Options opts) : opts_(std::move(opts)) {}

GameApp::~GameApp() {
    // The embedded backend's threads wind down while the scene and the other systems go.
    if (auto* services = engine_ ? engine_->system<bw::ServicesSystem>() : nullptr)
        if (bw::ServicesBackend* backend = services->backend()) backend->stopListening();
    RecordingDownload::fetcher = nullptr;  // it sends through the engine's HTTP client
    PlayerPrefs::bind(nullptr);
    resetGameStatics();
    if (httpAhead_.joinable()) httpAhead_.join();
}

void GameApp::setUp(const char* argv0) {
    // The demo's progress lines stay readable: the game's trace messages only when asked for.
    if (opts_.demo && !opts_.logLevelGiven) opts_.logLevel = "off";
    bw::EngineOptions eo;
    eo.headless = opts_.headless;
    eo.seed = opts_.seed;
    engine_ = std::make_unique<bw::Engine>(eo);
    bw::Engine& e = *engine_;
    e.log().setLevel(levelOf(opts_.logLevel));
    // The game's own progress lines only when a log level is asked for; a plain run shows what the
    // player must see.
    e.log().setTraces(opts_.logLevelGiven);

    bw::Application& app = e.application();
    app.platform = opts_.editor ? bw::PlatformKind::Editor : bw::PlatformKind::Android;
    app.systemMemorySize = opts_.systemMemoryMb.value_or(systemMemoryMb());
    app.graphicsMemorySize = opts_.graphicsMemoryMb.value_or(std::min(2048, app.systemMemorySize / 4));

    registerPlatformTypes(registry_);
    registerCoreTypes(registry_);
    std::string dataDir = opts_.dataDir.empty() ? bw::defaultDataDir() : opts_.dataDir;
    std::string contentDir =
        opts_.contentDir.empty() ? bw::ContentLibrary::defaultDir(argv0) : opts_.contentDir;
    PlatformSetup ps;
    ps.window = !opts_.headless;
    ps.contentDir = contentDir;
    ps.dataDir = dataDir;
    installPlatform(e, ps);
    Autopilot::install(e);

    content_ = std::make_unique<bw::ContentLibrary>(e, registry_, contentDir);
    content_->install();
    // The first scene's file and the level's templates are read on threads while the settings and
    // the stores open (their disk syncs are most of that time).
    if (playScene())
        content_->readAhead(LevelRun::templatesOf(opts_.level.value_or(0), opts_.bus.value_or(0)),
                            {"Brindlewick"});
    else if (opts_.scene.empty())
        if (const bw::SceneEntry* first = e.sceneByIndex(0))
            content_->readAhead({}, {first->name, "MainMenu"});
    // Every run talks to the services at once (remote values, the AI cars' recordings), and
    // threads started while the library loads wait for it: after the reading threads, before the
    // services' own.
    httpAhead_ = bw::openHttpAhead();

    auto& prefsSystem = bw::PrefsSystem::install(e, dataDir);
    PlayerPrefs::bind(&prefsSystem.prefs());
    for (const std::string& line : GameEnum::clampStoredProgress())
        e.log().warning("stored progress: " + line);

    installServices(dataDir, contentDir);

    // The online services: the embedded backend unless services.json names hosted ones.
    bw::ServicesSetup services;
    services.dataDir = dataDir;
    services.contentDir = contentDir;
    services.servicesFile = opts_.servicesFile;
    auto& servicesSystem = bw::ServicesSystem::install(e, services);
    for (const auto& link : opts_.deepLinks) servicesSystem.receiveDeepLink(link);
    // The AI-car recordings are downloaded from the services' file store.
    StoreRecordings::install(servicesSystem);

    if (opts_.demo) {
        // The demo is a script of its own, driven by the autopilot once the level starts.
        opts_.script = contentDir + "/scripts/demo.txt";
        opts_.summary = true;
        if (!opts_.seconds && !opts_.frames) opts_.seconds = 400;
        e.addSystem(std::make_unique<DemoReporter>());
    }
    if (!opts_.recordDrive.empty()) {
        // A recording is of one's own drive on the empty course, the same from run to run and
        // whenever downloads arrive: the level's AI cars are neither requested nor replayed.
        AiCars_Manager_bs::trafficOn = false;
        driveRecorder_ = e.addSystem(std::make_unique<DriveRecorder>(opts_.recordDrive, opts_.trafficRoute));
    }
    if (!opts_.script.empty()) {
        ScriptRunner::Hooks hooks;
        hooks.autopilot = [](bool on) { Autopilot::enabled = on; };
        hooks.tap = [&e](bw::SceneObject* o) { return tapObject(e, o); };
        hooks.textOf = [](bw::SceneObject* o) { return textOf(o); };
        hooks.networkIdle = [&servicesSystem] { return servicesSystem.http().inFlight() == 0; };
        hooks.pref = [](const std::string& key) -> std::optional<std::string> {
            if (!PlayerPrefs::HasKey(key)) return std::nullopt;
            const char* none = "\x01";
            std::string s = PlayerPrefs::GetString(key, none);
            if (s != none) return s;
            int i = PlayerPrefs::GetInt(key, INT_MIN);
            if (i != INT_MIN) return std::to_string(i);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(PlayerPrefs::GetFloat(key)));
            return std::string(buf);
        };
        hooks.toast = [&e] { return toastText(e); };
        script_ = e.addSystem(std::make_unique<ScriptRunner>(
            opts_.script, ScriptRunner::readFile(opts_.script), std::move(hooks)));
        script_->attachLog(e.log());
    }
}

// The house-ad network, the local store and the device service, with their settings from the data
// folder (ads.txt, store.txt) and the command line, which wins.
void GameApp::installServices(const std::string& dataDir, const std::string& contentDir) {
    bw::Engine& e = *engine_;
    bw::DeviceOptions dopts;
    dopts.launchOpener = !opts_.headless;
    dopts.installedAppsFile = dataDir + "/installed-apps.txt";
    bw::DeviceService::install(e, dopts);

    std::string error;
    bw::AdNetworkConfig ads = bw::AdNetworkConfig::fromFile(dataDir + "/ads.txt", error);
    if (!opts_.ads.empty()) {
        bw::AdNetworkConfig cli = bw::AdNetworkConfig::parse(opts_.ads, error);
        ads = cli;
    }
    bw::HouseAdNetwork::install(e, ads);

    bw::StoreOptions so;
    so.dataDir = dataDir;
    so.catalogueFile = contentDir + "/store/catalogue.json";
    std::ifstream storeFile(dataDir + "/store.txt");
    std::string storeText((std::istreambuf_iterator<char>(storeFile)), std::istreambuf_iterator<char>());
    while (!storeText.empty() && (storeText.back() == '\n' || storeText.back() == '\r')) storeText.pop_back();
    so.config = bw::StoreConfig::parse(opts_.store.empty() ? storeText : opts_.store, error);
    so.settingsCommitted = [&e] { return bw::PrefsSystem::committed(e); };
    bw::LocalStore::install(e, so);
    if (!error.empty()) std::fprintf(stderr, "brindlewick: %s\n", error.c_str());
}

namespace {
// How long a headless level run waits for its scene's requests before it plays on without them.
constexpr double kHeadlessAnswerSeconds = 10;
}  // namespace

int GameApp::run(const char* argv0) {
    auto wallStart = std::chrono::steady_clock::now();
    runStart_ = wallStart;
    if (std::optional<double> s = secondsSinceProcessStart()) launchSeconds_ = *s;
    bool saved = true;
    try {
        setUp(argv0);
        bw::Engine& e = *engine_;
        bool ok;
        if (opts_.autopilot) Autopilot::enabled = true;
        if ((opts_.level || opts_.bus) && !playScene()) {
            std::fprintf(stderr, "brindlewick: --level and --bus go with --scene Brindlewick\n");
            return 2;
        }
        if (playScene() && !LevelRun::prepare(e, opts_.level.value_or(0), opts_.bus.value_or(0))) {
            std::fprintf(stderr, "brindlewick: cannot prepare level %d with bus %d\n",
                         opts_.level.value_or(0), opts_.bus.value_or(0));
            return 1;
        }
        if (opts_.scene.empty()) {
            const bw::SceneEntry* s = e.sceneByIndex(0);
            ok = s && e.LoadSceneNow(s->name);
        } else {
            int index = -1;  // none: the scenes without a build index carry -1, so it is never looked up
            bool numeric =
                !opts_.scene.empty() && opts_.scene.find_first_not_of("0123456789") == std::string::npos;
            // A number too large for an index names no scene (it stopped the run with "stoi").
            if (numeric) {
                auto r = std::from_chars(opts_.scene.data(), opts_.scene.data() + opts_.scene.size(), index);
                if (r.ec != std::errc()) index = -1;
            }
            const bw::SceneEntry* s = !numeric     ? e.sceneByName(opts_.scene)
                                      : index >= 0 ? e.sceneByIndex(index)
                                                   : nullptr;
            ok = s && e.LoadSceneNow(s->name);
        }
        if (!e.application().failure().empty()) {
            std::fprintf(stderr, "%s\n", e.application().failure().c_str());
            return 1;
        }
        if (!ok) {
            std::fprintf(stderr, "brindlewick: no scene \"%s\" in the build\n",
                         opts_.scene.empty() ? "0" : opts_.scene.c_str());
            return 1;
        }
        // A headless level run is the same every time: what its scene asked the services for while it
        // was built (the AI cars' recordings, the remote values) is answered before the first frame,
        // not whenever it arrives. Fast start-up made the answers land a varying number of frames in.
        if (opts_.headless && playScene())
            if (auto* services = e.system<bw::ServicesSystem>())
                services->http().waitIdle(kHeadlessAnswerSeconds);
        loop();
        if (!e.application().failure().empty()) {
            // A content error met while playing: what was stored so far is kept.
            std::fprintf(stderr, "%s\n", e.application().failure().c_str());
            if (auto* ps = e.system<bw::PrefsSystem>()) ps->prefs().Save();
            return 1;
        }
        if (loopFailed_) return 1;
        if (script_ && script_->failed()) {
            std::fprintf(stderr, "%s\n", script_->failure().c_str());
            saveProgress();
            return 1;
        }
        if (driveRecorder_) {
            std::string err;
            if (!driveRecorder_->write(err)) {
                std::fprintf(stderr, "brindlewick: --record-drive: %s\n", err.c_str());
                return 1;
            }
        }
        if (!opts_.screenshot.empty()) {
            std::string err = screenshotTo(e, opts_.screenshot);
            if (!err.empty()) std::fprintf(stderr, "brindlewick: --screenshot: %s\n", err.c_str());
        }
        e.sendQuit();
        saved = saveProgress();
    } catch (const bw::ContentError& err) {
        std::fprintf(stderr, "%s\n", err.what());
        return 1;
    } catch (const std::exception& err) {
        std::fprintf(stderr, "brindlewick: %s\n", err.what());
        return 1;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (opts_.summary) printSummary(wall, saved);
    return saved ? 0 : kExitNotSaved;
}

bool GameApp::saveProgress() {
    auto* ps = engine_ ? engine_->system<bw::PrefsSystem>() : nullptr;
    if (!ps || ps->prefs().Save()) return true;
    // The store keeps what was saved before; the changes of this run are lost with the program.
    std::fprintf(stderr, "brindlewick: progress not saved: %s (%s keeps the progress saved before)\n",
                 ps->prefs().saveError().c_str(), ps->prefs().filePath().c_str());
    return false;
}

void GameApp::loop() {
    bw::Engine& e = *engine_;
    auto last = std::chrono::steady_clock::now();
    // With the autopilot and nothing else to stop the run, it ends a little after a result page opens.
    bool stopOnResult = (opts_.autopilot && !script_) || opts_.demo;
    long resultFrame = -1;
    FrameRecorder recorder;
    std::vector<uint8_t> frame;
    if (!opts_.record.empty()) {
        std::string why;
        if (opts_.headless || !recorder.open(opts_.record, opts_.recordWidth, opts_.recordHeight, why)) {
            std::fprintf(stderr, "brindlewick: --record: %s\n",
                         opts_.headless ? "needs a window (run under scripts/with-xvfb)" : why.c_str());
            loopFailed_ = true;
            return;
        }
    }
    const bool recording = !opts_.record.empty();
    while (!e.application().quitRequested()) {
        if (stopOnResult) {
            if (resultFrame < 0 && LevelRun::summary().result != "running")
                resultFrame = static_cast<long>(e.time().frameCount);
            if (resultFrame >= 0 && static_cast<long>(e.time().frameCount) >= resultFrame + 10) break;
        }
        if (opts_.frames && static_cast<long>(e.time().frameCount) >= *opts_.frames) break;
        if (driveRecorder_ && driveRecorder_->finished()) break;
        if (opts_.seconds && e.time().time + 1e-9 >= *opts_.seconds) break;
        if (script_ &&
            (script_->failed() || (script_->finished() && !opts_.frames && !opts_.seconds && !opts_.demo)))
            break;
        float dt;
        if (recording) {
            dt = 1.0f /
                 static_cast<float>(opts_.recordFps);  // game time in fixed steps, however slow the drawing
        } else if (opts_.headless) {
            dt = e.fixedFrameDelta();
        } else {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (dt <= 0) dt = 1e-4f;
        }
        e.step(dt);
        if (firstFrameSeconds_ < 0) {
            // With a window, when the frame was on screen (the frame limiter may wait after it).
            auto shown = firstFrameShown(e).value_or(std::chrono::steady_clock::now());
            firstFrameSeconds_ = std::chrono::duration<double>(shown - runStart_).count();
        }
        if (recording && e.time().time + 1e-9 >= opts_.recordFrom) {
            int w = 0, h = 0;
            if (!readFrame(e, frame, w, h) || !recorder.add(frame, w, h)) {
                std::fprintf(stderr, "brindlewick: --record: cannot read or write frame %ld\n",
                             recorder.frames());
                loopFailed_ = true;
                return;
            }
        }
        if (!recording && !opts_.headless && !windowOpen(e)) {
            // Frame limiter at the target frame rate.
            auto target = std::chrono::duration<double>(1.0 / std::max(1, e.time().targetFrameRate));
            auto spent = std::chrono::steady_clock::now() - last;
            if (spent < target) std::this_thread::sleep_for(target - spent);
        }
    }
}

void GameApp::printSummary(double wallSeconds, bool saved) {
    bw::Engine& e = *engine_;
    nlohmann::json j;
    j["scene"] = e.activeSceneName();
    j["frames"] = e.time().frameCount;
    j["game_seconds"] = std::round(e.time().time * 1000.0) / 1000.0;
    j["wall_seconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
    auto ms = [](double s) { return std::round(s * 1000.0) / 1000.0; };
    if (firstFrameSeconds_ >= 0) {
        // From the launch (the process's start: loading the program and its libraries count) and
        // from the start of the run, which is nearly main's.
        if (launchSeconds_ >= 0) j["first_frame_seconds"] = ms(launchSeconds_ + firstFrameSeconds_);
        j["first_frame_from_main_seconds"] = ms(firstFrameSeconds_);
    }
    if (e.activeSceneName() == "Brindlewick" || opts_.level || opts_.autopilot) {
        LevelSummary ls = LevelRun::summary();
        j["level"] = ls.level;
        j["result"] = ls.result;
        j["stars"] = ls.stars;
        // What the next launch will find: the store's value, not the one the failed save held.
        auto* ps = e.system<bw::PrefsSystem>();
        j["coins"] = saved || !ps ? ls.coins : ps->prefs().committedInt(GameEnum::TotalCoins, 0);
        j["fail_cause"] = ls.fail_cause;
    }
    j["saved"] = saved;
    if (summaryHook) summaryHook(j);
    std::printf("%s\n", j.dump().c_str());
    std::fflush(stdout);
}
