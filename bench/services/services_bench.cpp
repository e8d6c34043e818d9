// The embedded services backend on loopback, timed headless:
//   get     database GETs a second and their latency (p50, p99), several keep-alive clients
//   put     durable PUTs a second (each acknowledged after its commit) and their latency
//   config  remote-config fetch and activate as the launch does it (backend already up)
//   kill    a game process (backend and its own PUT storm) killed with SIGKILL in the middle of the
//           storm; then the database must pass PRAGMA integrity_check and hold every acknowledged PUT
// Run in the release build: build/release/bench/services/services_bench [get|put|config|kill]...
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/services.h"

namespace {

using Clock = std::chrono::steady_clock;

// mkdtemp fills in the XXXXXX in place and creates the folder, so tmpl holds the real name
// afterwards. The caller removes the folder.
std::filesystem::path tempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "brindlewick-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
}

// Ends the process with status 1 if the backend can't start, so callers use the result without a
// null check.
std::unique_ptr<bw::ServicesBackend> startBackend(const std::filesystem::path& data) {
    bw::BackendOptions o;
    o.dataDir = data.string();
    o.contentDir = BENCH_CONTENT_DIR;
    std::string err;
    auto b = bw::ServicesBackend::start(o, &err);
    if (!b) {
        std::fprintf(stderr, "backend: %s\n", err.c_str());
        std::exit(1);
    }
    return b;
}

