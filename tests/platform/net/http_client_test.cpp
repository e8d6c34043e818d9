// The HTTP client against a scripted server on 127.0.0.1 that answers well or misbehaves on demand.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>
#include <vector>

#include "platform/net/net.h"
#include "tests/support/test_support.h"

namespace {

// Serves one path per behaviour from a thread of its own, so the test thread can wait in the
// client while a handler sleeps or sends. The constructor returns with the port bound, and url()
// builds addresses from it.
class ScriptedServer {
public:
    ScriptedServer() {
        server_.set_tcp_nodelay(true);
        server_.Get("/ok.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"userName":"Ann","userScore":42})", "application/json");
        });
        server_.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Sends back what the request carried, as a test cannot see the client's headers
            // itself. "-" stands for a header that did not come, which keeps it apart from one
            // that came empty.
            res.set_header("X-Seen-Expect", req.has_header("Expect") ? req.get_header_value("Expect") : "-");
            res.set_content(req.body, "application/json");
        });
        server_.Get("/encoding", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.has_header("Accept-Encoding") ? req.get_header_value("Accept-Encoding") : "-",
                            "text/plain");
        });
        server_.Get("/packed", [](const httplib::Request&, httplib::Response& res) {
            // gzip of "packed anyway", sent unasked.
            static const unsigned char gz[] = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
                                               0x03, 0x2b, 0x48, 0x4c, 0xce, 0x4e, 0x4d, 0x51, 0x48,
                                               0xcc, 0xab, 0x2c, 0x4f, 0xac, 0x04, 0x00, 0x87, 0x51,
                                               0xb2, 0x9c, 0x0d, 0x00, 0x00, 0x00};
            res.set_header("Content-Encoding", "gzip");
            // The length is given because the bytes contain zeros; built from the pointer alone,
            // the string would end at the first one.
            res.set_content(std::string(reinterpret_cast<const char*>(gz), sizeof gz), "text/plain");
        });
        server_.Get("/fail500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"error":"the disk is on fire"})", "application/json");
        });
        server_.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the 300 ms timeout and the 1 s wait used against it, yet short enough
            // for a patient wait to see the answer.
            std::this_thread::sleep_for(std::chrono::seconds(2));
            res.set_content("late", "text/plain");
        });
        server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            // The length given here goes out as Content-Length before any of the body, so the
            // client can tell that the 10 bytes it got are not the whole.
            res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("0123456789", 10);
                return false;  // hangs up after 10 of the promised 1000 bytes
            });
        });
        server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // The full size is announced in the header here, while the chunked path below sends
            // the same amount without saying how much will come.
            res.set_content(std::string(20u * 1024u * 1024u, 'x'), "text/plain");
        });
        server_.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                static const std::string block(64 * 1024, 'y');
                // The offset is what has been sent so far: 320 blocks of 64 KiB reach 20 MiB, and
                // the next call ends the body properly. A client has to count as it receives to
                // notice the size.
                if (offset >= 20u * 1024u * 1024u) {
                    sink.done();
                    return true;
                }
                return sink.write(block.data(), block.size());
            });
        });
        server_.Get("/bad.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"userName\": ", "application/json");
        });
        server_.Get("/redirect",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok.json"); });
        // Binding comes before the thread starts, so the port number is known when the constructor
        // returns and url() never reads it while the thread is still setting up.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~ScriptedServer() {
        // listen_after_bind returns only once the server is stopped, so joining first would wait
        // forever.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Members are built from top to bottom and destroyed in reverse. The engine comes first because
// the log capture and the client are both made from it, and the client comes last so that it goes
// while the server still answers.
struct NetFixture : ::testing::Test {
    bw::Engine engine;
    bw::test::LogCapture log{engine};
    ScriptedServer server;
    bw::HttpClient http{engine.log()};  // closes its connections before the server stops

    // Turns the asynchronous send into a plain call: it sends, lets waitIdle deliver the answer,
    // and returns a copy. The continuation writes to locals by reference, so it has to run before
    // this returns.
    bw::HttpResponse fetch(bw::HttpRequest req) {
        bw::HttpResponse out;
        bool called = false;
        http.send(std::move(req)).then([&](const bw::HttpResponse& r) {
            out = r;
            called = true;
        });
        EXPECT_TRUE(http.waitIdle(60));
        // Without this flag, a continuation that was dropped would look like an answer with
        // default values.
        EXPECT_TRUE(called);
        return out;
    }
};

TEST_F(NetFixture, AnswersArriveOnlyWhenDelivered) {
    bool called = false;
    auto req = bw::HttpRequest::get(server.url("/ok.json"));
    req.expectJson = true;
    http.send(req).then([&](const bw::HttpResponse& r) {
        called = true;
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.json["userScore"], 42);
        EXPECT_EQ(r.header("Content-Type"), "application/json");
    });
    // Time enough for a local answer to arrive. It must then sit undelivered, and the request
    // still counts as in flight until waitIdle hands it over.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(called);  // the worker has it, but nothing runs outside the frame's delivery
    EXPECT_EQ(http.inFlight(), 1u);
    ASSERT_TRUE(http.waitIdle(10));
    EXPECT_TRUE(called);
}

