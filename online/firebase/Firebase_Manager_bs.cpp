/*
 * Drives the service launch and sends the game's analytics. Start schedules a dependency check
 * whose answer sets isInitDone; Update sees the flag, requests the remote configuration, and once
 * that request has ended activates and reads the values and may start the ads. Event functions
 * build a name and text parameters and pass them to send, which logs, forwards and records them.
 * The flags between these stages are static, so callbacks need no live manager to set them.
 */
#include "Firebase_Manager_bs.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "core/level/CurrentSelection.h"
#include "core/level/EngineSlot.h"
#include "core/pieces/PoliceCar_Gameconfigs.h"
#include "core/progress/PlayerPrefs.h"
#include "platform/services/services.h"

namespace {

// Null when no engine is bound or it has no services system; callers treat that as services being
// absent.
bw::ServicesSystem* services() {
    return EngineSlot::current ? EngineSlot::current->system<bw::ServicesSystem>() : nullptr;
}

bool inPlayScene() { return EngineSlot::current && EngineSlot::current->activeSceneName() == "Brindlewick"; }

// This is the stored level, 0 when nothing is stored. The level start event takes its number from
// the caller, and the level end events take theirs from CurrentSelection.
int currentLevel() { return PlayerPrefs::GetInt("CurrentLevel", 0); }

}  // namespace

const char* failCozName(failCoz reason) {
    switch (reason) {
        case failCoz::slipped:
            return "slipped";
        case failCoz::time:
            return "time";
        case failCoz::water:
            return "water";
        case failCoz::escape:
            return "escape";
    }
    return "slipped";
}

std::string Firebase_Manager_bs::SentEvent::param(std::string_view key) const {
    for (auto& [k, v] : params)
        if (k == key) return v;
    return {};
}

// ---------------------------------------------------------------------------------------------
// Analytics

void Firebase_Manager_bs::send(SentEvent e) {
    // Logging and the sentEvents record happen even without a services system; only the forwarding
    // needs one.
    std::string line = "analytics " + e.name;
    for (auto& [k, v] : e.params) line += " " + k + "=" + v;
    if (EngineSlot::current) EngineSlot::current->log().info(line);
    if (auto* s = services()) {
        bw::AnalyticsParams params;
        params.reserve(e.params.size());
        for (size_t i = 0; i < e.params.size(); ++i) {
            // The numeric flags run parallel to params, and a missing flag means text. In a
            // level_end event, level "12" is flagged and goes out as the integer 12, while failcoz
            // "water" stays a string. A new parameter needs its flag at the same position.
            bool number = i < e.numeric.size() && e.numeric[i];
            if (number)
                params.emplace_back(e.params[i].first, static_cast<int64_t>(std::strtoll(
                                                           e.params[i].second.c_str(), nullptr, 10)));
            else
                params.emplace_back(e.params[i].first, e.params[i].second);
        }
        s->analytics().LogEvent(e.name, params);
    }
    // Moved last, because the log line and the forwarded parameters are built from the same event.
    sentEvents.push_back(std::move(e));
}

void Firebase_Manager_bs::screen(const std::string& screenName, const std::string& screenClass) {
    send({"screen_view",
          {{"firebase_screen", screenName}, {"firebase_screen_class", screenClass}},
          {false, false}});
}

void Firebase_Manager_bs::setUserProperty(const std::string& name, const std::string& value) {
    if (EngineSlot::current) EngineSlot::current->log().info("analytics user property " + name + "=" + value);
    if (auto* s = services()) s->analytics().SetUserProperty(name, value);
}

void Firebase_Manager_bs::fireLStarted(int levelNumber, int selectedCar) {
    // Reset before the readiness check, so the count starts anew with each level even when no
    // event is sent. Two boost videos in one level give vcount 2 at its end, and the next start
    // returns it to 0.
    countWatchedVideo = 0;
    if (!isInitDone) {
        EngineSlot::trace("fire not inited fireLStarted");
        return;
    }
    send({"level_start",
          {{"level", std::to_string(levelNumber)}, {"car", std::to_string(selectedCar)}},
          {true, true}});
}

void Firebase_Manager_bs::fireLCompleted(int selectedCar) {
    if (!isInitDone) {
        EngineSlot::trace("fire not inited fireLCompleted");
        return;
    }
    send({"level_up",
          {{"level", std::to_string(CurrentSelection::SelectedLevelTemp)},
           {"car", std::to_string(selectedCar)},
           {"vcount", std::to_string(countWatchedVideo)}},
          {true, true, true}});
}

void Firebase_Manager_bs::fireLFail(int selectedCar, failCoz reasonOfFail) {
    if (!isInitDone) {
        EngineSlot::trace("fire not inited fireLFail");
        return;
    }
    send({"level_end",
          {{"level", std::to_string(CurrentSelection::SelectedLevelTemp)},
           {"car", std::to_string(selectedCar)},
           {"failcoz", failCozName(reasonOfFail)},
           {"vcount", std::to_string(countWatchedVideo)}},
          {true, true, false, true}});
}

