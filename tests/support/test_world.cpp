/*
 * Builds the world in the order its parts depend on each other: the game's statics are cleared,
 * the data folder is settled, then come the engine, its log capture, the registered types, the
 * platform modules, the settings and the content. The optional services are installed last, and
 * the destructor takes the parts down in its own fixed order.
 */
#include "test_world.h"

#include <cstdlib>

#include "app/PlatformSetup.h"
#include "core/GameStatics.h"
#include "core/level/EngineSlot.h"
#include "core/progress/PlayerPrefs.h"
#include "platform/prefs/prefs.h"

namespace bw::test {

std::string TestWorld::gameContentDir() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("BW_CONTENT_DIR"); dir && *dir) return dir;
    return BW_TEST_CONTENT_DIR;
}

TestWorld::TestWorld(WorldOptions o) {
    resetGameStatics();
    if (o.dataDir.empty()) {
        ownDir_.emplace();
        o.dataDir = ownDir_->str();
    }
    dataDir_ = o.dataDir;
    const std::string contentDir = o.content == Content::Written ? dataDir_ : gameContentDir();

    engine_ = std::make_unique<Engine>();
    // Attached at once, so that the lines logged during the installation below are captured too.
    log_ = std::make_unique<LogCapture>(*engine_, o.logLevel);
    registerPlatformTypes(registry_);
    registerCoreTypes(registry_);

    PlatformSetup setup;
    setup.soundsDir = o.gameSounds ? defaultSoundsDir() : dataDir_ + "/sounds";
    setup.contentDir = contentDir;
    setup.dataDir = dataDir_;
    setup.videoDownloads = o.videoDownloads;
    installPlatform(*engine_, setup);

    PlayerPrefs::bind(&PrefsSystem::install(*engine_, dataDir_).prefs());
    if (o.bindEngineSlot) EngineSlot::bind(engine_.get());
    content_ = std::make_unique<ContentLibrary>(*engine_, registry_, contentDir);
    if (o.content == Content::Game) content_->install();

    if (o.services) {
        ServicesSetup s = *o.services;
        if (s.dataDir.empty()) s.dataDir = dataDir_;
        if (s.contentDir.empty()) s.contentDir = contentDir;
        ServicesSystem::install(*engine_, s);
    }
    if (o.device) DeviceService::install(*engine_, {false, dataDir_ + "/installed-apps.txt"});
    if (o.ads) HouseAdNetwork::install(*engine_, *o.ads);
    if (o.store) {
        StoreOptions so;
        so.dataDir = dataDir_;
        // From the game's folder even when the test writes its own content.
        so.catalogueFile = gameContentDir() + "/store/catalogue.json";
        so.config = *o.store;
        so.settingsCommitted = [this] { return PrefsSystem::committed(*engine_); };
        LocalStore::install(*engine_, so);
    }
}

TestWorld::~TestWorld() {
    // The library was built on the engine, so it goes first.
    content_.reset();
    engine_.reset();  // its last lines still reach the capture
    log_.reset();
    PlayerPrefs::bind(nullptr);
    resetGameStatics();
}

}  // namespace bw::test
