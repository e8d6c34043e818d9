// The worker thread owns one curl multi handle (so connections are kept alive and reused); the main
// thread hands it requests through a locked queue and wakes it, and takes finished answers from
// another locked queue at the start of each frame. The worker opens libcurl when the first request
// arrives (detail/curl_api.h), so neither the program's start nor its first frame waits for it.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "detail/curl_api.h"
#include "detail/loopback.h"
#include "net.h"

namespace bw {

namespace {

using net::detail::Curl;

// One request through its whole stay on the worker. Curl holds raw pointers to the job, its
// `errbuf` and its body, so a job must keep its address until its easy handle is cleaned up; the
// unique_ptr around it sees to that when lists grow.
struct Job {
    uint64_t id = 0;
    HttpRequest req;
    HttpResponse resp;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool overCap = false;
    char errbuf[CURL_ERROR_SIZE] = {};
    std::chrono::steady_clock::time_point start;
};

// Counts bytes after unpacking, so a small gzip answer that swells past the cap is stopped too.
// With a cap of 10 and 8 bytes held, a chunk of 2 is kept and one of 3 refused. `overCap` tells
// finish() the reason, since curl itself reports a write error.
size_t onBody(char* data, size_t size, size_t n, void* user) {
    auto* job = static_cast<Job*>(user);
    size_t bytes = size * n;
    if (job->resp.body.size() + bytes > job->req.maxBodyBytes) {
        job->overCap = true;
        return 0;  // aborts the transfer
    }
    job->resp.body.append(data, bytes);
    return bytes;
}

// Gets one header line per call, line ending included: "Content-Type: text/html\r\n" is stored as
// "content-type" and "text/html". The full byte count is returned even for lines without a colon,
// such as the blank last one, because curl takes any other count as a failure.
size_t onHeader(char* data, size_t size, size_t n, void* user) {
    auto* job = static_cast<Job*>(user);
    size_t bytes = size * n;
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        job->resp.headers.clear();  // a new answer (after a redirect or a 100)
        return bytes;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return bytes;
    std::string name(line.substr(0, colon));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
        value.remove_suffix(1);
    job->resp.headers.emplace_back(std::move(name), std::string(value));
    return bytes;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Must run before the job joins the multi handle. Curl copies the URL but neither the body nor the
// header list, so both stay with the job until the transfer is over.
void setUp(const Curl& c, Job& job) {
    CURL* e = c.curl_easy_init();
    job.easy = e;
    const HttpRequest& r = job.req;
    c.curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    c.curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
    c.curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    c.curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errbuf);
    c.curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    c.curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    c.curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    c.curl_easy_setopt(e, CURLOPT_HEADERDATA, &job);
    c.curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
    c.curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, r.totalTimeoutMs);
    c.curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
    c.curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    c.curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    c.curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    c.curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c.curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    c.curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    c.curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    // gzip, not brotli: a server compressing with brotli at its default level (cpp-httplib, the
    // embedded backend) spends seconds of processor time on a few hundred kilobytes of recordings.
    // Nothing at all from this machine (the embedded backend): over loopback, packing the recordings
    // only costs both threads time. An answer compressed all the same is still unpacked.
    c.curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING,
                       net::detail::isLoopbackUrl(r.url) ? "identity" : "gzip, deflate");

    std::string method = upper(r.method);
    if (method == "HEAD") {
        c.curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method != "GET") {
        if (method == "POST")
            c.curl_easy_setopt(e, CURLOPT_POST, 1L);
        else
            c.curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());  // copied by curl
        // A POST or PUT sends even an empty body, with length 0; a DELETE sends one only if it was
        // given. POSTFIELDS by itself would turn the request into a POST, so CUSTOMREQUEST above
        // keeps the other method names.
        if (!r.body.empty() || method != "DELETE") {
            c.curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            c.curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        }
    }
    // Servers that never answer "Expect: 100-continue" would stall every body by a second.
    job.headers = c.curl_slist_append(job.headers, "Expect:");
    for (const auto& [name, value] : r.headers)
        job.headers = c.curl_slist_append(job.headers, (name + ": " + value).c_str());
    c.curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headers);
    // Taken here, so `seconds` leaves out the time spent queued or opening curl.
    job.start = std::chrono::steady_clock::now();
}

