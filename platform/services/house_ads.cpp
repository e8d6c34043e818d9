// The house-ad network: the ad SDK's notification interface over our own full-screen ads. Placements
// fill after a delay (by the configured fill rate), a show takes the game's focus until the ad ends,
// and every notification waits for the start of the next frame.
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "services.h"

namespace bw {

namespace {

// Accepts a number only when it fills the whole text: strtof needs a terminated string, hence the
// copy, and the end pointer must reach its last character, so "1.5s" is refused. Infinity, NaN and
// negative values are refused too, and out keeps its old value on failure.
bool parseFloat(std::string_view s, float& out) {
    std::string copy(s);
    char* end = nullptr;
    float v = std::strtof(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

// A faulty item adds its message to error and is skipped, so that setting keeps its default and
// the remaining items still count. For example "fill=2, ready=3" reports fill but still sets
// readyDelay to 3.
AdNetworkConfig AdNetworkConfig::parse(std::string_view text, std::string& error) {
    AdNetworkConfig c;
    while (!text.empty()) {
        size_t cut = text.find_first_of(",\n");
        std::string_view item = trim(text.substr(0, cut));
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        if (item.empty() || item.front() == '#') continue;
        size_t eq = item.find('=');
        std::string_view key = trim(item.substr(0, eq));
        std::string_view value =
            eq == std::string_view::npos ? std::string_view() : trim(item.substr(eq + 1));
        float v = 0;
        // The number is checked before the key, so an item without "=" has an empty value and is
        // reported here even if its key is unknown.
        if (!parseFloat(value, v)) {
            error += "ads: '" + std::string(item) + "' needs a number that is not negative; ";
            continue;
        }
        if (key == "fill" || key == "fail") {
            if (v > 1) {
                error += "ads: " + std::string(key) + " is a chance from 0 to 1; ";
                continue;
            }
            (key == "fill" ? c.fill : c.fail) = v;
        } else if (key == "ready") {
            c.readyDelay = v;
        } else if (key == "interstitial") {
            c.interstitialSeconds = v;
        } else if (key == "close") {
            c.interstitialCloseAfter = v;
        } else if (key == "rewarded") {
            c.rewardedSeconds = v;
        } else {
            error += "ads: unknown setting '" + std::string(key) + "'; ";
        }
    }
    return c;
}

// A file that cannot be opened gives the default settings and leaves error untouched.
AdNetworkConfig AdNetworkConfig::fromFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), error);
}

// Rounds up, so 2.3 seconds left shows as 3. The small slack keeps float drift from adding a
// second: 3.00005 left gives 3, not 4.
int HouseAdNetwork::Showing::secondsLeft() const {
    float left = length - elapsed;
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-4f));
}

HouseAdNetwork::HouseAdNetwork(Engine& engine, AdNetworkConfig config) : engine_(engine), config_(config) {
    placements_.push_back({kInterstitial});
    placements_.push_back({kRewarded});
    notes_.reserve(16);
    draining_.reserve(16);
    current_.placementId.reserve(32);
}

HouseAdNetwork& HouseAdNetwork::install(Engine& engine, AdNetworkConfig config) {
    // A second install only swaps the settings. An ad already running keeps the length that show()
    // copied, and a fill time already set stays as it was.
    if (auto* n = of(engine)) {
        n->config_ = config;
        return *n;
    }
    return *engine.addSystem(std::make_unique<HouseAdNetwork>(engine, config));
}

HouseAdNetwork::Placement* HouseAdNetwork::find(std::string_view id) {
    for (auto& p : placements_)
        if (p.id == id) return &p;
    return nullptr;
}
const HouseAdNetwork::Placement* HouseAdNetwork::find(std::string_view id) const {
    for (auto& p : placements_)
        if (p.id == id) return &p;
    return nullptr;
}

// The certain cases return without drawing a number, so a chance of 0 or 1 leaves the engine's
// random sequence as it was.
bool HouseAdNetwork::roll(float chance) {
    if (chance >= 1) return true;
    if (chance <= 0) return false;
    return engine_.random().value() < chance;
}

void HouseAdNetwork::initialize(std::string_view gameId, bool testMode) {
    if (initialized_) return;
    initialized_ = true;
    engine_.log().info("House ads: initialised for game " + std::string(gameId) +
                       (testMode ? " (test)" : ""));
    double now = engine_.time().unscaledTime;
    // Unscaled time keeps placements filling while the game's time scale is zero.
    for (auto& p : placements_) p.nextTry = now + config_.readyDelay;
}

