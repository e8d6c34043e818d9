/*
 * Runs interstitials and rewarded videos through the engine's house ad network. Start_Init
 * registers this component as the network's listener and initialises it; OnUnityAdsReady then
 * raises one of two ready flags, which the TryShow methods test before showing an ad.
 * OnUnityAdsDidFinish hands a finished or skipped result to AdManager's callback routine. The
 * methods named after other networks either only log or fall through to this same network.
 */
#include "AdController.h"

#include <algorithm>
#include <cctype>

#include "core/progress/PlayerPrefs.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/RemoteValues.h"
#include "monetisation/pages/ExitPopUp.h"

void AdController::Awake() { instance = this; }

void AdController::Start() {
    // A negative delay turns the fallback off; zero still schedules it.
    if (startWithoutRemoteAfter >= 0) Invoke("startFallback", startWithoutRemoteAfter);
}

void AdController::OnDestroy() {
    // Cleared only while this component is still the listener, so that destroying an old
    // controller does not cut off a newer one that has registered since.
    if (auto* n = network(); n && n->listener() == this) n->setListener(nullptr);
}

// Can be null, so each caller tests the result.
bw::HouseAdNetwork* AdController::network() { return bw::HouseAdNetwork::of(engine()); }

void AdController::Start_Init() {
    // Both the regular start and the fallback may come here; only the first successful call
    // initialises the network.
    if (started_) return;
    bw::HouseAdNetwork* n = network();
    // Returns before started_ is set, so a later call can try again.
    if (!n) {
        engine().log().error("Ads: no ad network on this platform");
        return;
    }
    started_ = true;
    // Registered before initialize, so that no report sent during initialisation is missed.
    n->setListener(this);
    n->initialize(UnityGameID, false);
}

void AdController::startFallback() {
    // If Start_Init has already succeeded, the fallback neither initialises nor loads a second
    // time.
    if (started_) return;
    Start_Init();
    loadAllAdsFirstTime();
}

void AdController::loadAllAdsFirstTime() {
    engine().log().trace("loading All Ads..!");
    if (AdManager::instance) {
        const auto& r = AdManager::instance->NormalAdsRotationType;
        // Only a rotation containing 1 asks for this load: {3, 1} does, {3} does not.
        if (std::find(r.begin(), r.end(), 1) != r.end()) LoadIronSourceInterstitial();
    }
}

void AdController::LoadIronSourceInterstitial() {
    engine().log().trace("---- Load Ironsource Interstitial is available=False");
}

void AdController::ValidateIntegration() { engine().log().trace("---- IronSource Validate Integration"); }

// Does not test readiness itself; callers check UnityNormalVideoReady first.
void AdController::AllReady_ShowUnityNormal() {
    ExitPopUp::setExpectedFocus();
    if (auto* n = network()) n->show(bw::HouseAdNetwork::kInterstitial);
    // Game time of the last interstitial shown this way. Rewarded videos and the direct show in
    // TryShowUnity_NormalAd_OrAnythingElse leave it unchanged.
    AdManager::Last_ShowNormalAdNow = static_cast<float>(engine().time().time);
    RemoteValues::fireTotalVideos("UNA");
}

void AdController::AllReady_ShowUnityRewardedVideoAdNow() {
    ExitPopUp::setExpectedFocus();
    if (auto* n = network()) n->show(bw::HouseAdNetwork::kRewarded);
    RemoteValues::fireTotalVideos("URV");
}

// The setting is a string: a missing key counts as "false", and only the exact text "true" turns
// ads off.
static bool noAds() { return PlayerPrefs::GetString("NoAds", "false") == "true"; }

void AdController::TryShowIronSource_Interstitial_OrAnythingElse() {
    if (noAds()) return;
    if (UnityNormalVideoReady) {
        engine().log().trace("------ Show Unity Interstitial call as IronSource Failed");
        AllReady_ShowUnityNormal();
    } else {
        engine().log().trace("------- TryShowIronSource_Interstitial_OrAnythingElse Noads");
    }
}

void AdController::TryShowAdmob_Interstitial_OrAnythingElse() {
    if (UnityNormalVideoReady) {
        engine().log().trace("BWK TryShowAdmob_Interstitial_..ShowUnity");
        AllReady_ShowUnityNormal();
    } else {
        engine().log().trace("BWK TryShowAdmob_Interstitial_..NotAdAvailble");
    }
}

void AdController::TryShowUnity_NormalAd_OrAnythingElse() {
    if (noAds() || !UnityNormalVideoReady) return;
    ExitPopUp::setExpectedFocus();
    if (auto* n = network()) n->show(bw::HouseAdNetwork::kInterstitial);
    RemoteValues::fireTotalVideos("UNA");
}