// Needs the easy handle alive, for the status. The cap is checked first because a stop by onBody()
// arrives as a plain write error. The status is stored before any check, so an answer cut short
// can have status 200 and still an error.
void finish(const Curl& c, Job& job, CURLcode result) {
    HttpResponse& resp = job.resp;
    long status = 0;
    c.curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    resp.status = status;
    resp.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - job.start).count();
    if (job.overCap || result == CURLE_FILESIZE_EXCEEDED) {
        resp.error = "the answer is larger than " + std::to_string(job.req.maxBodyBytes) + " bytes";
        std::string().swap(resp.body);
        return;
    }
    if (result == CURLE_OPERATION_TIMEDOUT) {
        resp.error =
            "timed out (" + std::string(job.errbuf[0] ? job.errbuf : c.curl_easy_strerror(result)) + ")";
        return;
    }
    if (result == CURLE_PARTIAL_FILE) {
        resp.error = "the answer was cut short (" + std::to_string(resp.body.size()) + " bytes arrived)";
        return;
    }
    if (result != CURLE_OK) {
        resp.error = job.errbuf[0] ? job.errbuf : c.curl_easy_strerror(result);
        return;
    }
    // An error status is parsed too, since its body may hold a message. If that body is not JSON,
    // such as an HTML page with a 502, `json` stays null and the status alone makes the error.
    bool wantJson = job.req.expectJson || status >= 400;
    if (wantJson && !resp.body.empty()) {
        resp.json = nlohmann::json::parse(resp.body, nullptr, false);
        if (resp.json.is_discarded()) {
            resp.json = nullptr;
            if (status < 400) {
                resp.error = "the answer is not valid JSON";
                return;
            }
        }
    } else if (wantJson && status < 400) {
        resp.error = "the answer is empty, JSON was expected";
        return;
    }
    if (status >= 400) {
        resp.error = "HTTP " + std::to_string(status);
        if (resp.json.is_object()) {
            auto it = resp.json.find("error");
            if (it != resp.json.end()) {
                // With status 404, {"error":"no user"} and {"error":{"message":"no user"}} both
                // give "HTTP 404: no user".
                if (it->is_string())
                    resp.error += ": " + it->get<std::string>();
                else if (it->is_object() && it->contains("message") && (*it)["message"].is_string())
                    resp.error += ": " + (*it)["message"].get<std::string>();
            }
        }
    }
}

}  // namespace

// `mutex` guards the two queues, `stop` and the setting of `curl` and `multi`. Jobs in transfer
// belong to the worker thread alone and need no lock.
struct HttpClient::Worker {
    std::mutex mutex;
    std::condition_variable arrived;   // waited on until curl's own wait (the multi handle) exists
    std::condition_variable answered;  // an answer joined `done` (waitIdle waits on it)
    std::vector<std::unique_ptr<Job>> incoming;
    std::vector<std::pair<uint64_t, HttpResponse>> done;
    bool stop = false;
    const Curl* curl = nullptr;  // these two are set under the lock once the worker has opened curl
    CURLM* multi = nullptr;
    std::thread thread;

