/*
 * Keeps remote settings in two maps: what was last fetched, and what readers see. The constructor
 * fills the fetched map from the cache file, and a successful Fetch updates it and rewrites that
 * file. GetValue and HasValue read only the active map, so nothing fetched or cached is visible
 * until Activate copies it over and calls the listeners. configure must come before Fetch, which
 * builds its request from the stored settings.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "services.h"

namespace bw {

namespace {

double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RemoteConfig::RemoteConfig(HttpClient& http, Log& log, std::string cacheFile)
    : http_(http), log_(log), cacheFile_(std::move(cacheFile)) {
    // The values of the last successful fetch, from an earlier run.
    std::ifstream in(cacheFile_);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, text that does not parse, an empty file included, gives a discarded
    // value, which fails the object test below.
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!j.is_object()) {
        log_.warning("remote config: " + cacheFile_ + " is damaged; the values last fetched are lost");
        return;
    }
    for (auto& [k, v] : j.items())
        if (v.is_string()) fetched_[k] = v.get<std::string>();
}

void RemoteConfig::configure(const ServicesConfig::RemoteConfig& config, std::string appInstanceId) {
    config_ = config;
    appInstanceId_ = std::move(appInstanceId);
}

void RemoteConfig::Fetch(double cacheExpirySeconds, std::function<void(bool)> done) {
    // lastFetch_ starts at -1 and the cache file does not set it, so the first call in a run goes
    // to the network. With an expiry of 3600, a call 100 s after a success reports true at once,
    // before Fetch returns.
    if (lastFetch_ >= 0 && cacheExpirySeconds > 0 && steadyNow() - lastFetch_ < cacheExpirySeconds) {
        if (done) done(true);
        return;
    }
    std::string url =
        config_.base + "/v1/projects/" + percentEncode(config_.project) + "/namespaces/firebase:fetch";
    if (!config_.apiKey.empty()) url += "?key=" + percentEncode(config_.apiKey);
    nlohmann::json body = {{"appInstanceId", appInstanceId_},
                           {"appInstanceIdToken", ""},
                           {"appId", config_.appId},
                           {"countryCode", "US"},
                           {"languageCode", "en-US"},
                           {"platformVersion", "30"},
                           {"timeZone", "UTC"},
                           {"appVersion", "1.0"},
                           {"packageName", "com.brindlewick.bus"},
                           {"sdkVersion", "21.0.0"}};
    auto req = HttpRequest::withJson("POST", url, body);
    req.expectJson = true;
    fetching_ = true;
    http_.send(std::move(req)).then([this, done = std::move(done)](const HttpResponse& r) {
        fetching_ = false;
        bool ok = r.ok();
        if (ok) {
            const auto& state = r.json.is_object() ? r.json.value("state", std::string()) : std::string();
            if (state == "NO_CHANGE") {
                // nothing new: the values fetched before stay
            } else if (state == "UPDATE" && r.json.contains("entries") && r.json["entries"].is_object()) {
                fetched_.clear();
                // Values that are not strings are kept as their JSON text: 5 becomes "5", true
                // becomes "true".
                for (auto& [k, v] : r.json["entries"].items())
                    fetched_[k] = v.is_string() ? v.get<std::string>() : v.dump();
            } else if (state == "EMPTY_CONFIG" || state == "NO_TEMPLATE") {
                fetched_.clear();
            } else {
                log_.warning("remote config: the fetch answered an unknown state \"" + state + "\"");
                ok = false;
            }
        }
        if (ok) {
            // NO_CHANGE gets here too and restarts the expiry time; a failed fetch leaves it and
            // the fetched values as they were.
            lastFetch_ = steadyNow();
            nlohmann::json cache = nlohmann::json::object();
            for (auto& [k, v] : fetched_) cache[k] = v;
            // Written beside the cache and then renamed over it, so a write that fails or is cut
            // short leaves the previous cache in place.
            std::string tmp = cacheFile_ + ".tmp";
            std::ofstream out(tmp, std::ios::trunc);
            out << cache.dump();
            out.close();
            std::error_code ec;
            if (out) std::filesystem::rename(tmp, cacheFile_, ec);
            if (!out || ec) log_.warning("remote config: cannot keep the fetched values in " + cacheFile_);
        }
        if (done) done(ok);
    });
}

bool RemoteConfig::Activate() {
    bool changed = active_ != fetched_;
    active_ = fetched_;
    // Because of the copy, a listener removed during this round may still be called in it, and one
    // added waits for the next Activate. They run even when nothing changed.
    auto listeners = listeners_;  // a listener may add or remove listeners
    for (auto& [id, f] : listeners) f(*this);
    return changed;
}

std::string RemoteConfig::GetValue(std::string_view key) const {
    auto it = active_.find(key);
    return it == active_.end() ? std::string() : it->second;
}

bool RemoteConfig::HasValue(std::string_view key) const { return active_.find(key) != active_.end(); }

int RemoteConfig::addActivatedListener(std::function<void(const RemoteConfig&)> f) {
    listeners_.emplace_back(nextListener_, std::move(f));
    return nextListener_++;
}

void RemoteConfig::removeActivatedListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace bw
