/*
 * Sends HTTP requests to a running services backend and checks the status, JSON and stored effects
 * of its answers, for the database, the file store, remote config and event collection. The
 * fixture holds the shared state: the backend, the HTTP client and the data and content folders.
 * Requests go through call(), or getJson() where only the parsed body matters, and writes from one
 * request are what later ones read. Tests about persistence or a changed data folder go through
 * restart(), so whatever the new backend should find must be on disk before that call.
 */
#include <sqlite3.h>

#include "services_fixture.h"

namespace {

using bw::test::BackendFixture;
using nlohmann::json;

// The steps share one database and run in order, so many rows depend on earlier ones. For example,
// PATCH changes userScore from 42 to 50 and keeps userName, then a PUT on the child path sets it
// to 7, which the next GET of the parent shows. Moving or removing a write changes the answers
// expected further down.
TEST_F(BackendFixture, DatabaseAnswersLikeTheHostedRestForm) {
    struct Step {
        const char* method;
        const char* path;
        const char* body;
        long status;
        const char* answer;  // exact JSON, "" not checked, "!" an {"error"} body
    } steps[] = {
        {"GET", "/nobody.json", "", 200, "null"},
        {"PUT", "/Ann%20Lee.json", R"({"userName":"Ann Lee","userScore":42})", 200,
         R"({"userName":"Ann Lee","userScore":42})"},
        {"GET", "/Ann%20Lee.json", "", 200, R"({"userName":"Ann Lee","userScore":42})"},
        {"GET", "/Ann%20Lee/userScore.json", "", 200, "42"},
        {"PATCH", "/Ann%20Lee.json", R"({"userScore":50})", 200, R"({"userScore":50})"},
        {"GET", "/Ann%20Lee.json", "", 200, R"({"userName":"Ann Lee","userScore":50})"},
        {"PUT", "/Ann%20Lee/userScore.json", "7", 200, "7"},
        {"GET", "/Ann%20Lee.json", "", 200, R"({"userName":"Ann Lee","userScore":7})"},
        {"PUT", "/list.json", "[1,2,3]", 200, "[1,2,3]"},
        {"GET", "/list.json", "", 200, "[1,2,3]"},
        {"PUT", "/list/1.json", R"({"deep":true})", 200, ""},
        {"GET", "/list.json", "", 200, R"([1,{"deep":true},3])"},
        {"DELETE", "/list.json", "", 200, "null"},
        {"GET", "/list.json", "", 200, "null"},
        {"PUT", "/a%2Fb.json", "1", 400, "!"},  // an escaped slash is a key character
        {"PUT", "/a.b.json", "1", 400, "!"},    // so is a dot
        {"PUT", "/x%23y.json", "1", 400, "!"},
        {"PUT", "/ok.json", R"({"bad$key":1})", 400, "!"},
        {"PUT", "/ok.json", R"({"userName": )", 400, "!"},
        {"GET", "/ok.json", "", 200, "null"},  // nothing of the refused writes arrived
        {"PUT", "/silent.json?print=silent", "1", 204, ""},
        {"GET", "/silent.json", "", 200, "1"},
        {"GET", "/x.json?limitToFirst=2", "", 400, "!"},  // a limit needs orderBy
    };
    for (const auto& s : steps) {
        auto r = call(s.method, s.path, s.body);
        SCOPED_TRACE(std::string(s.method) + " " + s.path);
        EXPECT_EQ(r.status, s.status) << r.body;
        if (std::string(s.answer) == "!") {
            // Ends the test here if the body is not an object, because indexing another kind of
            // JSON value by key would throw.
            ASSERT_TRUE(r.json.is_object()) << r.body;
            EXPECT_TRUE(r.json["error"].is_string());
        } else if (*s.answer) {
            // Both sides are parsed, so spacing and key order do not matter. With exceptions
            // turned off, a malformed body becomes a discarded value that equals nothing, and the
            // check fails with the body printed.
            EXPECT_EQ(json::parse(r.body, nullptr, false), json::parse(s.answer)) << r.body;
        }
    }
    // Pins the key length limit from both sides: 769 characters are refused, and substr(1) leaves
    // 768, which are accepted.
    std::string longKey(769, 'k');
    EXPECT_EQ(call("PUT", "/" + longKey + ".json", "1").status, 400);
    EXPECT_EQ(call("PUT", "/" + longKey.substr(1) + ".json", "1").status, 200);
}

TEST_F(BackendFixture, PostMakesTimeOrderedNames) {
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) {
        auto r = call("POST", "/log.json", std::to_string(i));
        ASSERT_EQ(r.status, 200);
        names.push_back(json::parse(r.body)["name"].get<std::string>());
        EXPECT_EQ(names.back().size(), 20u);
    }
    // is_sorted lets equal neighbours pass; a repeated name is caught by the count below, since
    // two posts under one name would leave fewer than five entries.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    json all = getJson("/log.json");
    ASSERT_EQ(all.size(), 5u);
    // The bodies were the loop counters, so the fourth name must hold 3. This ties each name to
    // its own post and not just to the right number of entries.
    EXPECT_EQ(all[names[3]], 3);
}

