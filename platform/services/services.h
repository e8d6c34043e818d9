// The game's outside services. The clients always speak the hosted services' own forms over HTTP
// (platform/net): the Realtime Database REST form, the Cloud Storage download form, the Remote Config
// client fetch and the GA4 Measurement Protocol. Which address each one talks to comes from
// services.json (docs/services.md); by default it is the embedded backend that the game starts on
// 127.0.0.1, so everything works offline on a fresh machine.
//
// Beside them, the local parts that stand in for what has no hosted form here: the house-ad network
// (the ad SDK's notifications over our own full-screen ad), the local store (the purchasing service's
// interface over a catalogue file, a purchase sheet and receipts in their own SQLite file) and the
// device service (open an address, installed apps, sharing). Their notifications reach the game on the
// main thread, at the start of a frame.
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
    // Binds the port and starts the server's thread, which serves at once, and the stores' thread,
    // which opens the stores and seeds the database at the first start (requests for a store sent
    // meanwhile wait for it; the file store's downloads and the remote values need none); nullptr
    // and *error when the port cannot be had. Stores that cannot be opened (a folder not writable)
    // make every answer that needs them an error naming the reason, and one log line.
    static std::unique_ptr<ServicesBackend> start(const BackendOptions& options, std::string* error);
    // Stops listening and waits for the requests being answered.
    ~ServicesBackend();
    // Stops listening without waiting: the server's threads end on their own as the connections
    // they serve close (the game's exit starts this first, so they end while the rest goes down).
    void stopListening();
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
    std::string linkFile_;  // DATA/deep_links, looked for twice a second (made once: nothing is built then)
};

// =============================================================================================
// Device service

struct DeviceOptions {
    // Hand opened addresses to the desktop's opener (xdg-open) when one is on the PATH; false records
    // them only (tests).
    bool launchOpener = true;
    // One package id a line: the apps this desktop counts as installed. Empty: none.
    std::string installedAppsFile;
};

// Opens addresses without blocking the frame, answers whether an app is installed and shares a text
// (on the desktop: the clipboard). Installing it routes Application::OpenURL through it. Every
// address and every shared text is recorded, so a test can read what the game asked for.
class DeviceService : public System {
public:
    DeviceService(Engine& engine, DeviceOptions options);
    ~DeviceService() override;
    static DeviceService& install(Engine& engine, DeviceOptions options = {});
    static DeviceService* of(Engine& engine) { return engine.system<DeviceService>(); }

    // Starts the opener in the background and returns at once. An address that does not start with
    // a scheme ("https:", "market:", ...) or holds control characters is refused and logged.
    void openUrl(std::string_view url);
    // True when the id is listed in the installed-apps file.
    bool isInstalled(std::string_view packageId) const;
    // Puts the text on the clipboard; false when there is no clipboard (headless).
    bool shareText(std::string_view text);
    // True for an address the opener may be handed.
    static bool acceptableUrl(std::string_view url);

    std::vector<std::string> opened;  // every address accepted, in order
    std::vector<std::string> shared;  // every text shared, in order

    void frameStart(Engine&) override;  // reaps finished openers

private:
    Engine& engine_;
    DeviceOptions options_;
    std::string opener_;         // full path of xdg-open, empty when there is none
    std::vector<int> children_;  // opener processes not yet reaped
    std::vector<std::string> installed_;
};

// =============================================================================================
// House-ad network

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// The ad SDK's notifications, on the main thread.
class AdNetworkListener {
public:
    virtual ~AdNetworkListener() = default;
    virtual void onAdReady(const std::string& placementId) = 0;
    virtual void onAdError(const std::string& message) = 0;
    virtual void onAdStart(const std::string& placementId) = 0;
    virtual void onAdFinish(const std::string& placementId, ShowResult result) = 0;
};

struct AdNetworkConfig {
    float fill = 1.0f;                 // chance that a placement fills when it is asked (0..1)
    float fail = 0.0f;                 // chance that a filled show fails to play (0..1)
    float readyDelay = 2.0f;           // s from initialisation (or a show) until a placement is ready
    float interstitialSeconds = 15;    // s an interstitial runs before it ends by itself
    float interstitialCloseAfter = 5;  // s before an interstitial's close button appears
    float rewardedSeconds = 15;        // s a rewarded video must run to count as watched

