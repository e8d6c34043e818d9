/*
 * Keeps the list of awake video players and drives them once a frame, after the late updates, with
 * real rather than game time. It also turns addresses into files: localPath resolves clips and
 * local addresses, and cachePath names the place for a download. Players find the system through
 * of, which creates it with default options when there is none, so install must run before the
 * first player wakes for its options to count.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/hash.h"
#include "platform/video/video.h"

namespace bw {

namespace {

std::string defaultContentDir() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("BW_CONTENT_DIR"); env && *env) return env;
    return "content";
}

std::string defaultCacheDir() {
    std::error_code ec;
    auto tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return (tmp / "brindlewick-video-cache").string();
}

// A stable file name for an address.
uint64_t hashOf(std::string_view s) { return hashBytes(s.data(), s.size()); }

}  // namespace

VideoSystem& VideoSystem::of(Engine& engine) {
    if (auto* s = engine.system<VideoSystem>()) return *s;
    return *engine.addSystem(std::make_unique<VideoSystem>(engine, VideoOptions{}));
}

VideoSystem& VideoSystem::install(Engine& engine, VideoOptions options) {
    if (auto* s = engine.system<VideoSystem>()) {
        engine.log().warning("video: the video system is running already; its options stay as they are");
        return *s;
    }
    return *engine.addSystem(std::make_unique<VideoSystem>(engine, std::move(options)));
}

VideoSystem::VideoSystem(Engine& engine, VideoOptions options)
    : engine_(engine), options_(std::move(options)) {
    if (options_.contentDir.empty()) options_.contentDir = defaultContentDir();
    if (options_.cacheDir.empty()) options_.cacheDir = defaultCacheDir();
    players_.reserve(16);
}

VideoSystem::~VideoSystem() {
    // Players may outlive the system. With the pointer cleared, their OnDestroy skips the removal
    // and Play only logs a warning.
    for (VideoPlayer* p : players_) p->system_ = nullptr;
}

bool VideoSystem::waits() const {
    switch (options_.wait) {
        case VideoWait::Always:
            return true;
        case VideoWait::Never:
            return false;
        case VideoWait::Auto:
            break;
    }
    // Auto waits for the decoder only when the engine runs headless.
    return engine_.headless();
}

std::string VideoSystem::localPath(std::string_view address, std::string& why) const {
    std::string a(address);
    if (a.rfind("file://", 0) == 0) a = a.substr(7);
    if (a.empty()) {
        why = "no video address";
        return {};
    }
    if (a.find("://") != std::string::npos) {
        why = "cannot play addresses of this kind: " + std::string(address);
        return {};
    }
    std::filesystem::path p(a);
    if (p.is_relative()) {
        // A path in content stays inside it.
        for (const auto& part : p)
            if (part == "..") {
                why = "a content path may not leave the content folder: " + a;
                return {};
            }
        p = std::filesystem::path(options_.contentDir) / p;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) {
        why = "no video file at " + p.string();
        return {};
    }
    return p.string();
}

std::string VideoSystem::cachePath(std::string_view url) const {
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    std::string ext = ".mp4";
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // The dot must come after the last slash, or a dot in the host name would pass for an
    // extension. At most six characters count, dot included: v.webm?x=1 gives .webm.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash) &&
        path.size() - dot <= 6) {
        ext = std::string(path.substr(dot));
        for (char c : ext)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.')) ext = ".mp4";
    }
    char name[32];
    // The hash covers the whole address with its query, so addresses that differ only after the
    // question mark get different names.
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hashOf(url)));
    return (std::filesystem::path(options_.cacheDir) / (std::string(name) + ext)).string();
}

size_t VideoSystem::playingCount() const {
    return static_cast<size_t>(
        std::count_if(players_.begin(), players_.end(), [](const VideoPlayer* p) { return p->isPlaying(); }));
}

void VideoSystem::add(VideoPlayer* p) {
    // A player added twice would be serviced twice a frame and its clock would run at double
    // speed.
    if (std::find(players_.begin(), players_.end(), p) == players_.end()) players_.push_back(p);
}

void VideoSystem::remove(VideoPlayer* p) {
    players_.erase(std::remove(players_.begin(), players_.end(), p), players_.end());
}

void VideoSystem::afterLate(Engine& engine) {
    const bool wait = waits();
    // Unscaled time keeps videos running while the game's time scale is 0.
    const float delta = engine.time().unscaledDeltaTime;
    // By index to the count at the start: an error handler may make or destroy players.
    const size_t n = players_.size();
    for (size_t i = 0; i < n && i < players_.size(); ++i)
        players_[i]->service(wait, options_.waitTimeout, delta);
}

void registerVideoTypes(ComponentRegistry& registry) { registry.add<VideoPlayer>(); }

}  // namespace bw