TEST_F(BackendFixture, QueriesOrderFilterLimitAndShallow) {
    // di and ed share a score on purpose, so that the limit queries also show how ties are
    // ordered.
    const std::pair<const char*, int> scores[] = {
        {"ann", 40}, {"bo", 90}, {"cy", 10}, {"di", 70}, {"ed", 70}};
    for (auto [name, score] : scores)
        call("PUT", "/s/" + std::string(name) + ".json",
             json({{"userName", name}, {"userScore", score}}).dump());
    struct Case {
        const char* query;
        // Listed alphabetically, because a parsed JSON object iterates by key and not in query
        // order. By score the order is cy 10, ann 40, di 70, ed 70, bo 90: the tie goes by key, so
        // limitToLast=2 picks ed and bo, written here as bo, ed. Both bounds are inclusive, as
        // endAt=40 keeping ann shows.
        std::vector<std::string> keys;
    } cases[] = {
        {"orderBy=%22userScore%22&limitToLast=2", {"bo", "ed"}},
        {"orderBy=%22userScore%22&limitToFirst=2", {"ann", "cy"}},
        {"orderBy=%22userScore%22&startAt=50", {"bo", "di", "ed"}},
        {"orderBy=%22userScore%22&endAt=40", {"ann", "cy"}},
        {"orderBy=%22userScore%22&equalTo=70", {"di", "ed"}},
        {"orderBy=%22%24key%22&startAt=%22c%22&endAt=%22d~%22", {"cy", "di"}},
    };
    for (const auto& c : cases) {
        json r = getJson("/s.json?" + std::string(c.query));
        std::vector<std::string> keys;
        for (auto& [k, v] : r.items()) keys.push_back(k);
        EXPECT_EQ(keys, c.keys) << c.query;
    }
    // A shallow read replaces each child object with true, while a plain value, as in the next
    // check, comes back as it is.
    json shallow = getJson("/s.json?shallow=true");
    EXPECT_EQ(shallow, json({{"ann", true}, {"bo", true}, {"cy", true}, {"di", true}, {"ed", true}}));
    EXPECT_EQ(getJson("/s/bo/userScore.json?shallow=true"), 90);
    EXPECT_EQ(call("GET", "/s.json?orderBy=userScore").status, 400);  // orderBy takes a quoted path
}

TEST_F(BackendFixture, TheDatabaseOutlivesARestartAndIsSeededOnce) {
    // Nothing in this test wrote bus1: it comes from the seed, which has to be in place before the
    // delete below can mean anything.
    json bus1 = getJson("/bus1.json");
    EXPECT_EQ(bus1["vlink"], "videos/bus1.mp4");
    EXPECT_EQ(bus1["pid"], "a");
    call("PUT", "/kept.json", R"({"v":1})");
    call("DELETE", "/bus1.json");
    restart();
    EXPECT_EQ(getJson("/kept.json"), json({{"v", 1}}));
    EXPECT_TRUE(getJson("/bus1.json").is_null());  // the seed does not come back over the player's data
    EXPECT_EQ(getJson("/bus2.json")["pid"], "b");
    EXPECT_EQ(backend->databaseIntegrity(), "ok");
}

TEST_F(BackendFixture, FileStoreServesContentFilesOnly) {
    struct Case {
        const char* path;
        long status;
        const char* body;
    } cases[] = {
        {"/v0/b/brindlewick.appspot.com/o/aicardata3c1.xml?alt=media", 200, "<recording/>"},
        {"/v0/b/brindlewick.appspot.com/o/videos%2Fbus1.mp4?alt=media", 200, "not really a video"},
        {"/v0/b/brindlewick.appspot.com/o/aicardata9c1.xml?alt=media", 404, nullptr},
        {"/v0/b/brindlewick.appspot.com/o/..%2F..%2Fsecret.txt?alt=media", 404, nullptr},
        {"/v0/b/brindlewick.appspot.com/o/%2Fetc%2Fpasswd?alt=media", 404, nullptr},
    };
    for (const auto& c : cases) {
        auto r = call("GET", c.path);
        EXPECT_EQ(r.status, c.status) << c.path;
        // A null body marks the refused rows. Their error is an object with a numeric code, unlike
        // the database's errors, which are plain strings.
        if (c.body) {
            EXPECT_EQ(r.body, c.body) << c.path;
        } else {
            ASSERT_TRUE(r.json.is_object()) << r.body;
            EXPECT_EQ(r.json["error"]["code"], 404);
        }
    }
    auto xml = call("GET", cases[0].path);
    EXPECT_EQ(xml.header("content-type"), "application/xml");
}

