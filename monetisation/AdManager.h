// The ad and popup orchestrator: every page reports itself here, and every rewarded video of the game
// is requested here with a callback that receives the result one frame after the ad network's answer.
// This is the orchestrator's first form: the page reports are logged and kept, the rewarded-video
// contract and the toast work; the page actions (interstitials, offers, rating) come with the ad work.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

// Page identities reported to RunActions (values are fixed; other parts pass them as integers).
enum class PageType { Menu = 0, LvlSelection = 1, Upgrade = 2, InGame = 3, LC = 4, LF = 5, PreLF = 6 };
// What a coin reward is for.
enum class RewardType { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4 };
// Why coins were given.
enum class RewardDescType {
    WelcomeGift = 0,
    WatchVideo = 1,
    Sharing = 2,
    Rating = 3,
    Notification = 4,
    Other = 5
};
// Receives true when the player earned the reward, false when the video was skipped.
using RewardVideoCallback = std::function<void(bool rewarded)>;

const char* pageTypeName(PageType page);

class AdManager : public bw::Component {
public:
    static inline bw::Ref<AdManager> instance;  // the single orchestrator, set when created

    RewardVideoCallback RewardSuccessEvent;  // the requester's callback waiting for a result
    // Pages reported to RunActions, in order, with their level numbers.
    std::vector<std::pair<PageType, int>> reportedPages;

    void Awake() override;

    // A page reports itself.
    void RunActions(PageType CurrentPage, int LvlNo);
    // Stores the callback (replacing one still waiting) and asks for a rewarded video. With ad removal
    // bought the callback receives true one frame later and no video plays.
    void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
    // The ad network's result: delivered one frame later to the waiting callback.
    void VideoWatchedSuccessfully(bool _isRewarded);
    bw::Routine delayCallCallBack(bool isRewarded);

    // The game's only toast: the user interface's toast where the UI runs, otherwise the log line
    // "Toast=" + msg.
    static void ShowToast(const std::string& msg);

    static void methods(bw::Methods<AdManager>& m) {
        m("VideoWatchedSuccessfully", &AdManager::VideoWatchedSuccessfully);
        m("OpenMenuSceneQuick", &AdManager::OpenMenuSceneQuick);  // start-up latch, below
    }

    static void resetStatics() {
        instance = nullptr;
        nowMenuCanLoad = 0;  // start-up latch, below
    }

    // --- Start-up: the loading screen and the menu-load latch ----------------------------------------
    // The loading screen is shown when the orchestrator is created and hidden once the menu scene
    // (build index 1) has loaded. The menu is loaded asynchronously exactly once: 1 s after start, or as
    // soon as the remote configuration has been applied (which also calls OpenMenuSceneQuick), whichever
    // comes first.
    static constexpr float kMenuLoadAfter = 1.0f;  // s of game time from start to the menu's load
    static constexpr int kMenuSceneIndex = 1;      // build index of the menu scene
    // 0 waiting, 1 load requested, 100 load started; it never goes back.
    static inline int nowMenuCanLoad = 0;
    bw::Ref<bw::SceneObject> Loading;  // the loading screen

    void OnEnable() override;   // subscribes to the scene-loaded notification
    void OnDisable() override;  // unsubscribes
    void Start() override;      // the menu's load after 1 s
    void Update() override;     // starts the requested load
    // Requests the menu's load (0 -> 1; no change otherwise).
    void OpenMenuSceneQuick();

    static void fields(bw::Fields<AdManager>& f) { f("Loading", &AdManager::Loading); }

private:
    void onSceneLoaded(const std::string& name, int buildIndex);
    int sceneLoadedListener_ = 0;  // id of the scene-loaded subscription, 0 none
    // --- end of the start-up part
};
