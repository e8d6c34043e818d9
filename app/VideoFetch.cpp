/*
 * Adapts the HTTP client to the video player's fetcher: a size-capped GET whose body is written to
 * a file, with the outcome passed to a callback.
 */
#include "VideoFetch.h"

#include <fstream>

namespace {
constexpr size_t kMaxVideoBytes = 32u << 20;  // a promotion video is a few hundred KB
}

bw::VideoFetcher httpVideoFetcher(bw::HttpClient& client) {
    // The client is held by reference and must outlive the returned fetcher.
    return [&client](const std::string& url, const std::string& file, bw::VideoDone done) {
        bw::HttpRequest req = bw::HttpRequest::get(url);
        req.maxBodyBytes = kMaxVideoBytes;
        req.totalTimeoutMs = 60000;
        client.send(std::move(req)).then([file, done](const bw::HttpResponse& r) {
            if (!r.ok()) {
                done(false, r.error);
                return;
            }
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
            out.close();
            // Checked after close, which flushes, so a failed open, write or flush all end here.
            if (!out) {
                done(false, "cannot write " + file);
                return;
            }
            done(true, {});
        });
    };
}
