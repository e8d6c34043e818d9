// HTTP for the game: requests run on one worker thread (libcurl), their answers come back on the main
// thread at the start of a later frame, as continuations attached with then(). Also the percent-encoding
// of address parts and the mapping of plain records to and from JSON.
//
//     auto& http = bw::HttpSystem::of(engine).client();
//     http.send(bw::HttpRequest::get(url)).ownedBy(*this).then([this](const bw::HttpResponse& r) {
//         if (r.ok()) use(r.json);
//     });
//
// Every failure (refused, name lookup, timeout, a 4xx/5xx status, a truncated body, a body over the cap,
// JSON that does not parse when JSON was asked for) is logged as one line and delivered as an answer
// whose ok() is false; nothing is thrown.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"

namespace bw {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t maxBodyBytes = 8u * 1024u * 1024u;  // a larger answer is a failure
    bool expectJson = false;                   // parse the body on the worker into HttpResponse::json

    static HttpRequest get(std::string url);
    // A request whose body is the given JSON, with "Content-Type: application/json".
    static HttpRequest withJson(std::string method, std::string url, const nlohmann::json& body);
};

struct HttpResponse {
    long status = 0;      // 0 when no answer came (refused, timeout, ...)
    HttpHeaders headers;  // names in lower case
    std::string body;
    nlohmann::json json;  // the parsed body, when the request expected JSON
    std::string error;    // empty on success
    double seconds = 0;   // from sending to the end of the answer

    bool ok() const { return error.empty(); }
    std::string header(std::string_view name) const;  // "" when absent; name in any case
};

class HttpClient;

// What send() gives back: attach the continuation and, optionally, its owner. The continuation runs
// on the main thread once, in the first frame after the answer arrived; if the owner was destroyed
// by then, it is dropped.
class HttpCall {
public:
    HttpCall() = default;
    HttpCall& then(std::function<void(const HttpResponse&)> f);
    HttpCall& ownedBy(const Object& owner);
    // Drops the continuation (the request itself finishes on the worker).
    void cancel();
    uint64_t id() const { return id_; }

private:
    friend class HttpClient;
    HttpCall(HttpClient* c, uint64_t id) : client_(c), id_(id) {}
    HttpClient* client_ = nullptr;
    uint64_t id_ = 0;
};

class HttpClient {
public:
    explicit HttpClient(Log& log);
    // Stops the worker; requests still running are abandoned and their continuations dropped.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpCall send(HttpRequest request);
    // Runs the continuations of every answer that has arrived (frame step 1). Main thread only.
    void deliver();
    // Requests sent whose continuation has not run yet.
    size_t inFlight() const { return pending_.size(); }
    // Delivers until nothing is in flight or the real time is up; true when idle. For tools, tests
    // and shutdown: the game's frame never waits on the network.
    bool waitIdle(double seconds);
    // Writes nothing to the log for failures (a bench that drives failures on purpose).
    void setQuiet(bool quiet) { quiet_ = quiet; }

    struct Worker;

private:
    friend class HttpCall;
    struct Pending {
        std::function<void(const HttpResponse&)> then;
        std::shared_ptr<Life> owner;
        bool owned = false;
        std::string what;  // "GET address" for the failure line
    };
    Log& log_;
    bool quiet_ = false;
    uint64_t nextId_ = 1;
    std::vector<std::pair<uint64_t, Pending>> pending_;  // sorted by id
    std::vector<std::pair<uint64_t, HttpResponse>> arrived_;
    std::unique_ptr<Worker> worker_;
    Pending* find(uint64_t id);
};

// Owns the game's HTTP client and delivers its answers at the start of every frame.
class HttpSystem : public System {
public:
    explicit HttpSystem(Log& log) : client_(log) {}
    static HttpSystem& install(Engine& engine);
    // The installed system; installs one on first use.
    static HttpSystem& of(Engine& engine);
    HttpClient& client() { return client_; }
    void frameStart(Engine&) override { client_.deliver(); }

private:
    HttpClient client_;
};

// Loads libcurl on a thread of its own now, for a program that knows it will send requests soon:
// the library and its dependencies take milliseconds to load, and while they load no other thread
// of the process can start. The first request then finds curl open. The caller joins the thread
// before the program ends.
std::thread openHttpAhead();

// Percent-encoding: everything but the unreserved characters (letters, digits, - . _ ~) becomes %XX,
// so the result is exactly one path segment or one query value.
std::string percentEncode(std::string_view text);
// The reverse; nullopt for a malformed escape.
std::optional<std::string> percentDecode(std::string_view text);

// ---------------------------------------------------------------------------------------------
// Records as JSON. A record declares its members once:
//
//     struct User {
//         std::string userName;
//         int userScore = 0;
//         static void members(bw::JsonMembers<User>& m) {
//             m("userName", &User::userName);
//             m("userScore", &User::userScore);
//         }
//     };
//
// toJson(user) writes every member; fromJson(json, user, &error) reads them: a missing member keeps
// its value, a member of the wrong type (or JSON that is not an object) is an error naming it.

template <class T>
class JsonMembers {
public:
    JsonMembers(T* target, const nlohmann::json* in, nlohmann::json* out) : t_(target), in_(in), out_(out) {}

    template <class M>
    void operator()(const char* name, M T::*member) {
        if (out_) {
            (*out_)[name] = t_->*member;
            return;
        }
        if (!error_.empty() || !in_) return;
        auto it = in_->find(name);
        if (it == in_->end() || it->is_null()) return;
        if (!fits<M>(*it)) {
            error_ = std::string("member \"") + name + "\" has the wrong type";
            return;
        }
        t_->*member = it->template get<M>();
    }
    const std::string& error() const { return error_; }

private:
    template <class M>
    static bool fits(const nlohmann::json& j) {
        if constexpr (std::is_same_v<M, bool>)
            return j.is_boolean();
        else if constexpr (std::is_integral_v<M>)
            return j.is_number_integer() ||
                   (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>());
        else if constexpr (std::is_floating_point_v<M>)
            return j.is_number();
        else if constexpr (std::is_same_v<M, std::string>)
            return j.is_string();
        else
            return true;
    }
    T* t_;
    const nlohmann::json* in_;
    nlohmann::json* out_;
    std::string error_;
};

template <class T>
nlohmann::json toJson(const T& record) {
    nlohmann::json out = nlohmann::json::object();
    JsonMembers<T> m(const_cast<T*>(&record), nullptr, &out);
    T::members(m);
    return out;
}

template <class T>
bool fromJson(const nlohmann::json& in, T& record, std::string* error = nullptr) {
    if (!in.is_object()) {
        if (error) *error = "expected a JSON object";
        return false;
    }
    T copy = record;  // a record is changed only when every member reads
    JsonMembers<T> m(&copy, &in, nullptr);
    T::members(m);
    if (!m.error().empty()) {
        if (error) *error = m.error();
        return false;
    }
    record = std::move(copy);
    return true;
}

}  // namespace bw
