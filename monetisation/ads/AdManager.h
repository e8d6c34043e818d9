// The ad and popup orchestrator: every page reports itself here, and every rewarded video of the game
// is requested here with a callback that receives the result one frame after the ad network's answer.
// It also decides when an interstitial or an offer popup opens, pays coin rewards and shares.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace bw {
class SceneObject;
}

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

    // --- Configuration (scene values; remote configuration overwrites the marked ones) ---
    std::vector<int> AdInPages{0, 0, 0, 4, 0, 6};  // per-page interstitial switches (remote)
    float LsAdDelay = 0.5f, UpgradeAdDelay = 0.5f, LcAdDelay = 1.5f, LfAdDelay = 1.0f,
          PreLfAdDelay = 0.5f;                        // s
    std::vector<int> NormalAdsRotationType{1, 2, 3};  // interstitial rotation (remote)
    std::vector<int> RewardedVRotationType{1, 3};     // rewarded rotation (remote)
    int currentNormalVind = 0, currentRewardedVind = 0;
    static inline float Last_ShowNormalAdNow = 0;  // game s of the last interstitial shown
    std::vector<int> UnlockPopIn_UP_LS{2, 3};      // visits per bus offer, per level offer (remote)
    std::vector<int> DiscountPopInMenu{2, 3};      // launches with the bus discount offer (remote)
    bool IsOpenUpgradeDiscountFrmPush = false, IsOpenLevelDiscountFrmPush = false;
    bool IsUpgradeShownInMenu = false;                       // an offer opened from the menu in this run
    int SessionCount = 0;                                    // launch number
    int PageNavigateCount = 0;                               // last visit count (log only)
    std::vector<int> RatingPopInLevels, SharingPopInLevels;  // level numbers (remote)
    float PopUpDelayTime = 1.0f;                             // s before the rating or sharing page opens
    int RateCoins = 0, ShareCoins = 0;                       // remote
    std::string RateDesc, ShareDesc;                         // remote
    std::string ShareUrl;                                    // appended to every share text (remote)
    int WelcomeGiftReward = 500;                             // coins
    int RewardToWatchAnotherVideo = 100;                     // coins
    int VideoRewardCoins = 100;                              // coins of the default video reward
    RewardType VideoRewardType = RewardType::Coins;
    int AdDelay = 90;                             // remote; no rule reads it
    float LastAdShownTime = -90;                  // no rule reads it
    static inline int currentInstallingGame = 0;  // position in the install-for-reward list
    // The maker's pages on the four social services (configuration).
    std::string FacebookLink = "https://www.facebook.com/brindlewickgames";
    std::string YoutubeLink = "https://www.youtube.com/@brindlewickgames";
    std::string TwitterLink = "https://twitter.com/brindlewickgame";
    std::string InstagramLink = "https://www.instagram.com/brindlewickgames";
    std::string ReferrerSource = "brindlewick", ReferrerMedium = "install_for_reward";  // campaign values

    // Read and write "UpgradeUnlockedA" and "LevelsUnlockedA" (1: the matching offer never opens).
    static int UpgradeUnlocked();
    static void UpgradeUnlocked(int v);
    static int LevelsUnlocked();
    static void LevelsUnlocked(int v);

    void Awake() override;

    // A page reports itself.
    void RunActions(PageType CurrentPage, int LvlNo);
    // Stores the callback (replacing one still waiting) and asks for a rewarded video. With ad removal
    // bought the callback receives true one frame later and no video plays.
    void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
    // The ad network's result: delivered one frame later to the waiting callback.
    void VideoWatchedSuccessfully(bool _isRewarded);
    bw::Routine delayCallCallBack(bool isRewarded);

    // Interstitial attempt through the gate (ad removal, rating, 10 s spacing) and the rotation.
    void ShowAd();
    void ShowNormalAdNow();
    void CheckLevelsInAppPopUp(PageType CurrentPage);
    void CheckUpgradeInAppPopUp(PageType CurrentPage);
    bool CheckAndDisplayPopUp(int LvlNo);
    void ShowRatePopUp();
    void ShowSharePopUp();
    bw::Routine AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);
    void BuyItem(int index, bool IsNonConsumable, bw::SceneObject* BuyBtn);
    void FacebookShare(int rewardCoins);
    void newShare();
    void newShareWithMessage(const std::string& myTextt);
    void ShareIT();
    void YoutubeSubscribe(int rewardCoins);
    void TwitterFollow(int rewardCoins);
    void FBLike(int rewardCoins);
    void InstagramFollow(int rewardCoins);
    void ShowSocialBtns();
    void HideSocialBtns();
    void ShowLeaderBoards() {}
    void ShowAchievements() {}
    void GoToPush();
    bool isWifi_OR_Data_Availble() { return true; }
    void loadForExitPageAds();

    // The game's only toast: the user interface's toast where the UI runs, otherwise the log line
    // "Toast=" + msg.
    static void ShowToast(const std::string& msg);

    static void methods(bw::Methods<AdManager>& m) {
        m("VideoWatchedSuccessfully", &AdManager::VideoWatchedSuccessfully);
        m("OpenMenuSceneQuick", &AdManager::OpenMenuSceneQuick);  // start-up latch, below
        m("ShowAd", &AdManager::ShowAd);
        m("ShowRatePopUp", &AdManager::ShowRatePopUp);
        m("ShowSharePopUp", &AdManager::ShowSharePopUp);
        m("ShowSocialBtns", &AdManager::ShowSocialBtns);
        m("HideSocialBtns", &AdManager::HideSocialBtns);
        m("newShare", &AdManager::newShare);
        m("GoToPush", &AdManager::GoToPush);
    }

    static void resetStatics() {
        instance = nullptr;
        nowMenuCanLoad = 0;  // start-up latch, below
        Last_ShowNormalAdNow = 0;
        currentInstallingGame = 0;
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

    static void fields(bw::Fields<AdManager>& f);

private:
    void onSceneLoaded(const std::string& name, int buildIndex);
    void offerPage(bool levels, bool discount);
    int sceneLoadedListener_ = 0;  // id of the scene-loaded subscription, 0 none
    // --- end of the start-up part
};
