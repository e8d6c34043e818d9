/*
 * Starts the services backend, announces its address on stdout, then copies its log lines to
 * stderr about every 100 ms until SIGINT or SIGTERM sets a flag; a failed start returns 1.
 */
#include "ServeServices.h"

#include <csignal>
#include <cstdio>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/content/content.h"
#include "platform/prefs/prefs.h"
#include "platform/services/services.h"

namespace {

std::atomic<bool> stopRequested{false};

// Only stores to the flag, since little else is allowed inside a signal handler; the loop below
// sees it on its next pass.
extern "C" void onStopSignal(int) { stopRequested = true; }

}  // namespace

int serveServices(const Options& opts, const char* argv0) {
    bw::BackendOptions o;
    o.dataDir = opts.dataDir.empty() ? bw::defaultDataDir() : opts.dataDir;
    o.contentDir = opts.contentDir.empty() ? bw::ContentLibrary::defaultDir(argv0) : opts.contentDir;
    if (!opts.bindAddress.empty()) o.host = opts.bindAddress;
    o.port = opts.port.value_or(0);
    std::string error;
    auto backend = bw::ServicesBackend::start(o, &error);
    if (!backend) {
        std::fprintf(stderr, "brindlewick: %s\n", error.c_str());
        return 1;
    }
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    // The first line tells scripts and other game processes where to find us.
    std::printf("serving on %s (data %s)\n", backend->baseUrl().c_str(), o.dataDir.c_str());
    // Stdout into a pipe is block-buffered, so without the flush a waiting script would not see
    // the address while the loop runs.
    std::fflush(stdout);
    while (!stopRequested) {
        for (const auto& line : backend->takeLogLines()) std::fprintf(stderr, "%s\n", line.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