    // "fill=0.5,fail=0.1,ready=2,interstitial=15,close=5,rewarded=15"; unknown keys and bad values
    // are reported in error and leave the value alone.
    static AdNetworkConfig parse(std::string_view text, std::string& error);
    // Reads the same form (commas or new lines) from a file; a missing file keeps the defaults.
    static AdNetworkConfig fromFile(const std::string& path, std::string& error);
};

class HouseAdNetwork : public System {
public:
    static constexpr const char* kInterstitial = "video";
    static constexpr const char* kRewarded = "rewardedVideo";

    HouseAdNetwork(Engine& engine, AdNetworkConfig config);
    static HouseAdNetwork& install(Engine& engine, AdNetworkConfig config = {});
    static HouseAdNetwork* of(Engine& engine) { return engine.system<HouseAdNetwork>(); }

    AdNetworkConfig& config() { return config_; }
    // One listener; the last one set wins. Null removes it.
    void setListener(AdNetworkListener* listener) { listener_ = listener; }
    AdNetworkListener* listener() const { return listener_; }

    // Starts the network; both placements are offered after readyDelay. A second call does nothing.
    void initialize(std::string_view gameId, bool testMode);
    bool initialized() const { return initialized_; }
    bool isReady(std::string_view placementId) const;
    // Shows a placement: the ad page opens above everything and the game loses focus. A placement
    // that is not ready, or a show that fails, ends with Failed.
    void show(std::string_view placementId);

    // The ad on screen, for the page that draws it.
    struct Showing {
        std::string placementId;
        bool rewarded = false;
        int creative = 0;      // which of the game's buses or levels the ad promotes
        float elapsed = 0;     // s on screen (real time)
        float length = 0;      // s until it ends by itself
        float closeAfter = 0;  // s before it can be closed
        bool closable() const { return elapsed >= closeAfter; }
        int secondsLeft() const;  // whole seconds until it ends, rounded up
    };
    const Showing* showing() const { return showing_ ? &current_ : nullptr; }
    // The close button: Skipped before the length has run (rewarded), Finished otherwise. Refused
    // (false) while the ad cannot be closed yet.
    bool close();

    int creativeCount = 20;  // the page's number of creatives (buses and levels)

    void frameStart(Engine&) override;

private:
    struct Placement {
        std::string id;
        bool ready = false;
        double nextTry = 0;  // real time of the next fill attempt, s
    };
    struct Note {
        enum Kind { Ready, Error, Start, Finish } kind;
        std::string text;
        ShowResult result = ShowResult::Failed;
    };
    Placement* find(std::string_view id);
    const Placement* find(std::string_view id) const;
    void end(ShowResult result);
    bool roll(float chance);

    Engine& engine_;
    AdNetworkConfig config_;
    AdNetworkListener* listener_ = nullptr;
    bool initialized_ = false;
    std::vector<Placement> placements_;
    std::vector<Note> notes_;     // waiting for the next frame's start
    std::vector<Note> draining_;  // being delivered
    bool showing_ = false;
    Showing current_;
    bool focusLost_ = false;
};

// =============================================================================================
// Local store

enum class ProductType { Consumable = 0, NonConsumable = 1 };
enum class InitializationFailureReason {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2
};
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7
};
const char* failureReasonName(PurchaseFailureReason reason);
const char* failureReasonName(InitializationFailureReason reason);
enum class ProcessingResult { Complete = 0, Pending = 1 };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::NonConsumable;
};

struct StoreProduct {
    std::string id;
    ProductType type = ProductType::NonConsumable;
    std::string title;
    std::string description;
    double price = 0;
    std::string currency = "USD";
    std::string priceText;  // localised, as the buttons show it
    bool availableToPurchase = true;
    bool hasReceipt = false;    // the player owns it (non-consumables) or it awaits completion
    std::string transactionId;  // the receipt's transaction, empty without one
};

// The purchasing service's notifications, on the main thread.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void onInitialized() = 0;
    virtual void onInitializeFailed(InitializationFailureReason reason) = 0;
    // A paid purchase. Complete: the store marks it done (after this frame's settings are committed);
    // Pending: it is delivered again at every initialisation until confirmPendingPurchase.
    virtual ProcessingResult processPurchase(const StoreProduct& product) = 0;
    virtual void onPurchaseFailed(const StoreProduct* product, PurchaseFailureReason reason) = 0;
};

