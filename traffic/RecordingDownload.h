// One GET of a recording's address, answered on the main thread. The program installs the fetcher
// (the file store's HTTP client, or the local file store); with none installed every download fails
// at once. A fetcher may answer inside get() or in a later frame; the answer is read by polling done.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct RecordingDownload {
    bool done = false;  // the request finished (well or not)
    bool ok = false;    // an answer with a success status came
    int status = 0;     // the HTTP status, 0 when none came
    std::string body;   // the answer's text
    std::string error;  // why it failed, for the log

    using Fetcher = std::function<void(const std::string& url, std::shared_ptr<RecordingDownload> into)>;
    static inline Fetcher fetcher;

    static std::shared_ptr<RecordingDownload> get(const std::string& url) {
        auto d = std::make_shared<RecordingDownload>();
        if (fetcher) {
            fetcher(url, d);
        } else {
            d->done = true;
            d->error = "no HTTP client";
        }
        return d;
    }
};
