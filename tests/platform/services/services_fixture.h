// A backend on 127.0.0.1 over a temporary data folder and a small content folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/net/net.h"
#include "platform/services/services.h"
#include "tests/support/test_support.h"

namespace bw::test {

// Creates missing parent folders and replaces an existing file. Binary mode keeps line breaks as
// given on every platform.
inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Member order matters: the folder paths are built from tmp and the log capture needs the engine,
// so both must be declared after what they use.
struct BackendFixture : ::testing::Test {
    TempDir tmp;
    std::string dataDir = (tmp.path() / "data").string();
    std::string contentDir = (tmp.path() / "content").string();
    std::unique_ptr<ServicesBackend> backend;
    Engine engine;
    LogCapture log{engine};
    std::unique_ptr<HttpClient> http;

    void SetUp() override {
        writeFile(
            tmp.path() / "content/services/database_seed.json",
            R"({"bus1": {"vlink": "videos/bus1.mp4", "goTo": "market://details?id=a", "pid": "a", "vlink2": ""},
                      "bus2": {"vlink": "", "goTo": "", "pid": "b", "vlink2": ""}})");
        writeFile(tmp.path() / "content/services/remote_config.json",
                  R"({"parameters": {"Addelay": {"defaultValue": {"value": "45"}},
                                     "rinlevels": {"defaultValue": {"value": "2_5"}}}})");
        writeFile(tmp.path() / "content/services/files/aicardata3c1.xml", "<recording/>");
        writeFile(tmp.path() / "content/services/files/videos/bus1.mp4", "not really a video");
        // Lies beside the data and content folders, in neither of them.
        writeFile(tmp.path() / "secret.txt", "outside the store");
        restart();
    }
    void restart() {
        // The client goes before the backend it talks to. The data folder is kept, so a restarted
        // backend finds what the earlier one stored.
        http.reset();
        backend.reset();
        BackendOptions o;
        o.dataDir = dataDir;
        o.contentDir = contentDir;
        std::string error;
        backend = ServicesBackend::start(o, &error);
        ASSERT_TRUE(backend) << error;
        http = std::make_unique<HttpClient>(engine.log());
    }
    void TearDown() override {
        http.reset();
        backend.reset();
    }
    // Reads the base URL at each call, since a restarted backend may listen on another port. The
    // path must bring its own leading slash.
    std::string url(const std::string& path) const { return backend->baseUrl() + path; }

    HttpResponse call(const std::string& method, const std::string& path, const std::string& body = "") {
        HttpRequest r;
        r.method = method;
        r.url = url(path);
        r.body = body;
        HttpResponse out;
        // The callback writes to a local variable by reference, so the wait below has to come
        // before the return.
        http->send(r).then([&](const HttpResponse& a) { out = a; });
        EXPECT_TRUE(http->waitIdle(10));
        return out;
    }
    nlohmann::json getJson(const std::string& path) {
        auto r = call("GET", path);
        EXPECT_TRUE(r.ok()) << path << ": " << r.error;
        // Exceptions are switched off: a body that is not JSON gives a discarded value, and the
        // test's own checks fail instead of a throw.
        return nlohmann::json::parse(r.body, nullptr, false);
    }
};

}  // namespace bw::test