    Worker() {
        thread = std::thread([this] { run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
            wakeLocked();
        }
        thread.join();
    }

    // Called with the lock held, after a request was queued or stop set.
    void wakeLocked() {
        // While the worker is opening curl nobody waits on `arrived` and the notify goes unheard.
        // Nothing is lost: transfer() reads `stop` and `incoming` under the lock before its first
        // poll.
        if (multi)
            curl->curl_multi_wakeup(multi);
        else
            arrived.notify_one();
    }

    // Waits for requests (or stop) without curl; false once stopped.
    bool waitForRequests(std::vector<std::unique_ptr<Job>>& into) {
        std::unique_lock lock(mutex);
        arrived.wait(lock, [this] { return stop || !incoming.empty(); });
        // Stop wins over queued requests, which then get no answer.
        if (stop) return false;
        into.swap(incoming);
        return true;
    }

    void run() {
        std::vector<std::unique_ptr<Job>> active, fresh;
        // Nothing of curl until the first request: a run that sends none never opens it.
        if (!waitForRequests(fresh)) return;
        std::string why;
        const Curl* c = net::detail::loadCurl(&why);
        CURLM* m = c ? c->curl_multi_init() : nullptr;
        if (!m) {
            if (why.empty()) why = "libcurl could not start a transfer";
            failEvery(fresh, why);
            return;
        }
        c->curl_multi_setopt(m, CURLMOPT_MAXCONNECTS, 16L);
        {
            std::lock_guard lock(mutex);
            curl = c;
            multi = m;
        }
        transfer(*c, m, active, fresh);
        // transfer() returns only after `stop` is set, and the destructor sets it and wakes under
        // one lock, so its wakeup cannot reach the handle after this cleanup.
        c->curl_multi_cleanup(m);
    }

    // Without curl every request fails at once with the reason, so callers hear of it.
    void failEvery(std::vector<std::unique_ptr<Job>>& jobs, const std::string& why) {
        do {
            // Released at the end of each pass, before the loop's condition locks the same mutex
            // in waitForRequests().
            std::lock_guard lock(mutex);
            for (auto& job : jobs) {
                job->resp.error = why;
                done.emplace_back(job->id, std::move(job->resp));
            }
            jobs.clear();
            answered.notify_all();
        } while (waitForRequests(jobs));
    }

    void transfer(const Curl& c, CURLM* m, std::vector<std::unique_ptr<Job>>& active,
                  std::vector<std::unique_ptr<Job>>& fresh) {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                // Appended, not swapped: in the first round `fresh` already holds the requests
                // that woke run().
                for (auto& job : incoming) fresh.push_back(std::move(job));
                incoming.clear();
            }
            for (auto& job : fresh) {
                setUp(c, *job);
                c.curl_multi_add_handle(m, job->easy);
                active.push_back(std::move(job));
            }
            fresh.clear();
            int running = 0;
            c.curl_multi_perform(m, &running);
            int left = 0;
            while (CURLMsg* msg = c.curl_multi_info_read(m, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Job* job = nullptr;
                c.curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &job);
                // Comes before the removal and cleanup, as finish() still asks the easy handle for
                // the status and `msg` is invalid once the handle is removed. The header list is
                // freed last because the handle refers to it.
                finish(c, *job, msg->data.result);
                c.curl_multi_remove_handle(m, job->easy);
                c.curl_easy_cleanup(job->easy);
                c.curl_slist_free_all(job->headers);
                {
                    std::lock_guard lock(mutex);
                    done.emplace_back(job->id, std::move(job->resp));
                }
                answered.notify_all();
                auto it =
                    std::find_if(active.begin(), active.end(), [job](auto& j) { return j.get() == job; });
                active.erase(it);
            }
            // Sleeps until a socket is ready, curl has a timeout due, a wakeup comes or a second
            // passes. A wakeup sent before this call makes it return at once.
            c.curl_multi_poll(m, nullptr, 0, 1000, nullptr);
        }
        for (auto& job : active) {
            c.curl_multi_remove_handle(m, job->easy);
            c.curl_easy_cleanup(job->easy);
            c.curl_slist_free_all(job->headers);
        }
    }
};

HttpRequest HttpRequest::get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

HttpRequest HttpRequest::withJson(std::string method, std::string url, const nlohmann::json& body) {
    HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.body = body.dump();
    r.headers.emplace_back("Content-Type", "application/json");
    return r;
}

