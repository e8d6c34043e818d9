/*
 * Runs a level's play scene inside the test world. The constructor builds the world with the
 * embedded backend, then installs the autopilot and the recordings' source. start() must come
 * first: it prepares the level, downloads the recordings into the statics of AiCars_Manager_bs and
 * then loads the scene. After that runUntilResult(), find() and tap() work on the loaded scene.
 */
#include "play_session.h"

#include "core/drive/Autopilot.h"
#include "core/drive/LevelRoute.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "traffic/AiCars_Manager_bs.h"
#include "traffic/RecordingDownload.h"
#include "traffic/StoreRecordings.h"

namespace {
bw::test::WorldOptions sessionWorld(const std::string& dataDir) {
    bw::test::WorldOptions o;
    o.dataDir = dataDir;
    o.content = bw::test::Content::Game;
    o.gameSounds = true;
    o.videoDownloads = true;
    o.logLevel = bw::LogLevel::Off;
    o.services.emplace();  // the embedded backend on 127.0.0.1, serving the content's file store folder
    return o;
}
}  // namespace

PlaySession::PlaySession(const std::string& dataDir)
    : world_(sessionWorld(dataDir)), engine_(world_.engine()) {
    Autopilot::install(engine_);
    StoreRecordings::install(*engine_.system<bw::ServicesSystem>());
}

// The fetcher is static and would outlive this session; it is cleared while world_ still exists,
// since members are destroyed after this body.
PlaySession::~PlaySession() { RecordingDownload::fetcher = nullptr; }

bool PlaySession::start(int level, int bus, bool autopilot) {
    if (!LevelRun::prepare(engine_, level, bus)) return false;
    const int previous = AiCars_Manager_bs::previousLevel;
    auto url = [&](int car) {
        return AiCars_Manager_bs::xmlServerLink + AiCars_Manager_bs::carLink(level, car, previous) +
               AiCars_Manager_bs::mediaLinkText;
    };
    // Both downloads are requested before the one wait, so its 20 seconds cover the pair.
    auto car1 = RecordingDownload::get(url(1)), car2 = RecordingDownload::get(url(2));
    engine_.system<bw::ServicesSystem>()->http().waitIdle(20.0);
    // A failed download leaves the static's earlier text in place and the scene still opens;
    // recordingsDownloaded() is what tells the difference.
    if (car1->ok) AiCars_Manager_bs::currentLV_Car1_XMLDATA = car1->body;
    if (car2->ok) AiCars_Manager_bs::currentLV_Car2_XMLDATA = car2->body;
    recordingsDownloaded_ = car1->ok && car2->ok;
    Autopilot::enabled = autopilot;
    return engine_.LoadSceneNow("Brindlewick");
}

LevelSummary PlaySession::runUntilResult(double seconds) {
    const double until = engine_.time().time + seconds;
    LevelSummary s = LevelRun::summary();
    // The limit is checked between batches of 30 frames, so a run may pass it by part of a batch;
    // the result is then still "running".
    while (s.result == "running" && engine_.time().time < until) {
        engine_.stepFrames(30);
        s = LevelRun::summary();
    }
    return s;
}

bw::SceneObject* PlaySession::find(const std::string& path) {
    auto slash = path.find('/');
    std::string root = path.substr(0, slash);
    for (bw::SceneObject* r : engine_.roots()) {
        // When a root of this name lacks the child, the search goes on to the next root with the
        // same name.
        if (r->name() != root) continue;
        if (slash == std::string::npos) return r;
        if (bw::Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

std::string PlaySession::tap(const std::string& path) {
    bw::UISystem::of(engine_).layoutNow();
    return bw::UISystem::of(engine_).tap(find(path));
}

std::string levelName(int index) {
    // Built up step by step: g++ 12 warns falsely about "L" + std::to_string(...) in release builds.
    std::string name = "L";
    name += std::to_string(index + 1);
    return name;
}