// Waiting for idle is woken by answers: it gives up with a request still out when its time is over,
// and otherwise returns once every answer, a request sent by a continuation included, has run.
TEST_F(NetFixture, WaitingForIdleEndsWithTheLastAnswerOrWhenTimeIsUp) {
    std::vector<std::string> order;
    http.send(bw::HttpRequest::get(server.url("/stall"))).then([&](const bw::HttpResponse& r) {
        order.push_back("stall " + r.body);
    });
    http.send(bw::HttpRequest::get(server.url("/ok.json"))).then([&](const bw::HttpResponse&) {
        order.push_back("ok");
        // Sent from inside a delivery, while waitIdle is running. The wait has to include it, or
        // "then identity" would be missing from the order checked after the first wait.
        http.send(bw::HttpRequest::get(server.url("/encoding"))).then([&](const bw::HttpResponse& r) {
            order.push_back("then " + r.body);
        });
    });
    // One second covers both quick answers but not the stalled one, so the wait fails with exactly
    // that request left. The second wait picks it up without sending it again.
    EXPECT_FALSE(http.waitIdle(1));  // the stalled one takes 2 s
    EXPECT_EQ(http.inFlight(), 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"ok", "then identity"}));
    EXPECT_TRUE(http.waitIdle(10));
    EXPECT_EQ(http.inFlight(), 0u);
    EXPECT_EQ(order, (std::vector<std::string>{"ok", "then identity", "stall late"}));
}

TEST_F(NetFixture, ThisMachineIsAskedForNoCompressionAndAPackedAnswerIsStillUnpacked) {
    auto asked = fetch(bw::HttpRequest::get(server.url("/encoding")));
    ASSERT_TRUE(asked.ok()) << asked.error;
    EXPECT_EQ(asked.body, "identity");
    auto packed = fetch(bw::HttpRequest::get(server.url("/packed")));
    ASSERT_TRUE(packed.ok()) << packed.error;
    // The client did not ask for gzip here, so unpacking has to follow the answer's
    // Content-Encoding and not what was requested.
    EXPECT_EQ(packed.body, "packed anyway");
}

