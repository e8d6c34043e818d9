// One test world for the game's tests: a headless engine with every platform module the program
// installs (installPlatform, app/PlatformSetup.h), the game's classes registered, stored settings in
// a data folder of its own, a content library and a log capture. What only some tests need (the
// game's content, the online services, the ad network, the store) is switched on by the options.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/content/content.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "tests/support/test_support.h"

namespace bw::test {

enum class Content {
    Written,    // scenes and templates the test writes as JSON (files are read from the data folder)
    GameFiles,  // the game's content folder, its files read as the test names them
    Game,       // the game's content folder with its scenes and templates registered by name
};

struct WorldOptions {
    // Stored settings (and the store's receipts, the video cache, services.json) live here. Empty: a
    // fresh folder of the world's own, removed with it.
    std::string dataDir;
    Content content = Content::Written;
    // Sounds not added by the test are looked up among the build's synthesised clips, as in the
    // program; otherwise only the clips the test adds are there.
    bool gameSounds = false;
    // http(s) videos are downloaded through the HTTP client, as in the program; otherwise such an
    // address fails with a message (a test reaches no network but loopback).
    bool videoDownloads = false;
    // Every line the engine logs at this level or above is kept in log(); Off keeps a long run quiet.
    LogLevel logLevel = LogLevel::Debug;
    // The game's static operations work on this world's engine (EngineSlot) from the start.
    bool bindEngineSlot = false;
    // The online services as the program starts them: services.json from the data folder, the
    // embedded backend on 127.0.0.1 otherwise. An empty dataDir or contentDir is the world's own.
    std::optional<ServicesSetup> services;
    // The device service, recording the addresses it is asked to open instead of opening them; the
    // apps it counts as installed are listed in the data folder's installed-apps.txt.
    bool device = false;
    // The house-ad network with this configuration.
    std::optional<AdNetworkConfig> ads;
    // The local store with the game's catalogue and its receipts in the data folder.
    std::optional<StoreConfig> store;
};

class TestWorld {
public:
    explicit TestWorld(WorldOptions options = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    Engine& engine() { return *engine_; }
    ComponentRegistry& registry() { return registry_; }
    ContentLibrary& content() { return *content_; }
    LogCapture& log() { return *log_; }
    const std::string& dataDir() const { return dataDir_; }

    // The game's content folder (ctest names it in BW_CONTENT_DIR).
    static std::string gameContentDir();

private:
    std::optional<TempDir> ownDir_;
    std::string dataDir_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<LogCapture> log_;
    ComponentRegistry registry_;
    std::unique_ptr<ContentLibrary> content_;
};

}  // namespace bw::test