// Sorts the caller's vector in place and picks one of its values, without interpolating; p runs
// from 0 to 1, and an empty vector gives 0.
double pct(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Rounds to the nearest index. With 20 values, p 0.5 gives 0.5 * 19 + 0.5 = 10, the 11th
    // smallest; p 1.0 gives 19.5, cut to 19, the largest.
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// Runs `threads` keep-alive clients for `seconds`; each request's latency in ms.
template <class F>
void storm(int port, int threads, double seconds, F request, const char* what) {
    // One latency list per client, sized before the threads start, so each thread appends to its
    // own list without a lock.
    std::vector<std::vector<double>> lat(static_cast<size_t>(threads));
    std::atomic<long> failures{0};
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> ts;
    // The threads use this function's locals by reference, which holds because they are joined
    // before it returns; t is copied because the loop changes it.
    for (int t = 0; t < threads; ++t)
        ts.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            long n = 0;
            // The deadline is checked only between requests: one begun just before it is still
            // finished and counted.
            while (Clock::now() < end) {
                auto t0 = Clock::now();
                // n counts this client's own requests from 0. A failed request is counted here and
                // its latency is recorded as well.
                if (!request(c, t, n++)) ++failures;
                lat[static_cast<size_t>(t)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
        });
    for (auto& t : ts) t.join();
    std::vector<double> all;
    for (auto& l : lat) all.insert(all.end(), l.begin(), l.end());
    double rate = static_cast<double>(all.size()) / seconds;
    size_t count = all.size();
    double p50 = pct(all, 0.50), p99 = pct(all, 0.99);
    std::printf("%-6s %d clients, %.1f s: %zu requests, %.0f /s, p50 %.3f ms, p99 %.3f ms, failures %ld\n",
                what, threads, seconds, count, rate, p50, p99, failures.load());
}

void benchGet() {
    auto dir = tempDir();
    auto backend = startBackend(dir);
    {
        // Seeds the 200 records that the GETs read; the scope closes this client before the storm
        // begins.
        httplib::Client c("127.0.0.1", backend->port());
        for (int i = 0; i < 200; ++i)
            c.Put("/p" + std::to_string(i) + ".json",
                  R"({"userName":"Player )" + std::to_string(i) + R"(","userScore":)" +
                      std::to_string(i % 101) + "}",
                  "application/json");
    }
    for (int threads : {1, 4})
        storm(
            backend->port(), threads, 3.0,
            [](httplib::Client& c, int, long n) {
                // The modulo keeps to the seeded keys /p0 to /p199, so request 200 reads /p0
                // again.
                auto r = c.Get("/p" + std::to_string(n % 200) + ".json");
                return r && r->status == 200;
            },
            "GET");
    // The backend goes first, since its data lives in the folder deleted next.
    backend.reset();
    std::filesystem::remove_all(dir);
}

void benchPut() {
    auto dir = tempDir();
    auto backend = startBackend(dir);
    for (int threads : {1, 4})
        storm(
            backend->port(), threads, 3.0,
            [](httplib::Client& c, int t, long n) {
                // t keeps the clients on separate keys. After 1000 requests a client overwrites
                // its own: n = 1000 writes /w0_0 again for client 0.
                std::string key = "/w" + std::to_string(t) + "_" + std::to_string(n % 1000) + ".json";
                auto r = c.Put(key, R"({"userName":"Ann","userScore":)" + std::to_string(n % 101) + "}",
                               "application/json");
                return r && r->status == 200;
            },
            "PUT");
    std::printf("PUT    integrity after the storm: %s\n", backend->databaseIntegrity().c_str());
    backend.reset();
    std::filesystem::remove_all(dir);
}

void benchConfig() {
    // The launch's path: the services system starts the backend, then fetch (cache expiry 0) and
    // activate. Timed from the fetch call to the end of Activate, the frame loop delivering.
    std::vector<double> fetchMs, installMs;
    // Each run gets a new folder and engine, so no run finds data left by the one before.
    for (int run = 0; run < 20; ++run) {
        auto dir = tempDir();
        {
            bw::Engine engine;
            engine.log().setLevel(bw::LogLevel::Off);
            bw::ServicesSetup setup;
            setup.dataDir = dir.string();
            setup.contentDir = BENCH_CONTENT_DIR;
            auto t0 = Clock::now();
            auto& s = bw::ServicesSystem::install(engine, setup);
            auto t1 = Clock::now();
            bool done = false;
            s.remoteConfig().Fetch(0, [&](bool) { done = true; });
            // The callback sets done by reference, so this loop must not be left before it has
            // run. The pauses between frames are part of the measured time.
            while (!done) {
                engine.stepFrames(1);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            s.remoteConfig().Activate();
            auto t2 = Clock::now();
            if (s.remoteConfig().GetValue("prolevelmessage").empty())
                std::fprintf(stderr, "config: no values\n");
            installMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            fetchMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        }
        std::filesystem::remove_all(dir);
    }
    std::printf("config 20 launches: fetch+activate p50 %.2f ms, max %.2f ms (services start p50 %.2f ms)\n",
                pct(fetchMs, 0.5), pct(fetchMs, 1.0), pct(installMs, 0.5));
}

// The child: a game process with its embedded backend and a PUT storm of its own through the
// game's HTTP client; every acknowledged key goes down the pipe at once.
[[noreturn]] void killChild(const std::filesystem::path& dir, int fd, int portFd) {
    auto backend = startBackend(dir);
    int port = backend->port();
    // Sent only once the backend is up, which tells the parent that the storm can be timed. _exit
    // skips the exit handlers inherited through fork.
    if (write(portFd, &port, sizeof port) != sizeof port) _exit(3);
    bw::Engine engine;
    engine.log().setLevel(bw::LogLevel::Off);
    bw::HttpClient http(engine.log());
    http.setQuiet(true);
    long next = 0;
    for (;;) {
        // Tops the requests up to 16 in flight, so that the kill is likely to land on unfinished
        // PUTs.
        while (http.inFlight() < 16) {
            std::string key = "k" + std::to_string(next++);
            // next has already moved on here: k0 is stored with score 1, and k100 with 101 % 101 =
            // 0.
            http.send(bw::HttpRequest::withJson("PUT", backend->baseUrl() + "/storm/" + key + ".json",
                                                {{"userName", key}, {"userScore", next % 101}}))
                .then([fd, key](const bw::HttpResponse& r) {
                    if (r.ok() && r.status == 200) {
                        std::string line = key + "\n";
                        // A line this short enters the pipe whole, and what is in the pipe
                        // outlives the killed process.
                        if (write(fd, line.data(), line.size()) < 0) _exit(4);
                    }
                });
        }
        http.deliver();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

void benchKill() {
    for (int round = 0; round < 3; ++round) {
        auto dir = tempDir();
        int acks[2], ports[2];
        if (pipe(acks) != 0 || pipe(ports) != 0) std::abort();
        // fork copies only the calling thread, so it comes before this round's backend is started
        // in the parent; the previous round's is gone by then.
        pid_t pid = fork();
        if (pid == 0) {
            close(acks[0]);
            close(ports[0]);
            killChild(dir, acks[1], ports[1]);
        }
        // With the parent's write ends closed, a child that dies before sending its port makes the
        // read below return 0 instead of blocking forever.
        close(acks[1]);
        close(ports[1]);
        int port = 0;
        if (read(ports[0], &port, sizeof port) != sizeof port) std::abort();
        // Read acknowledgements while the storm runs, then kill it in the middle.
        std::string buf;
        // Counted from the arrival of the port: 700, 1100 and 1500 ms for the three rounds.
        auto killAt = Clock::now() + std::chrono::milliseconds(700 + 400 * round);
        // Only the read end becomes non-blocking, so the loop can keep its deadline when no line
        // arrives. Reading throughout also keeps the pipe from filling and stalling the child.
        fcntl(acks[0], F_SETFL, O_NONBLOCK);
        char chunk[65536];
        while (Clock::now() < killAt) {
            ssize_t n = read(acks[0], chunk, sizeof chunk);
            if (n > 0)
                buf.append(chunk, static_cast<size_t>(n));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(pid, SIGKILL);
        int st = 0;
        // Once the child is reaped nothing more can be written, so the drain below collects every
        // line still in the pipe.
        waitpid(pid, &st, 0);
        for (ssize_t n; (n = read(acks[0], chunk, sizeof chunk)) > 0;)
            buf.append(chunk, static_cast<size_t>(n));
        close(acks[0]);
        close(ports[0]);
        std::vector<std::string> acked;
        for (size_t at = 0; at < buf.size();) {
            size_t nl = buf.find('\n', at);
            // A tail without a newline is dropped: "k0\nk1\nk" yields k0 and k1.
            if (nl == std::string::npos) break;
            acked.push_back(buf.substr(at, nl - at));
            at = nl + 1;
        }
        // The next launch: the backend opens the same folder.
        auto backend = startBackend(dir);
        std::string integrity = backend->databaseIntegrity();
        httplib::Client c("127.0.0.1", backend->port());
        c.set_keep_alive(true);
        auto r = c.Get("/storm.json?shallow=true");
        std::set<std::string> present;
        if (r && r->status == 200) {
            // Parsing without exceptions: a malformed body gives a value that is not an object,
            // present stays empty and every acknowledged key counts as missing.
            auto j = nlohmann::json::parse(r->body, nullptr, false);
            if (j.is_object())
                for (auto& [k, v] : j.items()) present.insert(k);
        }
        // Checked one way only. A PUT may be committed and the child killed before reporting it,
        // so present may hold more keys than acked.
        size_t missing = 0;
        for (const auto& k : acked)
            if (!present.count(k)) ++missing;
        std::printf(
            "kill   round %d: killed by signal %d after %zu acknowledged PUTs; %zu entries present; "
            "integrity_check %s; acknowledged but missing: %zu\n",
            round + 1, WIFSIGNALED(st) ? WTERMSIG(st) : 0, acked.size(), present.size(), integrity.c_str(),
            missing);
        backend.reset();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> what(argv + 1, argv + argc);
    if (what.empty()) what = {"get", "put", "config", "kill"};
    for (const auto& w : what) {
        if (w == "get")
            benchGet();
        else if (w == "put")
            benchPut();
        else if (w == "config")
            benchConfig();
        else if (w == "kill")
            benchKill();
        else {
            // Names are checked as they are reached: "get foo" runs the GET part first, then stops
            // here with status 2.
            std::fprintf(stderr, "unknown part \"%s\" (get, put, config, kill)\n", w.c_str());
            return 2;
        }
    }
    return 0;
}
