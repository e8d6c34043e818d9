// The gateway to analytics, remote configuration and deep links. It lives in the start scene and
// registers itself in mee; the analytics operations are static so any part of the game can send an
// event. Events go to the analytics service of bw::ServicesSystem (queued in the data folder, uploaded
// in batches); the launch sequence checks the services, fetches and applies the remote values, starts
// the ad networks and lets the start scene go on to the menu.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

// Why a level failed; sent by its member name.
enum class failCoz { slipped = 0, time = 1, water = 2, escape = 3 };
const char* failCozName(failCoz reason);

class Firebase_Manager_bs : public bw::Component {
public:
    // One analytics event as it was sent (also kept in sentEvents for tests and the log).
    struct SentEvent {
        std::string name;
        std::vector<std::pair<std::string, std::string>> params;  // parameter name, value as text
        std::vector<bool> numeric;                                // per parameter: sent as an integer
        std::string param(std::string_view key) const;            // "" when absent
    };

    // --- Shared state read by other parts -----------------------------------------------------
    static inline bw::Ref<Firebase_Manager_bs> mee;  // the live manager
    static inline bool isInitDone = false;           // the services answer; guards most events
    static inline bool firebaseInitialized = false;  // the remote fetch has finished (either way)
    static inline bool bwkTester = false;            // tester mode ("glimmerqa")
    static inline std::string myDynamicLink = "noDynamicLink";
    static inline int countWatchedVideo = 0;  // rewarded boost videos watched ("vcount")
    static inline bool menuCame = false, lSCame = false, cSCame = false;
    static inline failCoz currentReason = failCoz::slipped;  // why the level failed; never reset in a run
    static inline bool NeedtoWaitRate = true;
    static inline int ProLevel_requireLevels = 0;
    static inline std::string ProLevelText;
    static inline std::string ProLevelStartsDate = "STARTS 22/03/2020";
    static inline std::string needAdOnIngameExit;
    static inline bool onExitpageShownAd = false;
    static inline std::string fullyExitLink, fullyExitLink2;
    static inline bool fullyExitAd = false;
    static inline std::string exitmessage;
    static inline std::vector<std::string> installGametoSaveLife;
    // Level indexes (decimal text) in which the cross-promotion video may show ("BwkVInThisPage").
    static inline std::vector<std::string> bwkVinThisLevels;
    static inline bool needBWKVForTest = false;
    static inline bool firstGameAlreadyInstalled =
        false;  // the first promoted game is installed (or has no video)
    static inline std::string backupYLink;
    static inline bool needUpgradeCarWatch = false, needBanner = false;
    static inline std::vector<SentEvent> sentEvents;  // every event sent in this run, in order

    // --- Instance fields ----------------------------------------------------------------------
    bw::Ref<bw::SceneObject> loggerObj;        // on-screen log view, shown in tester mode
    bw::Ref<bw::SceneObject> BwkVideoStopObj;  // shown when needBWKVForTest is set
    int readingDone = 0;  // 0 before reading, 1 when read, 100 after BwkVideoStopObj was shown
    bool onTimeFireInit = false, onTimeDone = false;
    std::string cPromoCode, lPromoCode;

    static void fields(bw::Fields<Firebase_Manager_bs>& f) {
        f("loggerObj", &Firebase_Manager_bs::loggerObj);
        f("BwkVideoStopObj", &Firebase_Manager_bs::BwkVideoStopObj);
    }
    static void methods(bw::Methods<Firebase_Manager_bs>& m) {
        m("delayFireBaseSync", &Firebase_Manager_bs::delayFireBaseSync);
        m("checkPromo", &Firebase_Manager_bs::checkPromo);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Reads the three cross-promotion link records from the online database (BWK_VideoAd_bs).
    static void getYoutubeLinksFromRest();

    // --- Launch sequence ------------------------------------------------------------------------
    void delayFireBaseSync();
    void InitializeFirebaseComponents();
    void InitializeRemoteConfig();
    // Applies the activated remote values; false when an int value did not parse (reading stops there).
    bool ReadRemoteConfig();
    void checkPromo();
    // A received deep link (promotion codes, the tester word).
    void OnDynamicLink(const std::string& link);

    // --- Analytics (static) ---------------------------------------------------------------------
    static void fireLStarted(int levelNumber, int selectedCar);
    static void fireLCompleted(int selectedCar);
    static void fireLFail(int selectedCar, failCoz reasonOfFail);
    static void fireAnyEvent(const std::string& eventName);
    static void fireInMenu(int selectedCar);
    static void fireLS(int selectedCar);
    static void fireCS(int selectedCar);
    static void fireShare();
    static void fireExitVideo(bool watched);
    static void fireYesExitVideo(bool isNormal, bool isInGame);
    static void fireQuit(bool notEvenOneLevel);
    static void fireTotalVideos(const std::string& typee);
    static void setUserProperty(const std::string& name, const std::string& value);

    static void resetStatics();

    // --- AI-car recordings (the shared slots of AiCars_Manager_bs) ---
    // Builds the current level's two recording names (c3/c4 on an immediate replay; previousLevel is
    // read, not changed) and asks the live manager to fetch them. The level page calls it when a
    // level is chosen, so a level entered through the menu gets its own drives.
    static void LoadAICARS_Data_ForThisLevels();
    // Empties both shared slots, then fetches the two recordings by name; the routines belong to this
    // long-lived manager, so they finish across a scene change.
    void LoadAICarsData(const std::string& Car1Link, const std::string& car2Link);

private:
    bw::Routine getCar1(std::string path);
    bw::Routine getCar2(std::string path);

    static void send(SentEvent e);
    static void screen(const std::string& screenName, const std::string& screenClass);
    void startAds();  // the ad networks, once the remote values are read
    int deepLinkListener_ = 0;
};

// The minimal initialiser of scenes without the full manager: it only checks the services.
class BWK_2020_FirebaseManager : public bw::Component {
public:
    static inline bool bwkTester = false;
    static inline bool isInitDone = false;
    bool onTimeFireInit = false;
    std::vector<std::string> LocalNotifications;  // set in the scene, not used

    static void fields(bw::Fields<BWK_2020_FirebaseManager>& f) {
        f("LocalNotifications", &BWK_2020_FirebaseManager::LocalNotifications);
    }
    void Start() override;
    void Update() override;
    static void resetStatics() {
        bwkTester = false;
        isInitDone = false;
    }
};