void Firebase_Manager_bs::fireAnyEvent(const std::string& eventName) {
    if (!isInitDone) {
        EngineSlot::trace("fire not inited fireAnyEvent");
        return;
    }
    send({eventName, {}, {}});
}

void Firebase_Manager_bs::fireInMenu(int) {
    if (!isInitDone) {
        EngineSlot::trace("fire not inited fireInMenu");
        return;
    }
    if (!menuCame) {
        // The latch is set only when the event is really sent, so a visit before the services are
        // ready does not use up the first-time event. The level and car pages below follow the
        // same pattern with their own flags.
        menuCame = true;
        screen("menu1", "mC1");
        send({"inMenu1stTime", {}, {}});
    } else {
        screen("menu2", "mC2");
        send({"inMenuPage", {}, {}});
    }
}

void Firebase_Manager_bs::fireLS(int) {
    if (!isInitDone) {
        EngineSlot::trace("fire not inited fireLS");
        return;
    }
    if (!lSCame) {
        lSCame = true;
        screen("ls1", "lsC1");
        send({"inLevels1stTime", {}, {}});
    } else {
        screen("ls2", "lsC2");
        send({"inLevelsPage", {}, {}});
    }
}

void Firebase_Manager_bs::fireCS(int) {
    if (!isInitDone) {
        EngineSlot::trace("fire not inited fireCS");
        return;
    }
    if (!cSCame) {
        cSCame = true;
        screen("cs1", "csC1");
        send({"inCars1stTime", {}, {}});
    } else {
        screen("cs2", "csC2");
        send({"inCarsPage", {}, {}});
    }
}

// Sent without waiting for isInitDone, as are the exit and video-total events below.
void Firebase_Manager_bs::fireShare() { send({inPlayScene() ? "shareingame" : "share", {}, {}}); }

void Firebase_Manager_bs::fireExitVideo(bool watched) {
    // The scene and the watched flag choose one of four names. The two video names differ in
    // letter case (RVideo and Rvideo), and analytics treats names as case-sensitive, so keep the
    // spelling exactly.
    std::string name = watched ? (inPlayScene() ? "exitRVideoInGame" : "exitRvideoInMenu")
                               : (inPlayScene() ? "exitInLevel" : "exitInMenu");
    send({name, {{"level", std::to_string(currentLevel())}}, {true}});
}

void Firebase_Manager_bs::fireYesExitVideo(bool isNormal, bool isInGame) {
    std::string name =
        isInGame ? (isNormal ? "YesExitIngNV" : "YesExitIngRV") : (isNormal ? "YesExitNV" : "YesExitRV");
    send({name, {{"level", std::to_string(currentLevel())}}, {true}});
}

void Firebase_Manager_bs::fireQuit(bool notEvenOneLevel) {
    if (!isInitDone) {
        EngineSlot::trace("fire not inited fireQuit");
        return;
    }
    if (notEvenOneLevel) {
        send({"quitAt0LVL", {}, {}});
    } else {
        // Level 7 with a counter of 3 gives "7_3". The value is joined text, so its flag is false;
        // converting it to a number would stop at the underscore and lose the counter.
        send({"quitAt",
              {{"at", std::to_string(CurrentSelection::SelectedLevelTemp) + "_" +
                          std::to_string(PoliceCar_Gameconfigs::inGameWentCounter)}},
              {false}});
    }
}

void Firebase_Manager_bs::fireTotalVideos(const std::string& typee) {
    send({"totalVideosAds",
          {{"level", std::to_string(currentLevel())},
           {"type", typee},
           {"position", inPlayScene() ? "inGame" : "inPages"}},
          {true, false, false}});
}

// ---------------------------------------------------------------------------------------------
// Launch sequence

void Firebase_Manager_bs::Awake() {
    mee = this;
    EngineSlot::bind(&engine());
    getYoutubeLinksFromRest();
}

void Firebase_Manager_bs::Start() {
    // The key is stored by OnDynamicLink, so the tester mode carries over to later launches.
    if (PlayerPrefs::HasKey("glimmerqa")) bwkTester = true;
    // The check is started by method name, so renaming delayFireBaseSync means changing this
    // string too.
    Invoke("delayFireBaseSync", 2);
    if (BwkVideoStopObj) engine().DontDestroyOnLoad(BwkVideoStopObj.get());
    if (auto* s = services()) {
        bw::Ref<Firebase_Manager_bs> self(this);
        // The listener tests its reference before use, and the returned id is kept so that
        // OnDestroy can remove it.
        deepLinkListener_ = s->addDeepLinkListener([self](const std::string& link) {
            if (self) self->OnDynamicLink(link);
        });
    }
}

void Firebase_Manager_bs::OnDestroy() {
    if (deepLinkListener_)
        if (auto* s = services()) s->removeDeepLinkListener(deepLinkListener_);
    // Zero stands for no registration, so a repeated call removes nothing.
    deepLinkListener_ = 0;
}

