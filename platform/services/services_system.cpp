/*
 * Sets up the online services as one engine system and serves them each frame. Installing reads
 * the settings, starts the embedded backend if a service needs it, and then configures remote
 * config and analytics with the final addresses and an installation id. Deep links arrive by
 * direct call or through a file in the data folder, wait in one queue and go out to the listeners
 * at the start of a frame. The same frame step passes on backend log lines and drives analytics.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

#include "services.h"

namespace bw {

namespace fs = std::filesystem;

namespace {

// Seconds on a clock that never goes backwards. Its origin is arbitrary, so compare values only
// with each other.
double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A random id made once per installation and kept in the data folder.
std::string installationId(const std::string& dataDir, Log& log) {
    fs::path file = fs::path(dataDir) / "installation_id";
    {
        // An id shorter than 16 characters, as from an empty or cut-off file, is not accepted and
        // gets replaced below.
        std::ifstream in(file);
        std::string id;
        if (in && std::getline(in, id) && id.size() >= 16) return id;
    }
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    static const char hex[] = "0123456789abcdef";
    std::string id;
    // 32 hex digits, well over the 16 that the check above asks for when the file is read next
    // time.
    for (int i = 0; i < 32; ++i) id += hex[gen() % 16];
    std::ofstream out(file, std::ios::trunc);
    out << id << "\n";
    // A failed write is not fatal: the id serves this run, and the next run makes a new one.
    if (!out) log.warning("services: cannot keep the installation id in " + file.string());
    return id;
}

}  // namespace

ServicesSystem::ServicesSystem(Engine& engine, HttpClient& http, const ServicesSetup& setup)
    : engine_(engine),
      http_(http),
      setup_(setup),
      linkFile_((fs::path(setup.dataDir) / "deep_links").string()) {}

ServicesSystem::~ServicesSystem() = default;

ServicesSystem& ServicesSystem::install(Engine& engine, const ServicesSetup& setup) {
    // A second install returns the existing system and ignores the new setup.
    if (auto* s = engine.system<ServicesSystem>()) return *s;
    HttpClient& http = HttpSystem::install(engine).client();
    std::unique_ptr<ServicesSystem> s(new ServicesSystem(engine, http, setup));
    Log& log = engine.log();
    std::error_code ec;
    fs::create_directories(setup.dataDir, ec);

    std::string file = setup.servicesFile.empty() ? (fs::path(setup.dataDir) / "services.json").string()
                                                  : setup.servicesFile;
    std::string why;
    if (auto c = ServicesConfig::load(file, &why)) {
        s->config_ = *c;
    } else {
        // The config_ member keeps its defaults here, and start-up goes on.
        log.error("services: " + why + "; every service is embedded");
    }
    if (s->config_.anyEmbedded() && setup.startBackend) {
        BackendOptions o;
        o.dataDir = setup.dataDir;
        o.contentDir = setup.contentDir;
        s->backend_ = ServicesBackend::start(o, &why);
        if (s->backend_) {
            // Must come before the configure calls below, which are handed these addresses.
            s->config_.useEmbedded(s->backend_->baseUrl());
            log.info("services: embedded backend on " + s->backend_->baseUrl());
        } else {
            log.error("services: the embedded backend did not start: " + why);
        }
    }
    std::string id = installationId(setup.dataDir, log);
    s->remoteConfig_ = std::make_unique<RemoteConfig>(
        http, log, (fs::path(setup.dataDir) / "remote_config_fetched.json").string());
    s->remoteConfig_->configure(s->config_.remoteConfig, id);
    s->analytics_ =
        std::make_unique<Analytics>(http, log, (fs::path(setup.dataDir) / "analytics_queue.jsonl").string());
    s->analytics_->configure(s->config_.analytics, id);
    return *engine.addSystem(std::move(s));
}

std::string ServicesSystem::databaseUrl(std::string_view key) const {
    return config_.database.url + "/" + percentEncode(key) + ".json";
}

// Keys are encoded one at a time and joined by plain slashes, so {"a", "b"} gives <url>/a/b.json.
std::string ServicesSystem::databaseUrl(const std::vector<std::string>& keys) const {
    std::string url = config_.database.url;
    for (const auto& k : keys) url += "/" + percentEncode(k);
    return url + ".json";
}

std::string ServicesSystem::storageObjectUrl(std::string_view name) const {
    return config_.storage.base + "/v0/b/" + percentEncode(config_.storage.bucket) + "/o/" +
           percentEncode(name) + "?alt=media";
}

void ServicesSystem::CheckDependencies(std::function<void(const std::string&)> done) {
    // Without an address there is nothing to ask, so the answer comes at once, before this method
    // returns; otherwise it comes with the response.
    if (config_.database.url.empty()) {
        if (done) done("UnavailableOther");
        return;
    }
    auto req = HttpRequest::get(config_.database.url + "/.json?shallow=true");
    req.totalTimeoutMs = 8000;
    http_.send(std::move(req)).then([done = std::move(done)](const HttpResponse& r) {
        if (!done) return;
        if (r.ok())
            done("Available");
        else if (r.status == 401 || r.status == 403)
            done("UnavailablePermission");
        else
            done("UnavailableOther");
    });
}

void ServicesSystem::receiveDeepLink(std::string url) { pendingLinks_.push_back(std::move(url)); }

// Returns the id that removal needs. Ids count upwards and are not reused after a removal.
int ServicesSystem::addDeepLinkListener(std::function<void(const std::string&)> f) {
    linkListeners_.emplace_back(nextLinkListener_, std::move(f));
    return nextLinkListener_++;
}

void ServicesSystem::removeDeepLinkListener(int id) {
    std::erase_if(linkListeners_, [id](const auto& l) { return l.first == id; });
}

void ServicesSystem::pollDeepLinkFile() {
    if (::access(linkFile_.c_str(), F_OK) != 0) return;  // the usual case, every half second
    fs::path file = linkFile_;
    std::error_code ec;
    // Moved aside first, so a line written while we read goes into a new file.
    fs::path taken = fs::path(setup_.dataDir) / "deep_links.reading";
    // If the rename fails, the file stays where it is and the next poll tries again.
    fs::rename(file, taken, ec);
    if (ec) return;
    std::ifstream in(taken);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) pendingLinks_.push_back(line);
    }
    in.close();
    fs::remove(taken, ec);
}

void ServicesSystem::frameStart(Engine&) {
    if (backend_)
        for (auto& line : backend_->takeLogLines()) engine_.log().warning(line);
    double now = steadyNow();
    if (now >= nextLinkPoll_) {
        nextLinkPoll_ = now + 0.5;
        // Polled before the delivery below, so links from the file can go out in the same frame.
        pollDeepLinkFile();
    }
    // Links that arrive before anyone listens stay queued until the first listener is added.
    if (!pendingLinks_.empty() && !linkListeners_.empty()) {
        // Listeners may queue links or add and remove listeners while they run, so the loop walks
        // separate copies. A link queued during the loop goes out in the next frame.
        auto links = std::move(pendingLinks_);
        pendingLinks_.clear();
        auto listeners = linkListeners_;
        for (const auto& l : links)
            for (auto& [id, f] : listeners) f(l);
    }
    analytics_->tick(now);
}

}  // namespace bw
