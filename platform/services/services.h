// The game's outside services. The clients always speak the hosted services' own forms over HTTP
// (platform/net): the Realtime Database REST form, the Cloud Storage download form, the Remote Config
// client fetch and the GA4 Measurement Protocol. Which address each one talks to comes from
// services.json (docs/services.md); by default it is the embedded backend that the game starts on
// 127.0.0.1, so everything works offline on a fresh machine.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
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

// ---------------------------------------------------------------------------------------------
// The embedded backend: a small HTTP server speaking the hosted services' forms, on 127.0.0.1 by
// default. The database is DATA/services_db.sqlite (WAL), the analytics that arrived are
// DATA/services_events.sqlite, files and the remote-config template come from CONTENT/services/.

struct BackendOptions {
    std::string dataDir;
    std::string contentDir;
    std::string host = "127.0.0.1";
    int port = 0;  // 0: a free port
};

class ServicesBackend {
public:
    // Opens the stores, seeds the database at the first start and starts listening; nullptr and
    // *error when it cannot (port in use, folder not writable).
    static std::unique_ptr<ServicesBackend> start(const BackendOptions& options, std::string* error);
    // Stops listening and waits for the requests being answered.
    ~ServicesBackend();
    ServicesBackend(const ServicesBackend&) = delete;
    ServicesBackend& operator=(const ServicesBackend&) = delete;

    int port() const;
    std::string baseUrl() const;      // "http://127.0.0.1:PORT"
    std::string databaseIntegrity();  // "ok" when SQLite's integrity check passes
    // What the handlers had to say (a broken template, a failed write); the game logs them.
    std::vector<std::string> takeLogLines();

private:
    ServicesBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------------------------
// Remote configuration: the client fetch of the hosted service. Fetched values wait until
// Activate(); the last fetched values are kept in a file, so a fetch that fails activates those.

class RemoteConfig {
public:
    RemoteConfig(HttpClient& http, Log& log, std::string cacheFile);
    void configure(const ServicesConfig::RemoteConfig& config, std::string appInstanceId);

    // Fetches unless the last successful fetch is younger than cacheExpirySeconds (0: always).
    // done(ok) runs on the main thread when the fetch has finished, successfully or not.
    void Fetch(double cacheExpirySeconds, std::function<void(bool ok)> done);
    // The fetched values become the active ones; true when something changed. Listeners run.
    bool Activate();
    // The active value as text; "" when there is none.
    std::string GetValue(std::string_view key) const;
    bool HasValue(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& activeValues() const { return active_; }
    // Called after every Activate (ads and other readers take their values here).
    int addActivatedListener(std::function<void(const RemoteConfig&)> f);
    void removeActivatedListener(int id);
    bool fetching() const { return fetching_; }
    // For tests and tools: replaces the fetched values as if they had been fetched.
    void setFetchedForTest(std::map<std::string, std::string, std::less<>> values) {
        fetched_ = std::move(values);
    }

private:
    HttpClient& http_;
    Log& log_;
    std::string cacheFile_;
    ServicesConfig::RemoteConfig config_;
    std::string appInstanceId_;
    std::map<std::string, std::string, std::less<>> fetched_, active_;
    double lastFetch_ = -1;  // steady seconds of the last successful fetch
    bool fetching_ = false;
    std::vector<std::pair<int, std::function<void(const RemoteConfig&)>>> listeners_;
    int nextListener_ = 1;
};

// ---------------------------------------------------------------------------------------------
// Analytics: events and user properties in the GA4 Measurement Protocol form. Each one is first
// appended to a JSON-lines queue file (so nothing is lost to a kill or while offline), then uploaded
// in batches of up to 25 events. The hosted limits are enforced here, with one log line per event
// or property that is trimmed or refused: event and parameter names 1-40 characters of letters,
// digits and underscores starting with a letter, at most 25 parameters, text values at most 100
// characters, user-property names at most 24 characters and values at most 36.

using AnalyticsValue = std::variant<int64_t, double, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class Analytics {
public:
    Analytics(HttpClient& http, Log& log, std::string queueFile);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;
    void configure(const ServicesConfig::Analytics& config, std::string clientId);

    // False when the event was refused (bad name); it is then not queued.
    bool LogEvent(std::string_view name, const AnalyticsParams& params = {});
    bool SetUserProperty(std::string_view name, std::string_view value);
    // The screen_view event with the screen's name and class.
    void SetCurrentScreen(std::string_view screenName, std::string_view screenClass);

    // Starts an upload when one is due (now: steady seconds). The services system calls it every frame.
    void tick(double now);
    size_t queued() const { return queue_.size(); }
    bool uploading() const { return uploading_; }
    const std::string& clientId() const { return clientId_; }

private:
    void append(std::string line);
    void rewriteQueue();

    HttpClient& http_;
    Log& log_;
    std::string queueFile_;
    std::FILE* file_ = nullptr;
    ServicesConfig::Analytics config_;
    std::string clientId_;
    std::deque<std::string> queue_;  // lines not yet acknowledged, oldest first
    std::map<std::string, std::string, std::less<>> userProperties_;
    bool uploading_ = false;
    double nextTry_ = 0;
    double backoff_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The services of a game process: configuration, the embedded backend when a service is embedded,
// the remote config and analytics clients, the dependency check and received deep links.

struct ServicesSetup {
    std::string dataDir;
    std::string contentDir;
    std::string servicesFile;  // "" : DATA/services.json
    bool startBackend = true;  // start the embedded backend when a service is "embedded"
};

class ServicesSystem : public System {
public:
    // Reads the configuration (a broken services.json is logged and the embedded default used) and
    // starts the backend when needed. Installs the HTTP system too.
    static ServicesSystem& install(Engine& engine, const ServicesSetup& setup);
    ~ServicesSystem() override;

    const ServicesConfig& config() const { return config_; }
    // "<database>/<key>.json" with the key as one escaped segment; keys of a deeper path are joined.
    std::string databaseUrl(std::string_view key) const;
    std::string databaseUrl(const std::vector<std::string>& keys) const;
    // "<base>/v0/b/<bucket>/o/<escaped name>?alt=media"
    std::string storageObjectUrl(std::string_view name) const;

    HttpClient& http() { return http_; }
    RemoteConfig& remoteConfig() { return *remoteConfig_; }
    Analytics& analytics() { return *analytics_; }
    ServicesBackend* backend() { return backend_.get(); }
    const std::string& dataDir() const { return setup_.dataDir; }

    // Whether the configured services answer: done(status) on the main thread, status "Available"
    // when the database answered, else "UnavailablePermission" (401/403) or "UnavailableOther".
    void CheckDependencies(std::function<void(const std::string& status)> done);

    // Deep links: a link given with --deep-link, or written while running as a line of the file
    // DATA/deep_links (docs/services.md). Listeners run on the main thread; links received before
    // the first listener wait for it.
    void receiveDeepLink(std::string url);
    int addDeepLinkListener(std::function<void(const std::string&)> f);
    void removeDeepLinkListener(int id);

    void frameStart(Engine& engine) override;

private:
    ServicesSystem(Engine& engine, HttpClient& http, const ServicesSetup& setup);
    void pollDeepLinkFile();

    Engine& engine_;
    HttpClient& http_;
    ServicesSetup setup_;
    ServicesConfig config_;
    std::unique_ptr<ServicesBackend> backend_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
    std::unique_ptr<Analytics> analytics_;
    std::vector<std::string> pendingLinks_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> linkListeners_;
    int nextLinkListener_ = 1;
    double nextLinkPoll_ = 0;
};

}  // namespace bw