TEST_F(NetFixture, PutSendsItsBodyWithoutExpectAndFollowsRedirects) {
    // The nested braces make a JSON object: a list whose elements are all pairs starting with a
    // string is read as members, giving {"a":1}.
    auto r = fetch(bw::HttpRequest::withJson("PUT", server.url("/echo"), {{"a", 1}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, R"({"a":1})");
    // The server wrote X-Seen-Expect, so asking in lower case also checks that header names are
    // matched without regard to case.
    EXPECT_EQ(r.header("x-seen-expect"), "-");
    EXPECT_LT(r.seconds, 0.5);  // no second lost waiting for a 100 Continue

    auto redirected = fetch(bw::HttpRequest::get(server.url("/redirect")));
    ASSERT_TRUE(redirected.ok()) << redirected.error;
    // "Ann" occurs in the body of /ok.json, so the client went on to the target and did not return
    // the redirect itself.
    EXPECT_NE(redirected.body.find("Ann"), std::string::npos);
}

TEST_F(NetFixture, EveryFailureIsOneLogLineAndAFailedAnswer) {
    // A port nobody listens on: bind one and let it go again.
    int freePort = 0;
    {
        httplib::Server probe;
        freePort = probe.bind_to_any_port("127.0.0.1");
    }
    // Only the stall case is about time; the others get a timeout that a loaded machine or an emulated
    // run (a 20 MB answer made under qemu) cannot reach.
    constexpr long kPatient = 30000;
    struct Case {
        std::string url;
        bool json;
        long timeoutMs;
        // Part of the error text. An empty one accepts any message, as find("") gives 0 and not
        // npos; it is used where the wording depends on the system or the library.
        const char* errorHas;
    } cases[] = {
        // Another program may take the freed port meanwhile: any failure will do there.
        {"http://127.0.0.1:" + std::to_string(freePort) + "/x", false, 5000, ""},
        {server.url("/fail500"), true, kPatient, "HTTP 500: the disk is on fire"},
        {server.url("/stall"), false, 300, "timed out"},
        {server.url("/truncated"), false, kPatient, "cut short"},
        {server.url("/huge"), false, kPatient, "larger than"},
        {server.url("/huge-chunked"), false, kPatient, "larger than"},
        {server.url("/bad.json"), true, kPatient, "not valid JSON"},
        {"ftp://127.0.0.1/file", false, kPatient, ""},
    };
    for (const auto& c : cases) {
        // The capture collects across requests, so it is emptied here; otherwise the second case
        // would already count two lines.
        log.lines.clear();
        auto req = bw::HttpRequest::get(c.url);
        req.expectJson = c.json;
        req.totalTimeoutMs = c.timeoutMs;
        auto r = fetch(req);
        EXPECT_FALSE(r.ok()) << c.url;
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << c.url << ": " << r.error;
        // The 20 MiB answers must be given up at the limit and not read in full and then reported:
        // whatever is kept of a body stays within 8 MiB.
        EXPECT_LE(r.body.size(), 8u * 1024u * 1024u);
        ASSERT_EQ(log.lines.size(), 1u) << c.url;
        EXPECT_NE(log.lines[0].second.find(c.url), std::string::npos) << log.lines[0].second;
    }
}

// The continuations add 1, 10 and 100, so the sum tells which of them ran: 10 is the kept owner
// alone, 11 would include the one whose owner is gone, 110 the cancelled one.
TEST_F(NetFixture, AContinuationWhoseOwnerIsGoneIsDropped) {
    auto owner = std::make_unique<bw::Object>();
    int calls = 0;
    http.send(bw::HttpRequest::get(server.url("/ok.json")))
        .ownedBy(*owner)
        .then([&](const bw::HttpResponse&) { ++calls; });
    auto kept = std::make_unique<bw::Object>();
    http.send(bw::HttpRequest::get(server.url("/ok.json"))).ownedBy(*kept).then([&](const bw::HttpResponse&) {
        calls += 10;
    });
    auto cancelled = http.send(bw::HttpRequest::get(server.url("/ok.json")));
    cancelled.then([&](const bw::HttpResponse&) { calls += 100; });
    cancelled.cancel();
    // The owner goes after sending but before any delivery, since answers are handed out only in
    // waitIdle below. Dropping the continuation is therefore decided at delivery, whether or not
    // the answer has already arrived.
    owner.reset();
    ASSERT_TRUE(http.waitIdle(10));
    EXPECT_EQ(calls, 10);
}

TEST_F(NetFixture, TheSystemDeliversAtTheStartOfAFrame) {
    bw::Engine game;  // goes before the server, closing its connections
    auto& sys = bw::HttpSystem::install(game);
    EXPECT_EQ(&bw::HttpSystem::of(game), &sys);
    bool called = false;
    sys.client().send(bw::HttpRequest::get(server.url("/ok.json"))).then([&](const bw::HttpResponse& r) {
        called = r.ok();
    });
    // Nothing here calls waitIdle: stepping frames alone must deliver. The loop ends with the
    // first good answer and gives up after 2000 frames, at least two seconds with the sleeps.
    for (int i = 0; i < 2000 && !called; ++i) {
        game.stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(called);
}

}  // namespace