// Returns 3 when a Unity video was requested and -1 when none was ready.
int AdController::TryShowIronSource_RewardVideo_OrAnythingElse() {
    // Reset for each request, so that a reward from an earlier video is not reported when this one
    // closes.
    IsVideoRewarded = false;
    engine().log().trace("BWK TryShowIronSource_RewardVideo_OrAnythingElse");
    if (UnityRewardedVideoReady) {
        AllReady_ShowUnityRewardedVideoAdNow();
        return 3;
    }
    AdManager::ShowToast("Video not ready to display, check Internet..!");
    engine().log().trace("BWK TryShowIronSource_RewardVideo_OrAnythingElse NoAds");
    return -1;
}

int AdController::TryShowAdmob_RewardBasedVideo_OrAnythingElse() {
    IsVideoRewarded = false;
    if (UnityRewardedVideoReady) {
        engine().log().trace("BWK ShowAdmobRewardBasedVideo..ShowUnity");
        AllReady_ShowUnityRewardedVideoAdNow();
        return 3;
    }
    AdManager::ShowToast("Video Ad not ready.., check Internet..!");
    engine().log().trace("BWK TryShowAdmob_RewardBasedVideo_OrAnythingElse..NoAnyReward");
    return -1;
}

// Shows no toast when nothing is ready; the -1 is the caller's only sign of it.
int AdController::TryShowUnity_RewardedVideoAd_OrAnythingElse() {
    IsVideoRewarded = false;
    if (UnityRewardedVideoReady) {
        engine().log().trace("BWK TryShowUnity_RewardedVideoAd_OrAnythingElse show");
        AllReady_ShowUnityRewardedVideoAdNow();
        return 3;
    }
    engine().log().trace("BWK TryShowUnity_RewardedVideoAd_OrAnythingElse NoAdsAvailble");
    return -1;
}

// Lists the ready networks as digits, using the same 3 that the rewarded TryShow methods return;
// empty when none is ready.
std::string AdController::getAllAvailbleRewardedVideos() {
    std::string r = UnityRewardedVideoReady ? "3" : "";
    engine().log().trace("BWK getAllAvailbleRewardedVideos" + r);
    return r;
}

std::string AdController::getAllAvailbleNormal() {
    std::string r = UnityNormalVideoReady ? "3" : "";
    engine().log().trace("BWK getAllAvailbleNormal" + r);
    return r;
}

void AdController::OnUnityAdsReady(const std::string& placementId) {
    std::string lower = placementId;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Any id containing "reward" in any case is a rewarded placement: "Rewarded_Android" matches,
    // while "video" raises the interstitial flag.
    if (placementId == "rewardedVideo" || lower.find("reward") != std::string::npos)
        UnityRewardedVideoReady = true;
    else
        UnityNormalVideoReady = true;
}

// An error changes no state; the ready flags stay as they were.
void AdController::OnUnityAdsDidError(const std::string& message) { (void)message; }

void AdController::OnUnityAdsDidStart(const std::string& placementId) { (void)placementId; }

void AdController::OnUnityAdsDidFinish(const std::string& placementId, bw::ShowResult showResult) {
    (void)placementId;
    switch (showResult) {
        case bw::ShowResult::Finished:
            engine().log().trace("BWK OnUnityAdsDidFinish");
            // The routine is started on AdManager, which owns it, and not on this component.
            if (AdManager::instance)
                AdManager::instance->StartRoutine(AdManager::instance->delayCallCallBack(true));
            break;
        case bw::ShowResult::Skipped:
            engine().log().trace("BWK OnUnityAdsDidFinish Skipped");
            if (AdManager::instance)
                AdManager::instance->StartRoutine(AdManager::instance->delayCallCallBack(false));
            break;
        // A failure gives the player a toast but starts no callback routine, so the requester gets
        // neither true nor false from here.
        case bw::ShowResult::Failed:
            engine().log().trace("BWK OnUnityAdsDidFinish Failed");
            AdManager::ShowToast("Video not ready to display, check Internet..!");
            engine().log().trace("-------- Unity Video Not ready to display");
            break;
    }
}

void AdController::RewardedVideoAdOpenedEvent() {
    engine().log().trace("----- IronSource Reward video Opened event");
}
void AdController::RewardedVideoAdStartedEvent() {
    engine().log().trace("----- IronSource Reward video Started event");
}
void AdController::RewardedVideoAdEndedEvent() {
    engine().log().trace("----- IronSource Reward video Ended event");
}
void AdController::RewardedVideoAvailabilityChangedEvent(bool available) {
    engine().log().trace(std::string("----- IronSource Reward video Availablity event available=") +
                         (available ? "True" : "False"));
}
// Closing is the moment the result goes out. IsVideoRewarded is false from the request on, so a
// video closed without a reward reports false.
void AdController::RewardedVideoAdClosedEvent() {
    engine().log().trace(std::string("----- IronSource Reward video Closed event IsVideoRewarded=") +
                         (IsVideoRewarded ? "True" : "False"));
    if (AdManager::instance)
        AdManager::instance->StartRoutine(AdManager::instance->delayCallCallBack(IsVideoRewarded));
}