struct StoreConfig {
    bool unavailable = false;        // initialisation fails with PurchasingUnavailable
    int declineNext = 0;             // the next N payments are declined
    bool failNextSignature = false;  // the next payment fails with SignatureInvalid
    float processingSeconds = 0.8f;  // s the sheet shows "processing" after Buy (real time)
    // Where the program is killed (SIGKILL, as a phone's system may) for the crash tests: "paid" right
    // after a payment's receipt is written, "granted" right before a completed receipt is marked. Empty:
    // never.
    std::string killAt;

    // "unavailable,decline=2,signature,processing=0.5,kill=paid"
    static StoreConfig parse(std::string_view text, std::string& error);
};

struct StoreOptions {
    std::string dataDir;  // receipts.db lives here
    std::string
        catalogueFile;  // JSON: {"products": [{"id", "type", "title", "description", "price", "priceText"}]}
    StoreConfig config;
    // True when the game's stored settings have nothing waiting to be written. A completion waits
    // while it says false: completing a receipt whose grant is not yet on disk would lose the grant
    // to a kill. Unset: completions are not held back.
    std::function<bool()> settingsCommitted;
};

class LocalStore : public System {
public:
    LocalStore(Engine& engine, StoreOptions options);
    ~LocalStore() override;
    // Opens DIR/receipts.db and reads the catalogue. Problems are logged; the store then fails to
    // initialise, and no receipt is ever moved or deleted.
    static LocalStore& install(Engine& engine, StoreOptions options);
    static LocalStore* of(Engine& engine) { return engine.system<LocalStore>(); }

    StoreConfig& config() { return options_.config; }
    // The game's own client (the first to initialise): it hears of purchases paid and not completed.
    void setListener(StoreListener* listener) { listener_ = listener; }
    StoreListener* listener() const { return listener_; }
    // A client that goes away (the game's own or another) hears nothing more.
    void removeClient(const StoreListener* listener);

    // Registers the products a client sells; the answer comes to it at the next frame's start. The
    // game's own client then hears of every paid purchase that was not completed yet. Another client
    // (a second store client of the game) adds its products and hears of its own purchases only.
    void initialize(std::vector<ProductDefinition> products, StoreListener* listener);
    bool initialized() const { return initialized_; }
    // Null when the product was not registered or is not in the catalogue.
    const StoreProduct* product(std::string_view id) const;
    const std::vector<StoreProduct>& products() const { return products_; }

    // Opens the purchase sheet for a product; its outcome goes to client (null: the game's own).
    // Refusals arrive as onPurchaseFailed.
    void initiatePurchase(std::string_view productId, StoreListener* client = nullptr);
    // Completes a purchase that processPurchase left pending.
    void confirmPendingPurchase(std::string_view productId);
    // Reports success (true) at the next frame's start; owned non-consumables carry their receipts.
    void restoreTransactions(std::function<void(bool)> done);

    // The purchase sheet, for the page that draws it.
    struct Sheet {
        const StoreProduct* product = nullptr;
        bool processing = false;
        float processingLeft = 0;  // s
    };
    const Sheet* sheet() const { return sheetOpen_ ? &sheet_ : nullptr; }
    void sheetBuy();
    void sheetCancel();

    // Receipts as stored, for tests and the soak check.
    struct Receipt {
        std::string transactionId;
        std::string productId;
        int state = 0;  // 1 paid, 2 completed
    };
    std::vector<Receipt> receipts() const;
    const std::string& receiptsPath() const { return dbPath_; }

    void frameStart(Engine&) override;

private:
    struct Db;
    void pay();
    void deliver(StoreProduct& p, StoreListener* client);
    void failLater(const std::string& id, StoreListener* client, PurchaseFailureReason reason);
    bool isClient(const StoreListener* l) const;
    void completeNow(const std::string& transactionId);
    void refreshReceipts();
    StoreProduct* findProduct(std::string_view id);
    void post(std::function<void()> f);

    Engine& engine_;
    StoreOptions options_;
    std::unique_ptr<Db> db_;
    std::string dbPath_;
    std::vector<StoreProduct> catalogue_;  // everything the catalogue file offers
    std::vector<StoreProduct> products_;   // what the game registered, found in the catalogue
    StoreListener* listener_ = nullptr;
    std::vector<StoreListener*> others_;  // further clients, in the order they came
    bool initialized_ = false;
    bool initializing_ = false;
    bool sheetOpen_ = false;
    StoreListener* sheetClient_ = nullptr;  // who opened the sheet
    Sheet sheet_;
    std::string sheetProduct_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;
    std::vector<std::string> toComplete_;  // completed this frame: written at the next frame's start
    uint64_t txCounter_ = 0;
};

}  // namespace bw
