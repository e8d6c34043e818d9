// The game's outside services. The clients always speak the hosted services' own forms over HTTP
// (platform/net): the Realtime Database REST form, the Cloud Storage download form, the Remote Config
// client fetch and the GA4 Measurement Protocol. Which address each one talks to comes from
// services.json (docs/services.md); by default it is the embedded backend that the game starts on
// 127.0.0.1, so everything works offline on a fresh machine.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/net/net.h"

namespace bw {

// ---------------------------------------------------------------------------------------------
// Configuration: services.json in the data folder (or --services FILE).

struct ServicesConfig {
    struct Database {
        bool embedded = true;
        std::string url;  // base address, no trailing slash: "<url>/<path>.json"
    } database;
    struct Storage {
        bool embedded = true;
        std::string base;  // "<base>/v0/b/<bucket>/o/<name>?alt=media"
        std::string bucket = "brindlewick.appspot.com";
    } storage;
    struct RemoteConfig {
        bool embedded = true;
        std::string base;  // "<base>/v1/projects/<project>/namespaces/firebase:fetch?key=<apiKey>"
        std::string project = "brindlewick";
        std::string apiKey;  // a secret: never logged
        std::string appId = "1:000000000000:android:brindlewick";
    } remoteConfig;
    struct Analytics {
        bool embedded = true;
        std::string endpoint;  // "<endpoint>?measurement_id=<id>&api_secret=<secret>"
        std::string measurementId = "G-BRINDLEWICK";
        std::string apiSecret;  // a secret: never logged
    } analytics;

    bool anyEmbedded() const {
        return database.embedded || storage.embedded || remoteConfig.embedded || analytics.embedded;
    }
    // Points every embedded service at the backend's base address ("http://127.0.0.1:PORT").
    void useEmbedded(const std::string& base);

    // Reads the file; a missing file gives the all-embedded default. A file that does not parse, or
    // names a service in a form we do not know, is an error (nullopt, *error says where).
    static std::optional<ServicesConfig> load(const std::string& path, std::string* error);
    static std::optional<ServicesConfig> parse(const nlohmann::json& j, std::string* error);
};

}  // namespace bw
