/*
 * Exercises the clients for configuration, remote config, analytics and the services system
 * against a backend that runs in the test process. Test bodies drive a client by hand: they queue
 * work, call tick or step frames, wait until the HTTP client is idle, then compare what the client
 * reports with what the backend lists. Cache and queue files live in the fixture's temporary
 * folder, so a second client object opened on the same path stands for the next run of the game.
 * The order matters: answers are checked after waitIdle, and a backend is dropped only after the
 * HTTP client that talks to it.
 */
#include <chrono>
#include <thread>

#include "services_fixture.h"

namespace {

using bw::test::BackendFixture;
using nlohmann::json;

// Parsing is strict: a misspelled key such as "databse" or "adress" fails with a message instead
// of falling back to the embedded default, which "{}" does get. A plain string and an object with
// "url" are both accepted, and a trailing slash is removed, so the third case yields a URL without
// it.
TEST(ServicesConfigTest, ReadsEmbeddedAndHostedForms) {
    struct Case {
        const char* file;
        bool ok;
        bool dbEmbedded;
        const char* dbUrl;
    } cases[] = {
        {"{}", true, true, ""},
        {R"({"database": "embedded"})", true, true, ""},
        {R"({"database": "https://x-default-rtdb.firebaseio.com/"})", true, false,
         "https://x-default-rtdb.firebaseio.com"},
        {R"({"database": {"url": "https://x.firebaseio.com"}})", true, false, "https://x.firebaseio.com"},
        {R"({"database": "ftp://x"})", false, false, ""},
        {R"({"database": {"adress": "https://x"}})", false, false, ""},
        {R"({"databse": "embedded"})", false, false, ""},
        {R"({"analytics": {"endpoint": "https://www.google-analytics.com/mp/collect", "apiSecret": 5}})",
         false, false, ""},
        {"[]", false, false, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto cfg = bw::ServicesConfig::parse(json::parse(c.file), &error);
        EXPECT_EQ(cfg.has_value(), c.ok) << c.file << " " << error;
        if (cfg && c.ok) {
            EXPECT_EQ(cfg->database.embedded, c.dbEmbedded) << c.file;
            EXPECT_EQ(cfg->database.url, c.dbUrl) << c.file;
        }
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.file;
        }
    }
    // Only remoteConfig is given here, so database and analytics stay embedded. useEmbedded must
    // fill in those two and leave the hosted base as it was; the error pointer may be null.
    auto hosted = bw::ServicesConfig::parse(
        json::parse(
            R"({"remoteConfig": {"base": "https://firebaseremoteconfig.googleapis.com", "project": "p",
                                         "apiKey": "k"}})"),
        nullptr);
    ASSERT_TRUE(hosted);
    hosted->useEmbedded("http://127.0.0.1:1");
    EXPECT_EQ(hosted->remoteConfig.base, "https://firebaseremoteconfig.googleapis.com");
    EXPECT_EQ(hosted->database.url, "http://127.0.0.1:1");
    EXPECT_EQ(hosted->analytics.endpoint, "http://127.0.0.1:1/mp/collect");
}

TEST_F(BackendFixture, RemoteConfigFetchActivateAndAFailedFetchKeepsTheLastValues) {
    std::string cache = (tmp.path() / "rc_cache.json").string();
    bw::ServicesConfig::RemoteConfig cfg;
    cfg.base = backend->baseUrl();
    {
        bw::RemoteConfig rc(*http, engine.log(), cache);
        rc.configure(cfg, "id");
        int activations = 0;
        // The listener reads the value inside the callback, so the new values have to be in place
        // before listeners are told.
        rc.addActivatedListener([&](const bw::RemoteConfig& r) {
            ++activations;
            EXPECT_EQ(r.GetValue("Addelay"), "45");
        });
        bool done = false, okay = false;
        rc.Fetch(0, [&](bool ok) {
            done = true;
            okay = ok;
        });
        // Fetch only starts the request. The value is still empty here, and stays empty after the
        // answer has arrived, until Activate.
        EXPECT_TRUE(rc.GetValue("Addelay").empty());
        ASSERT_TRUE(http->waitIdle(10));
        EXPECT_TRUE(done && okay);
        EXPECT_TRUE(rc.GetValue("Addelay").empty());  // nothing before Activate
        EXPECT_TRUE(rc.Activate());
        EXPECT_EQ(activations, 1);
        EXPECT_EQ(rc.GetValue("rinlevels"), "2_5");
        EXPECT_FALSE(rc.HasValue("nothing"));
    }
    // The next run is offline: the fetch fails, activating gives the values fetched last time.
    cfg.base = "http://127.0.0.1:1";
    // A new object on the same cache path has nothing in memory, so the 45 read at the end can
    // only come from the file written by the first run.
    bw::RemoteConfig rc(*http, engine.log(), cache);
    rc.configure(cfg, "id");
    // Starts as true, so that false afterwards proves the callback ran and reported the failure.
    bool okay = true;
    rc.Fetch(0, [&](bool ok) { okay = ok; });
    ASSERT_TRUE(http->waitIdle(10));
    EXPECT_FALSE(okay);
    rc.Activate();
    EXPECT_EQ(rc.GetValue("Addelay"), "45");
}

// Bad event names are refused outright, while bad or excess contents are trimmed and the event is
// still accepted. A name of 40 letters passes and one of 41 does not; a name must also not be
// empty, start with a digit or hold a dash.
TEST_F(BackendFixture, AnalyticsEnforcesTheHostedLimits) {
    bw::Analytics a(*http, engine.log(), (tmp.path() / "q.jsonl").string());
    std::string p40(40, 'p'), p41(41, 'p');
    struct Case {
        std::string name;
        bw::AnalyticsParams params;
        bool accepted;
        const char* logHas;  // "" : no line
    } cases[] = {
        {"level_up", {{"level", int64_t{3}}, {"car", int64_t{1}}}, true, ""},
        {std::string(40, 'e'), {}, true, ""},
        {std::string(41, 'e'), {}, false, "refused"},
        {"1st_event", {}, false, "refused"},
        {"bad-name", {}, false, "refused"},
        {"", {}, false, "refused"},
        {"long_text", {{"t", std::string(150, 'x')}}, true, "cut to 100"},
        {"bad_param", {{p41, int64_t{1}}, {p40, int64_t{2}}}, true, "dropped (bad name)"},
    };
    for (const auto& c : cases) {
        // The log is shared by the cases, so it is emptied first; otherwise the check for exactly
        // one line would count earlier cases.
        log.lines.clear();
        EXPECT_EQ(a.LogEvent(c.name, c.params), c.accepted) << c.name;
        if (*c.logHas) {
            ASSERT_EQ(log.lines.size(), 1u) << c.name;
            EXPECT_NE(log.lines[0].second.find(c.logHas), std::string::npos) << log.lines[0].second;
        } else {
            EXPECT_TRUE(log.lines.empty()) << c.name;
        }
    }
    bw::AnalyticsParams many;
    // Thirty parameters go in, p0 to p29. The event is accepted with 25 of them and one log line
    // tells of the cut.
    for (int i = 0; i < 30; ++i) many.emplace_back("p" + std::to_string(i), int64_t{i});
    log.lines.clear();
    EXPECT_TRUE(a.LogEvent("many", many));
    EXPECT_EQ(log.count("more than 25"), 1u);

    log.lines.clear();
    EXPECT_FALSE(a.SetUserProperty(std::string(25, 'u'), "x"));
    // The value has 40 characters and is shortened to 36, but the call still succeeds; the
    // 25-letter property name above is refused instead.
    EXPECT_TRUE(a.SetUserProperty("glimmerqa", std::string(40, 'm')));
    EXPECT_TRUE(log.contains("cut to 36"));
    EXPECT_TRUE(a.LogEvent("after_property"));

    // What arrives at the collector is what was kept.
    bw::ServicesConfig::Analytics cfg;
    cfg.endpoint = backend->baseUrl() + "/mp/collect";
    // The endpoint is set only now, after the events were logged: they waited in the queue until
    // there was somewhere to send them.
    a.configure(cfg, "client");
    // The clock is the number passed to tick, so up to 100 seconds go by without real waiting.
    // waitIdle lets an upload finish before the next tick looks at the queue.
    for (double t = 0; t < 100 && a.queued() > 0; t += 1) {
        a.tick(t);
        http->waitIdle(10);
    }
    EXPECT_EQ(a.queued(), 0u);
    json list = getJson("/debug/events.json");
    ASSERT_EQ(list.size(), 6u);  // level_up, the 40-letter one, long_text, bad_param, many, after_property
    EXPECT_EQ(list[2]["params"]["t"].get<std::string>().size(), 100u);
    // The 41-letter parameter name was dropped and the 40-letter one kept, which leaves one of
    // two.
    EXPECT_EQ(list[3]["params"].size(), 1u);
    EXPECT_EQ(list[4]["params"].size(), 25u);
    EXPECT_TRUE(list[4]["user_properties"].empty());  // set after those events
    EXPECT_EQ(list[5]["user_properties"]["glimmerqa"]["value"].get<std::string>().size(), 36u);
}

TEST_F(BackendFixture, AnEventQueuedOfflineIsDeliveredWhenTheBackendComesUp) {
    std::string queue = (tmp.path() / "q.jsonl").string();
    // Port and base URL are read before the backend is destroyed, because the endpoint keeps
    // pointing at them and the later backend has to come back on the same port.
    int port = backend->port();
    std::string base = backend->baseUrl();
    http.reset();
    backend.reset();  // offline
    http = std::make_unique<bw::HttpClient>(engine.log());
    bw::ServicesConfig::Analytics cfg;
    cfg.endpoint = base + "/mp/collect";
    {
        bw::Analytics a(*http, engine.log(), queue);
        a.configure(cfg, "c");
        a.SetUserProperty("levelPlayed", "0");
        a.LogEvent("inMenu1stTime");
        a.tick(0);
        a.tick(1);
        http->waitIdle(10);
        // Two entries wait, yet only one event is listed in the end: the property is not an event
        // of its own and arrives inside the event's user_properties.
        EXPECT_EQ(a.queued(), 2u);  // the property and the event wait
        EXPECT_FALSE(a.uploading());
    }  // the game is closed while offline
    bw::BackendOptions o;
    o.dataDir = dataDir;
    o.contentDir = contentDir;
    // Started by hand and not through restart(), which sets no port and would also replace the
    // HTTP client.
    o.port = port;
    std::string error;
    backend = bw::ServicesBackend::start(o, &error);
    ASSERT_TRUE(backend) << error;
    bw::Analytics a(*http, engine.log(), queue);  // the next run reads the queue file
    a.configure(cfg, "c");
    // Checked before any tick, so both entries must have been read from the queue file.
    EXPECT_EQ(a.queued(), 2u);
    a.tick(0);
    ASSERT_TRUE(http->waitIdle(10));
    EXPECT_EQ(a.queued(), 0u);
    json list = getJson("/debug/events.json");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["name"], "inMenu1stTime");
    EXPECT_EQ(list[0]["user_properties"]["levelPlayed"]["value"], "0");
}

TEST_F(BackendFixture, TheServicesSystemStartsItsOwnBackendAndTakesDeepLinks) {
    backend.reset();
    // A number is not a valid database setting. The file has to exist before install, and the
    // system is expected to log that it uses embedded services instead of failing.
    bw::test::writeFile(std::filesystem::path(dataDir) / "services.json", R"({"database": 12})");
    bw::ServicesSetup setup;
    setup.dataDir = dataDir;
    setup.contentDir = contentDir;
    bw::Engine game;
    // Attached before install so that messages logged during installation are captured too.
    bw::test::LogCapture gameLog(game);
    auto& s = bw::ServicesSystem::install(game, setup);
    EXPECT_TRUE(gameLog.contains("every service is embedded"));
    ASSERT_TRUE(s.backend());
    // Names are escaped as one path segment: the space becomes %20, and the slash in the object
    // name below becomes %2F.
    EXPECT_EQ(s.databaseUrl("Ann Lee"), s.backend()->baseUrl() + "/Ann%20Lee.json");
    EXPECT_EQ(s.storageObjectUrl("videos/bus1.mp4"),
              s.backend()->baseUrl() + "/v0/b/brindlewick.appspot.com/o/videos%2Fbus1.mp4?alt=media");
    std::string status;
    s.CheckDependencies([&](const std::string& st) { status = st; });
    ASSERT_TRUE(s.http().waitIdle(10));
    EXPECT_EQ(status, "Available");

    std::vector<std::string> links;
    s.receiveDeepLink("https://brindlewick.page.link/first");
    game.stepFrames(1);  // no listener yet: the link waits
    s.addDeepLinkListener([&](const std::string& l) { links.push_back(l); });
    bw::test::writeFile(std::filesystem::path(dataDir) / "deep_links", "https://x/second\nhttps://x/third\n");
    // Links written to the file are picked up while frames run. The sleep lets real time pass
    // between frames; the loop ends at three links or after 100 rounds, about a second of
    // sleeping.
    for (int i = 0; i < 100 && links.size() < 3; ++i) {
        game.stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The early link comes first and once, followed by the file's lines in their order.
    EXPECT_EQ(links, (std::vector<std::string>{"https://brindlewick.page.link/first", "https://x/second",
                                               "https://x/third"}));
}

}  // namespace