bool HouseAdNetwork::isReady(std::string_view placementId) const {
    const Placement* p = find(placementId);
    return p && p->ready;
}

void HouseAdNetwork::show(std::string_view placementId) {
    Placement* p = find(placementId);
    // This comes before the ready check, so a refused call does not use up a loaded placement.
    // Both refusals post an Error and then a failed Finish, so a caller waiting for the end still
    // gets one.
    if (showing_) {
        notes_.push_back({Note::Error, "an ad is already showing"});
        notes_.push_back({Note::Finish, std::string(placementId), ShowResult::Failed});
        return;
    }
    if (!p || !p->ready) {
        notes_.push_back({Note::Error, "placement " + std::string(placementId) + " is not ready"});
        notes_.push_back({Note::Finish, std::string(placementId), ShowResult::Failed});
        return;
    }
    // A shown placement loads its next ad after the delay.
    p->ready = false;
    p->nextTry = engine_.time().unscaledTime + config_.readyDelay;
    // The placement is already spent at this point, so a failed show costs its ad as well. It
    // posts Finish without a Start and leaves the focus alone.
    if (roll(config_.fail)) {
        notes_.push_back({Note::Finish, p->id, ShowResult::Failed});
        return;
    }
    showing_ = true;
    current_.placementId = p->id;
    current_.rewarded = p->id == kRewarded;
    current_.elapsed = 0;
    current_.length = current_.rewarded ? config_.rewardedSeconds : config_.interstitialSeconds;
    // An interstitial of 5 seconds with a close time of 8 becomes closable at 5, never after its
    // own end.
    current_.closeAfter =
        current_.rewarded ? 0.0f : std::min(config_.interstitialCloseAfter, current_.length);
    current_.creative = creativeCount > 0 ? engine_.random().Range(0, creativeCount) : 0;
    notes_.push_back({Note::Start, p->id});
    // Like a real ad, the full-screen page takes the game's focus.
    focusLost_ = true;
    // All state is set before this call, so a focus handler that calls close() finds a complete
    // showing.
    engine_.sendFocus(false);
}

bool HouseAdNetwork::close() {
    if (!showing_ || !current_.closable()) return false;
    // Closing a 10-second rewarded ad at 6 seconds gives Skipped, while an interstitial closed
    // early still counts as Finished.
    end(current_.elapsed + 1e-4f >= current_.length ? ShowResult::Finished
        : current_.rewarded                         ? ShowResult::Skipped
                                                    : ShowResult::Finished);
    return true;
}

void HouseAdNetwork::end(ShowResult result) {
    showing_ = false;
    notes_.push_back({Note::Finish, current_.placementId, result});
    if (focusLost_) {
        // Cleared before the call, so the focus is handed back once per showing.
        focusLost_ = false;
        engine_.sendFocus(true);
    }
}

// The running ad and the fills advance before delivery, so what they post goes out in this same
// frame.
void HouseAdNetwork::frameStart(Engine& engine) {
    if (showing_) {
        current_.elapsed += engine.time().unscaledDeltaTime;
        if (current_.elapsed + 1e-4f >= current_.length) end(ShowResult::Finished);
    }
    if (initialized_) {
        double now = engine.time().unscaledTime;
        for (auto& p : placements_) {
            if (p.ready || now + 1e-6 < p.nextTry) continue;
            if (roll(config_.fill)) {
                p.ready = true;
                notes_.push_back({Note::Ready, p.id});
            } else {
                // The half-second floor matters when the ready delay is 0: without it an unfilled
                // placement would roll and post an error every frame.
                p.nextTry = now + std::max(config_.readyDelay, 0.5f);
                notes_.push_back({Note::Error, "no fill for " + p.id});
            }
        }
    }
    if (notes_.empty()) return;
    // Listeners may call show() or close() from a callback. Those notes land in notes_, not in the
    // list being walked, and go out next frame.
    draining_.swap(notes_);
    for (auto& n : draining_) {
        // Checked for each note, as a callback may change the listener; without one the notes are
        // dropped.
        if (!listener_) continue;
        switch (n.kind) {
            case Note::Ready:
                listener_->onAdReady(n.text);
                break;
            case Note::Error:
                listener_->onAdError(n.text);
                break;
            case Note::Start:
                listener_->onAdStart(n.text);
                break;
            case Note::Finish:
                listener_->onAdFinish(n.text, n.result);
                break;
        }
    }
    draining_.clear();
}

}  // namespace bw
