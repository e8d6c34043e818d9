// The ad network controller: turns the orchestrator's rotation codes (1 ironSource, 2 AdMob, 3 Unity
// Ads) into shows on the ad network and the network's notifications back into results. Only the
// Unity Ads path is linked; here it runs on the platform's house-ad network, which speaks the same
// notifications. The other two networks are names, logs and toasts only.
#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/services/services.h"

class AdController : public bw::Component, public bw::AdNetworkListener {
public:
    static inline bw::Ref<AdController> instance;  // set when created

    // Configuration (ids of the three networks; only the game id is used).
    std::string AdmobAppID, AdmobNormalAdUnitID, AdmobRewardID;
    std::string UnityGameID = "3512840";
    std::string IronSourceID = "b3a3c4ed";
    // Start the network this many seconds after creation when the online-services manager has not
    // started it by then (offline, or before remote configuration exists); a negative value waits
    // for the manager for good.
    float startWithoutRemoteAfter = 1.0f;

    bool IsVideoRewarded = false;                        // cleared at every rewarded request
    static inline bool UnityRewardedVideoReady = false;  // a rewarded placement was reported ready
    static inline bool UnityNormalVideoReady = false;    // another placement was reported ready
    static inline bool bannerReady = false;              // nothing reads it

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Registers as the network's listener and initialises it with UnityGameID; later calls do nothing.
    void Start_Init();
    void startFallback();
    void loadAllAdsFirstTime();
    void LoadIronSourceInterstitial();
    void ValidateIntegration();
    bool IsIronSourceInterstitialAvailable() { return false; }
    bool IsIronSourceRewardVideoAvailable() { return false; }
    void AllReady_ShowIronNormal() {}
    void AllReady_ShowIronRewardedVideoAdNow() {}
    void AllReady_ShowUnityNormal();
    void AllReady_ShowUnityRewardedVideoAdNow();

    // Interstitial entry points (no result).
    void TryShowIronSource_Interstitial_OrAnythingElse();
    void TryShowAdmob_Interstitial_OrAnythingElse();
    void TryShowUnity_NormalAd_OrAnythingElse();
    // Rewarded entry points: 3 a video was started, -1 none was available.
    int TryShowIronSource_RewardVideo_OrAnythingElse();
    int TryShowAdmob_RewardBasedVideo_OrAnythingElse();
    int TryShowUnity_RewardedVideoAd_OrAnythingElse();

    // Codes of the networks with an ad ready: "3" or "".
    std::string getAllAvailbleRewardedVideos();
    std::string getAllAvailbleNormal();
    // Called when a page with a banner opens; no banner is ever shown.
    static void showBannerAnyway() {}

    // Unity Ads notifications.
    void OnUnityAdsReady(const std::string& placementId);
    void OnUnityAdsDidError(const std::string& message);
    void OnUnityAdsDidStart(const std::string& placementId);
    void OnUnityAdsDidFinish(const std::string& placementId, bw::ShowResult showResult);
    // ironSource notifications (nothing calls them).
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdClosedEvent();
    void BannerAdLoadedEvent() { bannerReady = true; }

    // The network's notifications.
    void onAdReady(const std::string& placementId) override { OnUnityAdsReady(placementId); }
    void onAdError(const std::string& message) override { OnUnityAdsDidError(message); }
    void onAdStart(const std::string& placementId) override { OnUnityAdsDidStart(placementId); }
    void onAdFinish(const std::string& placementId, bw::ShowResult result) override {
        OnUnityAdsDidFinish(placementId, result);
    }

    static void fields(bw::Fields<AdController>& f) {
        f("UnityGameID", &AdController::UnityGameID);
        f("IronSourceID", &AdController::IronSourceID);
        f("startWithoutRemoteAfter", &AdController::startWithoutRemoteAfter);
    }
    static void methods(bw::Methods<AdController>& m) {
        m("startFallback", &AdController::startFallback);
        m("ValidateIntegration", &AdController::ValidateIntegration);
    }

    static void resetStatics() {
        instance = nullptr;
        UnityRewardedVideoReady = false;
        UnityNormalVideoReady = false;
        bannerReady = false;
    }

private:
    bw::HouseAdNetwork* network();
    bool started_ = false;
};
