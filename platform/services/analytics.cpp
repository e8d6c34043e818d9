/*
 * Queues analytics events and user properties as one JSON text per line, in memory and in an
 * append-only file, and uploads them in batches. LogEvent and SetUserProperty check their input
 * and append a line; tick sends the oldest lines when no upload is running and the retry time has
 * come. Lines leave the queue after a successful answer, so events that were not acknowledged are
 * read back by the constructor on the next run. Properties share the queue with events, which
 * keeps their order relative to each other.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "services.h"

namespace bw {

namespace {

constexpr size_t kMaxEventsPerUpload = 25;

bool validName(std::string_view name, size_t max) {
    if (name.empty() || name.size() > max) return false;
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Cuts to at most max characters (code points), never inside a UTF-8 sequence.
bool trimUtf8(std::string& s, size_t max) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. With max 2, "aéb"
        // (four bytes) reaches count 2 at "b", index 3, and is cut to the three bytes of "aé".
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (count == max) {
            s.resize(i);
            return true;
        }
        ++count;
    }
    return false;
}

}  // namespace

Analytics::Analytics(HttpClient& http, Log& log, std::string queueFile)
    : http_(http), log_(log), queueFile_(std::move(queueFile)) {
    // Events of an earlier run that were never acknowledged go first.
    std::ifstream in(queueFile_);
    std::string line;
    size_t damaged = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (nlohmann::json::parse(line, nullptr, false).is_discarded()) {
            ++damaged;  // a line cut by a kill in the middle of a write
            continue;
        }
        queue_.push_back(std::move(line));
    }
    in.close();
    if (damaged) {
        log_.warning("analytics: " + std::to_string(damaged) + " damaged line(s) of " + queueFile_ +
                     " dropped");
        rewriteQueue();
    }
    // rewriteQueue has already reopened the file if damaged lines were dropped.
    if (!file_) file_ = std::fopen(queueFile_.c_str(), "ab");
    if (!file_)
        log_.error("analytics: cannot write the event queue " + queueFile_ + "; events stay in memory");
}

Analytics::~Analytics() {
    if (file_) std::fclose(file_);
}

void Analytics::configure(const ServicesConfig::Analytics& config, std::string clientId) {
    config_ = config;
    clientId_ = std::move(clientId);
}

// The newline goes into the same write as the event and is taken off again, since queued lines are
// kept without it. A failed write is logged, but the event still joins the memory queue.
void Analytics::append(std::string line) {
    if (file_) {
        line += '\n';
        // One write per event: what reached the system survives a kill of the game.
        if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0)
            log_.error("analytics: cannot append to " + queueFile_);
        line.pop_back();
    }
    queue_.push_back(std::move(line));
}

// Replaces the file with the lines now in memory. The new text goes to a temporary file that is
// then renamed over the old one, so an interrupted write leaves the old queue in place. The append
// handle is closed first because it would otherwise go on writing to the replaced file.
void Analytics::rewriteQueue() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    std::string tmp = queueFile_ + ".tmp";
    if (std::FILE* f = std::fopen(tmp.c_str(), "wb")) {
        bool ok = true;
        for (const auto& l : queue_) {
            ok = ok && std::fwrite(l.data(), 1, l.size(), f) == l.size();
            ok = ok && std::fputc('\n', f) != EOF;
        }
        // fclose is called before ok is tested, so the file is closed even after a failed write,
        // and an error in its final flush counts too.
        ok = std::fclose(f) == 0 && ok;
        std::error_code ec;
        if (ok) std::filesystem::rename(tmp, queueFile_, ec);
        if (!ok || ec) log_.error("analytics: cannot rewrite the event queue " + queueFile_);
    }
    file_ = std::fopen(queueFile_.c_str(), "ab");
}

// Only a bad event name refuses the event. Bad or surplus parameters are dropped and long texts
// cut, with one warning that lists them all.
bool Analytics::LogEvent(std::string_view name, const AnalyticsParams& params) {
    if (!validName(name, 40)) {
        log_.warning("analytics: event \"" + std::string(name.substr(0, 64)) +
                     "\" refused: names are 1-40 letters, digits or underscores starting with a letter");
        return false;
    }
    nlohmann::json p = nlohmann::json::object();
    std::string trimmed;
    size_t kept = 0;
    for (const auto& [key, value] : params) {
        if (!validName(key, 40)) {
            trimmed += " parameter \"" + key.substr(0, 64) + "\" dropped (bad name);";
            continue;
        }
        // Only accepted parameters count towards the 25; one with a bad name takes no place.
        if (kept == 25) {
            trimmed += " parameter \"" + key + "\" dropped (more than 25);";
            continue;
        }
        ++kept;
        if (auto* s = std::get_if<std::string>(&value)) {
            std::string text = *s;
            if (trimUtf8(text, 100)) trimmed += " \"" + key + "\" cut to 100 characters;";
            p[key] = std::move(text);
        } else if (auto* i = std::get_if<int64_t>(&value)) {
            p[key] = *i;
        } else {
            p[key] = std::get<double>(value);
        }
    }
    if (!trimmed.empty()) {
        trimmed.pop_back();
        log_.warning("analytics: event \"" + std::string(name) + "\":" + trimmed);
    }
    append(nlohmann::json({{"name", name}, {"params", std::move(p)}}).dump());
    return true;
}

bool Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (!validName(name, 24)) {
        log_.warning("analytics: user property \"" + std::string(name.substr(0, 64)) +
                     "\" refused: names are 1-24 letters, digits or underscores starting with a letter");
        return false;
    }
    std::string v(value);
    if (trimUtf8(v, 36))
        log_.warning("analytics: user property \"" + std::string(name) + "\" cut to 36 characters");
    append(nlohmann::json({{"user_property", name}, {"value", std::move(v)}}).dump());
    return true;
}

void Analytics::SetCurrentScreen(std::string_view screenName, std::string_view screenClass) {
    LogEvent("screen_view", {{"firebase_screen", std::string(screenName)},
                             {"firebase_screen_class", std::string(screenClass)}});
}

// Sends at most one batch at a time. Without an endpoint nothing is sent and the queue keeps
// growing.
void Analytics::tick(double now) {
    if (uploading_ || queue_.empty() || now < nextTry_ || config_.endpoint.empty()) return;
    // A batch: events up to the limit, with the user properties set before each of them.
    nlohmann::json events = nlohmann::json::array();
    size_t lines = 0;
    // Works on a copy, so a failed upload leaves the acknowledged properties as they were and the
    // same lines can be read again.
    auto props = userProperties_;
    for (const auto& l : queue_) {
        auto j = nlohmann::json::parse(l, nullptr, false);
        if (j.contains("user_property")) {
            // For the queue A=1, e1, e2, A=2, e3 the first batch takes three lines and sends e1
            // and e2 with A=1; the next sends e3 with A=2.
            if (!events.empty()) break;  // a property changes after these events: send them first
            props[j["user_property"].get<std::string>()] = j.value("value", std::string());
        } else {
            if (events.size() == kMaxEventsPerUpload) break;
            events.push_back(std::move(j));
        }
        ++lines;
    }
    nlohmann::json up = nlohmann::json::object();
    for (const auto& [k, v] : props) up[k] = {{"value", v}};
    if (events.empty()) {  // only properties so far: they go with the next events
        userProperties_ = std::move(props);
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(lines));
        if (queue_.empty()) rewriteQueue();
        return;
    }
    std::string url = config_.endpoint + "?measurement_id=" + percentEncode(config_.measurementId);
    if (!config_.apiSecret.empty()) url += "&api_secret=" + percentEncode(config_.apiSecret);
    auto req = HttpRequest::withJson(
        "POST", url, {{"client_id", clientId_}, {"user_properties", up}, {"events", std::move(events)}});
    req.totalTimeoutMs = 10000;
    uploading_ = true;
    http_.send(std::move(req))
        .then([this, lines, props = std::move(props), now](const HttpResponse& r) mutable {
            uploading_ = false;
            if (!r.ok()) {
                // Offline or refused: keep everything and try again later, less and less often.
                backoff_ = backoff_ == 0 ? 2 : std::min(backoff_ * 2, 60.0);
                // Counted from the time the request was sent, not from its answer. The waits run
                // 2, 4, 8, 16, 32, then 60.
                nextTry_ = now + backoff_;
                return;
            }
            backoff_ = 0;
            userProperties_ = std::move(props);
            // Lines appended during the upload went to the back, so the first ones are still those
            // that were sent.
            queue_.erase(queue_.begin(),
                         queue_.begin() + static_cast<std::ptrdiff_t>(std::min(lines, queue_.size())));
            rewriteQueue();
        });
}

}  // namespace bw
