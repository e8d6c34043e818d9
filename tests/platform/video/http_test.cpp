// Videos from http addresses: downloaded once through the game's HTTP client into the cache folder and
// played from there; a 404, a short answer and a server that is slow to answer, against a server on
// 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/VideoFetch.h"
#include "platform/net/net.h"
#include "platform/video/video.h"
#include "tests/support/test_support.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The handlers run on httplib's threads while the test runs on its own. They share video_, which
// is not changed after construction, and hits, which is atomic for that reason.
class VideoServer {
public:
    VideoServer() : video_(readFile(fs::path(VIDEO_MEDIA_DIR) / "steps.mp4")) {
        // Sends small packets at once instead of holding them back to be merged, which keeps the
        // answers quick.
        server_.set_tcp_nodelay(true);
        server_.Get("/v/steps.mp4", [this](const httplib::Request&, httplib::Response& res) {
            // Counts requests for this one path only; the other handlers leave it alone.
            ++hits;
            res.set_content(video_, "video/mp4");
        });
        server_.Get("/v/slow.mp4", [this](const httplib::Request&, httplib::Response& res) {
            // The tests' waits are built around these 800 ms: 300 ms ends before the answer, 1500
            // ms ends after it, and the 10 s limit of stepUntil leaves ample room.
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            res.set_content(video_, "video/mp4");
        });
        server_.Get("/v/short.mp4", [this](const httplib::Request&, httplib::Response& res) {
            // Says the whole length, sends a third and hangs up.
            res.set_content_provider(video_.size(), "video/mp4",
                                     [this](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write(video_.data(), video_.size() / 3);
                                         // Tells httplib that the provider has failed, which ends
                                         // the connection; with true it would be called again for
                                         // the remaining bytes.
                                         return false;
                                     });
        });
        server_.Get("/v/page.mp4", [](const httplib::Request&, httplib::Response& res) {
            // The status is still 200, so the download itself succeeds and the fault shows only
            // when the file is opened as a video.
            res.set_content("<html>moved</html>", "text/html");
        });
        // Anything else: the file store's answer for a missing object.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The port is bound before the thread starts, so url() is valid as soon as the constructor
        // returns. The loop below keeps a test from running before the server does.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~VideoServer() {
        // stop() makes listen_after_bind() return; without it join() would wait forever, and
        // destroying a thread that was not joined ends the program.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::atomic<int> hits{0};

private:
    std::string video_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class VideoHttpTest : public ::testing::Test {
protected:
    // log is built from engine, so it has to be declared after it. The cache lies in the test's
    // temporary folder, which keeps downloads of one test out of the next.
    VideoHttpTest() : log(engine) {
        VideoOptions o;
        o.contentDir = dir.str();
        o.cacheDir = (dir.path() / "video-cache").string();
        o.fetcher = httpVideoFetcher(HttpSystem::of(engine).client());
        VideoSystem::install(engine, o);
    }

    VideoPlayer& makePlayer(const std::string& url) {
        auto* p = engine.CreateObject("Player")->AddComponent<VideoPlayer>();
        p->url = url;
        // Without looping the clip can reach its end, which hasEnded() waits for.
        p->isLooping = false;
        p->addErrorListener([this](VideoPlayer&, const std::string& m) { errors.push_back(m); });
        return *p;
    }

    // Steps frames until done() or 10 s of real time; the answers arrive on real time.
    int stepUntil(const std::function<bool()>& done) {
        // Reaching the limit is not reported as a failure, so callers check the state afterwards.
        // Each step advances the engine by 16.7 ms but sleeps only 2 ms, so engine time can run up
        // to about eight times as fast as real time.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int frames = 0;
        while (!done() && std::chrono::steady_clock::now() < end) {
            engine.step(1.0f / 60.0f);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return frames;
    }

    VideoServer server;  // stops after the engine's HTTP client has closed its connections
    Engine engine;
    test::TempDir dir;
    test::LogCapture log;
    std::vector<std::string> errors;
};

TEST_F(VideoHttpTest, DownloadsOnceIntoTheCacheAndPlaysFromThere) {
    VideoPlayer& p = makePlayer(server.url("/v/steps.mp4"));
    p.Play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_FALSE(p.isPrepared());
    // Stopping on failure too brings lastError() into the message at once instead of after 10 s.
    stepUntil([&] { return p.isPrepared() || p.hasFailed(); });
    ASSERT_TRUE(p.isPrepared()) << p.lastError();
    const std::string cached = VideoSystem::of(engine).cachePath(server.url("/v/steps.mp4"));
    EXPECT_EQ(p.resolvedPath(), cached);
    EXPECT_TRUE(fs::exists(cached));
    EXPECT_FALSE(fs::exists(cached + ".part"));
    stepUntil([&] { return p.hasEnded(); });
    EXPECT_EQ(p.framesShown(), 10);

    p.Play();  // the same address again: from the cache, without asking the server
    // One frame is enough because nothing has to be downloaded; a second request would raise hits
    // to 2.
    engine.step(1.0f / 60.0f);
    EXPECT_TRUE(p.isPrepared());
    EXPECT_EQ(server.hits.load(), 1);
    EXPECT_TRUE(errors.empty());
}

// name becomes part of the test's name, so it may hold only characters that GoogleTest accepts
// there.
struct FailedDownload {
    const char* name;
    const char* path;
    const char* reason;  // part of the error
};

class FailedDownloadTest : public VideoHttpTest, public ::testing::WithParamInterface<FailedDownload> {};

TEST_P(FailedDownloadTest, ReportsOneErrorAndKeepsNoFile) {
    const FailedDownload& c = GetParam();
    VideoPlayer& p = makePlayer(server.url(c.path));
    p.Play();
    stepUntil([&] { return p.hasFailed(); });
    // Has to be an ASSERT, since the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_FALSE(p.isPlaying());
    const std::string cached = VideoSystem::of(engine).cachePath(server.url(c.path));
    EXPECT_FALSE(fs::exists(cached + ".part"));
    // Matters most for the HTML page, which arrives complete: it has to be removed after the
    // decoder refuses it, or the next Play() would find it in the cache.
    EXPECT_FALSE(fs::exists(cached)) << "a download that does not play is not kept";
}

// The cases fail at three different stages: the status code, the transfer and the opening of the
// finished file.
INSTANTIATE_TEST_SUITE_P(Cases, FailedDownloadTest,
                         ::testing::Values(FailedDownload{"NotFound", "/v/missing.mp4", "404"},
                                           FailedDownload{"ShortAnswer", "/v/short.mp4", "cannot download"},
                                           FailedDownload{"HtmlPage", "/v/page.mp4", "not a video file"}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(VideoHttpTest, ASlowServerNeverHoldsTheFrame) {
    VideoPlayer& p = makePlayer(server.url("/v/slow.mp4"));
    p.Play();
    // The server answers after 0.8 s: the game goes on drawing frames meanwhile, the tile stays black.
    auto start = std::chrono::steady_clock::now();
    int frames =
        stepUntil([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300); });
    // More than 20 frames in 300 ms means under 15 ms each on average; a step that waited for the
    // server would take up most of the 800 ms and leave only a few.
    EXPECT_GT(frames, 20);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_FALSE(p.isPrepared());
    EXPECT_EQ(p.framesShown(), 0);
    stepUntil([&] { return p.isPrepared() || p.hasFailed(); });
    EXPECT_TRUE(p.isPrepared()) << p.lastError();
}

TEST_F(VideoHttpTest, StoppingDuringTheDownloadDropsItsAnswer) {
    VideoPlayer& p = makePlayer(server.url("/v/slow.mp4"));
    p.Play();
    engine.step(1.0f / 60.0f);
    p.Stop();
    auto start = std::chrono::steady_clock::now();
    // Waits well past the 800 ms, so the late answer falls inside this window and would show up as
    // a picture or an error.
    stepUntil([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1500); });
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.framesShown(), 0);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace bw
