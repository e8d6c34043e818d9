/*
 * Runs Firebase_Manager_bs in a test world with its own data directory and checks start-up, remote
 * values, events and deep links. A test first writes its remote template or services settings,
 * then adds the manager and steps frames until readingDone turns 1 or the log shows a failure. The
 * table tests skip the fetch and feed values straight into the reading. Much of the manager's
 * state is static, so those tests reset the statics and bind the engine slot again before each
 * case. Events are checked both in the manager's own sent list and in what the backend received.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "core/GameStatics.h"
#include "core/level/CurrentSelection.h"
#include "core/level/EngineSlot.h"
#include "core/level/PreLevelFail.h"
#include "core/pieces/PoliceCar_Gameconfigs.h"
#include "core/progress/PlayerPrefs.h"
#include "monetisation/ads/AdManager.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "tests/support/test_world.h"

namespace {

using F = Firebase_Manager_bs;
using Values = std::map<std::string, std::string, std::less<>>;

struct OnlineFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse: the directory must exist before
    // dataDir is derived from it, and it outlives the world that uses it.
    bw::test::TempDir tmp;
    std::string dataDir = (tmp.path() / "data").string();
    std::optional<bw::test::TestWorld> world;
    bw::Engine* engine = nullptr;
    bw::test::LogCapture* log = nullptr;
    bw::ServicesSystem* services = nullptr;
    // Owned by the engine's object, not by the fixture, so it is dropped before the world goes.
    F* fm = nullptr;

    void SetUp() override { boot(); }
    void TearDown() override { shutDown(); }

    // Can be called again after shutDown(). dataDir stays the same, so stored preferences carry
    // over and the second boot acts as a later launch on the same device.
    void boot(const std::string& servicesJson = "") {
        std::filesystem::create_directories(dataDir);
        // The settings have to be on disk before the world below is built with this directory. An
        // empty argument writes nothing and leaves an existing file in place.
        if (!servicesJson.empty())
            std::ofstream(std::filesystem::path(dataDir) / "services.json") << servicesJson;
        bw::ServicesSetup setup;
        setup.contentDir = (tmp.path() / "content").string();
        world.emplace(bw::test::WorldOptions{.dataDir = dataDir, .bindEngineSlot = true, .services = setup});
        engine = &world->engine();
        log = &world->log();
        services = engine->system<bw::ServicesSystem>();
    }
    // engine, log and services still hold their old addresses afterwards and must not be used
    // until boot() fills them again.
    void shutDown() {
        fm = nullptr;
        world.reset();
    }
    // Each pair becomes a parameter with a default value: needtoWaitRate = no is written as
    // {"parameters": {"needtoWaitRate": {"defaultValue": {"value": "no"}}}}. Call it before the
    // manager starts its fetch.
    void remoteTemplate(const Values& values) {
        nlohmann::json params = nlohmann::json::object();
        for (auto& [k, v] : values) params[k] = {{"defaultValue", {{"value", v}}}};
        std::ofstream(std::filesystem::path(dataDir) / "remote_config.json")
            << nlohmann::json({{"parameters", params}});
    }
    void addManager() { fm = engine->CreateObject("Firebase_Manager_bs")->AddComponent<F>(); }
    // Frames until the condition holds, giving the network real time between them.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        // Real time passes only while a request is in flight; the cap turns a condition that never
        // comes true into a false result instead of a hang.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine->stepFrames(1);
            if (services->http().inFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Values applied the way the launch applies them.
    bool read(const Values& values) {
        // The order matters: fetched values count only once activated, and the reading looks at
        // the activated ones. The manager must have been added, since fm is used directly.
        services->remoteConfig().setFetchedForTest(values);
        services->remoteConfig().Activate();
        return fm->ReadRemoteConfig();
    }
    // Asks the backend for the events it has received. The callback writes into a local, so the
    // wait has to finish before the return. A body that is not JSON gives a discarded value
    // instead of an exception.
    nlohmann::json collected() {
        nlohmann::json out;
        services->http()
            .send(bw::HttpRequest::get(services->backend()->baseUrl() + "/debug/events.json"))
            .then([&](const bw::HttpResponse& r) { out = nlohmann::json::parse(r.body, nullptr, false); });
        services->http().waitIdle(10);
        return out;
    }
};

TEST_F(OnlineFixture, TheLaunchChecksFetchesReadsAndLetsTheMenuLoad) {
    remoteTemplate({{"prolevelmessage", "Unlock 10 levels|Then race"}, {"needtoWaitRate", "no"}});
    addManager();
    // Stops just short of the 2 s mark to show that the check has not run early.
    engine->stepSeconds(1.9);
    EXPECT_FALSE(F::isInitDone);  // the check starts 2 s after the first frame
    ASSERT_TRUE(runUntil([&] { return fm->readingDone == 1; }));
    EXPECT_TRUE(F::isInitDone);
    EXPECT_TRUE(F::firebaseInitialized);
    EXPECT_EQ(AdManager::nowMenuCanLoad, 1);
    // The bar in the remote text becomes a line break, and the number of levels, 10, is taken from
    // the same sentence.
    EXPECT_EQ(F::ProLevelText, "Unlock 10 levels\nThen race");
    EXPECT_EQ(F::ProLevel_requireLevels, 10);
    EXPECT_FALSE(F::NeedtoWaitRate);
    // Stored on the first launch; the second launch at the end of this test finds it and leaves
    // out the first-game log line.
    EXPECT_EQ(PlayerPrefs::GetInt("firstTimePlayingGame"), 100);
    for (const char* line : {"firstTimePlayingGame___", "RemoteConfig done..!", "ActivateFetched////",
                             "Remote Config REading Done..!"})
        EXPECT_TRUE(log->contains(line)) << line;

    // The property goes up with the first event after it.
    F::fireInMenu(0);
    // Events are sent in the background, so the queue must be empty before the backend is asked
    // what it holds.
    ASSERT_TRUE(runUntil([&] { return services->analytics().queued() == 0; }));
    auto events = collected();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "screen_view");
    EXPECT_EQ(events[0]["params"]["firebase_screen"], "menu1");
    EXPECT_EQ(events[1]["name"], "inMenu1stTime");
    EXPECT_EQ(events[1]["user_properties"]["levelPlayed"]["value"], "0");

    // The next launch on this device does not count as a first game.
    shutDown();
    boot();
    addManager();
    ASSERT_TRUE(runUntil([&] { return fm->readingDone == 1; }));
    EXPECT_FALSE(log->contains("firstTimePlayingGame___"));
}

TEST_F(OnlineFixture, UnavailableServicesLeaveEverythingUnstarted) {
    shutDown();
    // Nothing is expected to listen on port 1 of the loopback address, so the connection fails
    // without any outside network.
    boot(R"({"database": "http://127.0.0.1:1"})");
    addManager();
    // The result is not used, because the next line checks the log itself and reports the failure
    // there.
    runUntil([&] { return log->contains("Could not resolve all Firebase dependencies"); }, 3000);
    EXPECT_TRUE(log->contains("Could not resolve all Firebase dependencies: UnavailableOther"));
    // Goes beyond the 2 s at which a normal launch starts its check, so a late start would show.
    engine->stepSeconds(3);
    EXPECT_FALSE(F::isInitDone);
    EXPECT_FALSE(F::firebaseInitialized);
    EXPECT_EQ(fm->readingDone, 0);
    EXPECT_EQ(AdManager::nowMenuCanLoad, 0);
    F::fireLCompleted(1);
    EXPECT_TRUE(log->contains("fire not inited fireLCompleted"));
}

TEST_F(OnlineFixture, RemoteValuesInTheirForms) {
    addManager();
    engine->stepFrames(1);
    struct Case {
        const char* what;
        Values values;
        std::function<void()> check;
    } cases[] = {
        {"15 wins over the 1 and 5 it also holds",
         {{"prolevelmessage", "Finish 15 levels|Then race for the cup"}},
         [] {
             EXPECT_EQ(F::ProLevelText, "Finish 15 levels\nThen race for the cup");
             // The digits 1 and 5 also occur inside 15, so a search that stopped at the first
             // single digit would give the wrong number.
             EXPECT_EQ(F::ProLevel_requireLevels, 15);
         }},
        {"a sentence with 3",
         {{"prolevelmessage", "Win 3 races"}},
         [] { EXPECT_EQ(F::ProLevel_requireLevels, 3); }},
        {"no digits keep the number",
         {{"prolevelmessage", "Coming soon"}},
         [] { EXPECT_EQ(F::ProLevel_requireLevels, 0); }},
        {"No", {{"needtoWaitRate", "No"}}, [] { EXPECT_FALSE(F::NeedtoWaitRate); }},
        {"FALSE", {{"needtoWaitRate", "FALSE"}}, [] { EXPECT_FALSE(F::NeedtoWaitRate); }},
        {"yes", {{"needtoWaitRate", "yes"}}, [] { EXPECT_TRUE(F::NeedtoWaitRate); }},
        {"nothing contains no", {{"needtoWaitRate", "nothing"}}, [] { EXPECT_FALSE(F::NeedtoWaitRate); }},
        {"step and rate",
         {{"fixedFrameUpdate", "0.0166_60"}},
         [] {
             EXPECT_FLOAT_EQ(PoliceCar_Gameconfigs::myfixedDeltaTime, 0.0166f);
             // The value is split at the underscore: 0.0166 is the step and 60 the frame rate.
             EXPECT_EQ(PoliceCar_Gameconfigs::mytargetFrameRate, 60);
         }},
        {"step only",
         {{"fixedFrameUpdate", "0.03"}},
         [] {
             EXPECT_FLOAT_EQ(PoliceCar_Gameconfigs::myfixedDeltaTime, 0.03f);
             // With no underscore there is no second part, and the rate keeps the value it has
             // after the reset.
             EXPECT_EQ(PoliceCar_Gameconfigs::mytargetFrameRate, 60);
         }},
        {"a bad step changes nothing",
         {{"fixedFrameUpdate", "x_50"}},
         [] {
             // A step that does not parse discards the whole value: the 50 behind the underscore
             // is not taken either, and both settings stay at 0.02 and 60.
             EXPECT_FLOAT_EQ(PoliceCar_Gameconfigs::myfixedDeltaTime, 0.02f);
             EXPECT_EQ(PoliceCar_Gameconfigs::mytargetFrameRate, 60);
         }},
        {"installgame appends",
         {{"installgame", "com.a_com.b_com.c"}},
         [] {
             // Split at underscores with the order kept; the dots belong to the names.
             EXPECT_EQ(F::installGametoSaveLife, (std::vector<std::string>{"com.a", "com.b", "com.c"}));
         }},
        {"promotion levels as text",
         {{"BwkVInThisPage", "1_3_5"}},
         [] {
             EXPECT_EQ(F::bwkVinThisLevels, (std::vector<std::string>{"1", "3", "5"}));
         }},
        {"flags",
         {{"needbanner", "x"}, {"fexitAd", "abc"}, {"onEPageShownAd", "true"}},
         [] {
             // The single letter "x" is enough to switch this flag on, unlike the exit flag below,
             // which looks at the length.
             EXPECT_TRUE(F::needBanner);
             EXPECT_FALSE(F::fullyExitAd);  // needs more than 3 characters
             EXPECT_TRUE(F::onExitpageShownAd);
         }},
        {"videos for the next level",
         {{"VForNextLevel", "7"}},
         [] { EXPECT_EQ(PreLevelFail::requiredVideosToLC, 7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The statics outlive the world, so without the reset a value from one row would decide
        // the next. The row without digits, for one, expects 0 and not the 3 read before it. The
        // engine slot is bound again after the reset.
        resetGameStatics();
        EngineSlot::bind(engine);
        // Put back by hand so that a 1 afterwards can only come from this reading.
        fm->readingDone = 0;
        EXPECT_TRUE(read(c.values));
        EXPECT_EQ(fm->readingDone, 1);
        c.check();
    }
}

TEST_F(OnlineFixture, AnIntThatDoesNotParseEndsTheReadingThere) {
    addManager();
    engine->stepFrames(1);
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"rcoins", "lots"}, {"rinlevels", "2_x_9"}, {"VForNextLevel", "5.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        resetGameStatics();
        EngineSlot::bind(engine);
        fm->readingDone = 0;
        // The two extra keys are valid; they show whether the reading went on after the bad one.
        EXPECT_FALSE(read({{c.key, c.value}, {"needbanner", "yes"}, {"needVAdBWK", "yes"}}));
        EXPECT_EQ(fm->readingDone, 0);
        EXPECT_FALSE(F::needBanner);  // a later key
        // The menu stays shut, because its permission is given only by a reading that gets
        // through.
        EXPECT_EQ(AdManager::nowMenuCanLoad, 0);
    }
    // Addelay counts from two characters on; exita with "rew" preloads nothing.
    resetGameStatics();
    EngineSlot::bind(engine);
    // Lines left by the cases above must not satisfy the log checks that follow.
    log->lines.clear();
    EXPECT_TRUE(read({{"Addelay", "5"}, {"exita", "rewarded"}}));
    EXPECT_FALSE(log->contains("Loading IronSource ExitA"));
    EXPECT_FALSE(read({{"Addelay", "xy"}}));  // two characters are read, and fail
    // This value does not contain "rew", so the exit ad is loaded in advance.
    EXPECT_TRUE(read({{"exita", "interstitial"}}));
    EXPECT_TRUE(log->contains("Loading IronSource ExitA"));
}

TEST_F(OnlineFixture, EventsTheirGuardsAndTheirNames) {
    addManager();
    // A single frame is far short of the 2 s start, so the services are not ready for the calls
    // below.
    engine->stepFrames(1);
    log->lines.clear();
    F::fireLCompleted(2);
    F::fireShare();
    EXPECT_TRUE(log->contains("fire not inited fireLCompleted"));
    // Two events were fired but one is in the list: the guarded one was dropped, not kept for
    // later.
    ASSERT_EQ(F::sentEvents.size(), 1u);
    EXPECT_EQ(F::sentEvents[0].name, "share");  // unguarded: sent before the services are ready

    ASSERT_TRUE(runUntil([&] { return F::isInitDone; }));
    F::sentEvents.clear();
    F::fireInMenu(0);
    // The second visit is reported differently: the first gives menu1 and inMenu1stTime, this one
    // menu2 and inMenuPage.
    F::fireInMenu(0);
    CurrentSelection::SelectedLevelTemp = 4;
    PoliceCar_Gameconfigs::inGameWentCounter = 0;
    F::fireQuit(false);
    F::currentReason = failCoz::water;
    // Replaces water before any failure is sent, so both failures below report time.
    F::currentReason = failCoz::time;
    F::fireLFail(1, F::currentReason);
    F::fireLFail(1, F::currentReason);  // a failure no part gave a reason for repeats the last one
    std::vector<std::string> names;
    // Screen views get their screen added to the name, as in screen_view:menu1; events without
    // that parameter are listed by name alone.
    for (auto& e : F::sentEvents)
        names.push_back(e.name +
                        (e.param("firebase_screen").empty() ? "" : ":" + e.param("firebase_screen")));
    EXPECT_EQ(names, (std::vector<std::string>{"screen_view:menu1", "inMenu1stTime", "screen_view:menu2",
                                               "inMenuPage", "quitAt", "level_end", "level_end"}));
    // The two menu visits fill positions 0 to 3, so quitAt is at 4. Its text joins the selected
    // level, 4, and the in-game counter, 0.
    EXPECT_EQ(F::sentEvents[4].param("at"), "4_0");
    EXPECT_EQ(F::sentEvents[6].param("failcoz"), "time");

    // Integer parameters arrive as numbers, text as text.
    ASSERT_TRUE(runUntil([&] { return services->analytics().queued() == 0; }));
    auto events = collected();
    ASSERT_FALSE(events.empty());
    const auto& last = events.back();
    EXPECT_EQ(last["name"], "level_end");
    // Checked on the received JSON, since a number sent as text would look the same in the local
    // list.
    EXPECT_TRUE(last["params"]["level"].is_number_integer());
    EXPECT_EQ(last["params"]["failcoz"], "time");
}

TEST_F(OnlineFixture, DeepLinksCarryPromotionCodesAndTheTesterWord) {
    // Both codes are configured but the link carries only the first, so the cars are unlocked and
    // the levels are not.
    remoteTemplate({{"cpromocode", "SPRINGBUS"}, {"lpromocode", "ALLROADS"}});
    // The link arrives before the manager exists, so it has to be held until the manager asks for
    // it.
    services->receiveDeepLink("https://brindlewick.page.link/?code=SPRINGBUS&who=glimmerqa");
    addManager();
    ASSERT_TRUE(runUntil([&] { return fm->readingDone == 1; }));
    EXPECT_EQ(F::myDynamicLink, "https://brindlewick.page.link/?code=SPRINGBUS&who=glimmerqa");
    EXPECT_TRUE(F::bwkTester);
    // The tester word in the link is also stored as a key; the next test starts from that key
    // without any link.
    EXPECT_EQ(PlayerPrefs::GetInt("glimmerqa"), 1000);
    EXPECT_TRUE(log->contains("Received dynamic link https://brindlewick.page.link/?code=SPRINGBUS"));
    engine->stepSeconds(5.5);  // checkPromo runs 5 s after the reading
    // The last toast on screen: the cars' (the levels' would follow it, but that code is not in the link).
    EXPECT_EQ(bw::UISystem::of(*engine).toastText(), "Congratulation..!\nAll Cars are unlocked..! Enjoy..!");
}

TEST_F(OnlineFixture, TheTesterKeyAloneSetsTesterMode) {
    // Must be stored before the manager is added, because the manager looks for it while starting.
    PlayerPrefs::SetInt("glimmerqa", 1000);
    addManager();
    engine->stepFrames(2);
    EXPECT_TRUE(F::bwkTester);
    EXPECT_EQ(F::myDynamicLink, "noDynamicLink");
}

}  // namespace