void Firebase_Manager_bs::delayFireBaseSync() {
    auto* s = services();
    if (!s) {
        EngineSlot::trace("Could not resolve all Firebase dependencies: UnavailableOther");
        return;
    }
    // The answer only sets the flag; the manager polls it every frame.
    s->CheckDependencies([](const std::string& status) {
        if (status != "Available") {
            EngineSlot::trace("Could not resolve all Firebase dependencies: " + status);
            return;
        }
        // The callback captures nothing and only writes a static, so it is harmless to the
        // manager's lifetime. Any other status leaves the flag false, and the guarded events keep
        // tracing instead of sending.
        isInitDone = true;
    });
}

void Firebase_Manager_bs::Update() {
    if (isInitDone && !onTimeFireInit) {
        // Set before the work, so this stage runs once per manager although isInitDone stays true.
        onTimeFireInit = true;
        // The key marks the first run on this device; later launches skip the property, so a
        // levelPlayed value set since is not put back to 0.
        if (!PlayerPrefs::HasKey("firstTimePlayingGame")) {
            setUserProperty("levelPlayed", "0");
            EngineSlot::trace("firstTimePlayingGame___________________________________");
            PlayerPrefs::SetInt("firstTimePlayingGame", 100);
        }
        InitializeFirebaseComponents();
    }
    // Tested after the block above, so when the configuration step finishes at once, this stage
    // runs in the same frame.
    if (firebaseInitialized && !onTimeDone) {
        onTimeDone = true;
        EngineSlot::trace("ActivateFetched////");
        // Fetched values take effect only on activation, so this comes before reading them.
        if (auto* s = services()) s->remoteConfig().Activate();
        // Ads start only if the reading reports success, since this stage is not repeated.
        if (ReadRemoteConfig()) startAds();
    }
    if (readingDone == 1 && needBWKVForTest) {
        // Moving the value off 1 makes this a one-time step; otherwise the object would be
        // switched on again every frame.
        readingDone = 100;
        if (BwkVideoStopObj) BwkVideoStopObj->SetActive(true);
    }
}

void Firebase_Manager_bs::InitializeFirebaseComponents() { InitializeRemoteConfig(); }

void Firebase_Manager_bs::InitializeRemoteConfig() {
    auto* s = services();
    if (!s) {
        EngineSlot::trace("RemoteConfig done..!");
        // Without services the flag is still set, so the launch goes on to the reading step
        // instead of waiting for an answer.
        firebaseInitialized = true;
        return;
    }
    // Cache expiry zero: fresh values at every launch.
    s->remoteConfig().Fetch(0, [](bool) {
        EngineSlot::trace("RemoteConfig done..!");
        firebaseInitialized = true;
    });
}

void Firebase_Manager_bs::OnDynamicLink(const std::string& link) {
    // Every link is remembered, but only one containing the tester word changes the mode.
    myDynamicLink = link;
    if (link.find("glimmerqa") != std::string::npos) {
        setUserProperty("glimmerqa", engine().application().deviceModel);
        // Start tests only that the key exists; the number itself is not read there.
        PlayerPrefs::SetInt("glimmerqa", 1000);
        bwkTester = true;
        if (loggerObj) loggerObj->SetActive(true);
    }
    EngineSlot::trace("Received dynamic link " + link);
}

void Firebase_Manager_bs::resetStatics() {
    mee = nullptr;
    isInitDone = false;
    firebaseInitialized = false;
    bwkTester = false;
    myDynamicLink = "noDynamicLink";
    countWatchedVideo = 0;
    menuCame = lSCame = cSCame = false;
    currentReason = failCoz::slipped;
    NeedtoWaitRate = true;
    ProLevel_requireLevels = 0;
    ProLevelText.clear();
    ProLevelStartsDate = "STARTS 22/03/2020";
    needAdOnIngameExit.clear();
    onExitpageShownAd = false;
    fullyExitLink.clear();
    fullyExitLink2.clear();
    fullyExitAd = false;
    exitmessage.clear();
    installGametoSaveLife.clear();
    bwkVinThisLevels.clear();
    needBWKVForTest = false;
    firstGameAlreadyInstalled = false;
    backupYLink.clear();
    needUpgradeCarWatch = false;
    needBanner = false;
    sentEvents.clear();
    // The second manager's statics are cleared from here, so one call resets both classes.
    BWK_2020_FirebaseManager::resetStatics();
}

// ---------------------------------------------------------------------------------------------

void BWK_2020_FirebaseManager::Start() {
    if (PlayerPrefs::HasKey("glimmerqa")) bwkTester = true;
    auto* s = engine().system<bw::ServicesSystem>();
    if (!s) {
        engine().log().error("Could not resolve all Firebase dependencies: UnavailableOther");
        return;
    }
    // The callback keeps the engine instead of the component, so it can still log if the component
    // is destroyed before the answer comes.
    bw::Engine* e = &engine();
    s->CheckDependencies([e](const std::string& status) {
        if (status != "Available") {
            e->log().error("Could not resolve all Firebase dependencies: " + status);
            return;
        }
        isInitDone = true;
        e->log().error("Firebase is Ready to rock..!**************************");
    });
}

void BWK_2020_FirebaseManager::Update() {
    // The latch limits the message to one frame, although the flag stays set once the check has
    // succeeded.
    if (isInitDone && !onTimeFireInit) {
        onTimeFireInit = true;
        engine().log().error("RemoteConfig done..!");
    }
}