// Stored names were lowered by onHeader(), so only the asked name is lowered here. Of repeated
// headers the first is returned.
std::string HttpResponse::header(std::string_view name) const {
    for (const auto& [n, v] : headers) {
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size() && same; ++i)
            same = n[i] == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return v;
    }
    return {};
}

std::thread openHttpAhead() {
    // If a request comes meanwhile, the worker's own loadCurl() waits for this one instead of
    // loading again.
    return std::thread([] { net::detail::loadCurl(nullptr); });
}

HttpClient::HttpClient(Log& log) : log_(log) {
    pending_.reserve(64);
    arrived_.reserve(64);
    worker_ = std::make_unique<Worker>();
}

HttpClient::~HttpClient() = default;

// Main thread only, as `pending_` has no lock. Ids only grow, so adding at the end keeps the list
// sorted for the binary searches. `what` has to be built before the request is moved into the job.
HttpCall HttpClient::send(HttpRequest request) {
    uint64_t id = nextId_++;
    Pending p;
    p.what = upper(request.method) + " " + request.url;
    pending_.emplace_back(id, std::move(p));
    auto job = std::make_unique<Job>();
    job->id = id;
    job->req = std::move(request);
    {
        std::lock_guard lock(worker_->mutex);
        worker_->incoming.push_back(std::move(job));
        worker_->wakeLocked();
    }
    return HttpCall(this, id);
}

HttpClient::Pending* HttpClient::find(uint64_t id) {
    auto it = std::lower_bound(pending_.begin(), pending_.end(), id,
                               [](const auto& e, uint64_t v) { return e.first < v; });
    return it != pending_.end() && it->first == id ? &it->second : nullptr;
}

void HttpClient::deliver() {
    {
        std::lock_guard lock(worker_->mutex);
        if (worker_->done.empty()) return;
        // Swapped out so that continuations run without the lock; send() takes it again.
        arrived_.swap(worker_->done);
    }
    for (auto& [id, resp] : arrived_) {
        auto it = std::lower_bound(pending_.begin(), pending_.end(), id,
                                   [](const auto& e, uint64_t v) { return e.first < v; });
        if (it == pending_.end() || it->first != id) continue;
        // Taken out and erased before the call, because a continuation may send() and so move the
        // elements of `pending_`. The request no longer counts as in flight by then.
        Pending p = std::move(it->second);
        pending_.erase(it);
        if (!resp.ok() && !quiet_) log_.warning("http: " + p.what + ": " + resp.error);
        // `owned` tells a call that never had an owner, which still runs, from one whose owner is
        // gone.
        if (p.owned && (!p.owner || !p.owner->object)) continue;
        if (p.then) p.then(resp);
    }
    arrived_.clear();
}

// Delivers before it looks at the clock, so 0 seconds still hands out what has arrived. Requests
// sent by continuations are waited for too.
bool HttpClient::waitIdle(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        deliver();
        if (pending_.empty()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        // Woken by the next answer, not by a clock: a run that waits for its downloads before its
        // first frame starts as soon as the last one is in.
        std::unique_lock lock(worker_->mutex);
        // `done` is tested under the lock, so an answer that came just after deliver() ends the
        // wait at once.
        worker_->answered.wait_until(lock, until, [this] { return !worker_->done.empty(); });
    }
}

HttpCall& HttpCall::then(std::function<void(const HttpResponse&)> f) {
    if (client_)
        if (auto* p = client_->find(id_)) p->then = std::move(f);
    return *this;
}

HttpCall& HttpCall::ownedBy(const Object& owner) {
    if (client_)
        if (auto* p = client_->find(id_)) {
            p->owner = owner.life();
            p->owned = true;
        }
    return *this;
}

void HttpCall::cancel() {
    // The entry stays until the answer comes, so the request still counts in inFlight() and its
    // failure can still be logged.
    if (client_)
        if (auto* p = client_->find(id_)) p->then = nullptr;
}

}  // namespace bw