TEST_F(BackendFixture, RemoteConfigAnswersFromTheTemplateAndTheDataFolderOverrides) {
    // The status check is an EXPECT because gtest's ASSERT macros return without a value and
    // cannot be used in a lambda that returns JSON.
    auto fetch = [&] {
        auto r =
            call("POST", "/v1/projects/brindlewick/namespaces/firebase:fetch", R"({"appInstanceId":"x"})");
        EXPECT_EQ(r.status, 200) << r.body;
        return json::parse(r.body);
    };
    json a = fetch();
    EXPECT_EQ(a["state"], "UPDATE");
    EXPECT_EQ(a["entries"], json({{"Addelay", "45"}, {"rinlevels", "2_5"}}));
    // Written while the backend is running, with no restart. The override replaces the template's
    // whole set instead of merging with it: rinlevels is gone from the next answer.
    bw::test::writeFile(std::filesystem::path(dataDir) / "remote_config.json",
                        R"({"parameters": {"Addelay": {"defaultValue": {"value": "12"}}}})");
    EXPECT_EQ(fetch()["entries"], json({{"Addelay", "12"}}));  // read again at every fetch
}

TEST_F(BackendFixture, CollectStoresEventsForTheDebugList) {
    auto r = call("POST", "/mp/collect?measurement_id=G-X",
                  R"({"client_id":"c1","user_properties":{"LVP":{"value":"3"}},
                      "events":[{"name":"level_up","params":{"level":3}},{"name":"share","params":{}}]})");
    EXPECT_EQ(r.status, 204);
    EXPECT_EQ(call("POST", "/mp/collect", "not json").status, 204);  // dropped, like the hosted collector
    json list = getJson("/debug/events.json");
    // Two events from one request become two entries, each carrying that request's client_id and
    // user_properties. The count also shows that the malformed post stored nothing.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["name"], "level_up");
    EXPECT_EQ(list[0]["params"]["level"], 3);
    EXPECT_EQ(list[0]["client_id"], "c1");
    EXPECT_EQ(list[1]["user_properties"]["LVP"]["value"], "3");
    EXPECT_EQ(getJson("/debug/events.json?name=share").size(), 1u);
}

// The game's exit stops the listening first and tears down the rest meanwhile: no new connection is
// taken after that, asking twice is harmless, and what was written before is kept.
TEST_F(BackendFixture, ABackendThatStoppedListeningTakesNoNewConnectionsAndKeepsItsData) {
    ASSERT_EQ(call("PUT", "/kept.json", "7").status, 200);
    http.reset();  // its kept-alive connection closes
    backend->stopListening();
    backend->stopListening();
    // A fresh client has no open connection to reuse, so the next request must make a new one.
    http = std::make_unique<bw::HttpClient>(engine.log());
    bw::HttpResponse refused = call("GET", "/kept.json");
    // Status 0 means that no HTTP answer arrived at all, as opposed to an error status sent by the
    // server.
    EXPECT_EQ(refused.status, 0) << refused.body;
    EXPECT_FALSE(refused.ok());
    restart();
    EXPECT_EQ(getJson("/kept.json"), 7);
}

TEST_F(BackendFixture, ASecondBackendOnTheSamePortIsRefused) {
    bw::BackendOptions o;
    o.dataDir = dataDir;
    o.contentDir = contentDir;
    // Takes the port the fixture's backend is already listening on, which guarantees the clash.
    o.port = backend->port();
    std::string error;
    EXPECT_FALSE(bw::ServicesBackend::start(o, &error));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
}

// The stores are opened on a thread of their own: files that cannot be opened still leave a server
// that answers every request for a store with the reason, instead of requests that wait for ever,
// and still serves what needs no store; and it says so once.
TEST_F(BackendFixture, StoresThatCannotBeOpenedMakeEveryAnswerForThemTheReason) {
    dataDir = (tmp.path() / "unusable").string();
    // A directory under the database's file name makes SQLite's open fail. It has to exist before
    // restart(), which opens the stores from the new dataDir.
    std::filesystem::create_directories(tmp.path() / "unusable" / "services_db.sqlite");  // a folder
    restart();
    struct Case {
        const char* method;
        const char* path;
        const char* body;
        long status;
    } cases[] = {
        {"GET", "/scores.json", "", 503},
        {"PUT", "/scores.json", "1", 503},
        {"GET", "/v0/b/brindlewick.appspot.com/scores.json", "", 503},  // not a file: the database's
        {"POST", "/mp/collect", R"({"client_id":"c","events":[{"name":"e"}]})", 503},
        {"GET", "/debug/events.json", "", 503},
        {"GET", "/v0/b/brindlewick.appspot.com/o/aicardata3c1.xml?alt=media", "", 200},
        {"POST", "/v1/projects/brindlewick/namespaces/firebase:fetch", R"({"appInstanceId":"x"})", 200},
    };
    for (const auto& c : cases) {
        bw::HttpResponse r = call(c.method, c.path, c.body);
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        EXPECT_EQ(r.status, c.status) << r.body;
        if (c.status == 503) {
            EXPECT_NE(r.error.find("the services database cannot be opened"), std::string::npos) << r.error;
        }
    }
    EXPECT_NE(backend->databaseIntegrity().find("cannot be opened"), std::string::npos);
    // Five of the requests above were answered with 503, yet exactly one line may be logged, and
    // it names the file.
    auto lines = backend->takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("services_db.sqlite"), std::string::npos) << lines[0];
}

}  // namespace
