/*
 * Switches scene objects by the selected level, a saved full-screen flag and the rewarded-video
 * state. Delayed and repeated steps are started by method name, so the strings given to Invoke,
 * InvokeRepeating and CancelInvoke must match the names in the methods() tables. The components
 * share no state with each other.
 */
#include "SelfHiding.h"

#include "core/level/CurrentSelection.h"
#include "core/progress/PlayerPrefs.h"
#include "monetisation/ads/AdController.h"
#include "monetisation/ads/AdManager.h"

void AdForLevel::Awake() {
    if (LevelNumber != CurrentSelection::SelectedLevelTemp) gameObject()->SetActive(false);
}

void FullScreenController::Awake() {
    // The flag is written in ShowFullScreen, not here, so a game that quits within the first
    // second repeats the sequence at the next start.
    if (PlayerPrefs::GetInt("EnableFullScreen", 0) != 0) return;
    engine().application().setFullScreen(false);
    Invoke("ShowFullScreen", 1.0f);
}

void FullScreenController::ShowFullScreen() {
    engine().application().setFullScreen(true);
    PlayerPrefs::SetInt("EnableFullScreen", 1);
}

namespace {
void show(bw::Ref<bw::SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void VAdsIndicator::OnEnable() {
    show(ironSourceImage, false);
    show(UnityImage, false);
    show(loadingImg, true);
    InvokeRepeating("testAdsAvailble", 0.1f, 1.0f);
}

void VAdsIndicator::testAdsAvailble() {
    if (!AdController::instance) return;
    std::string r = AdController::instance->getAllAvailbleRewardedVideos();
    AdController::instance->getAllAvailbleNormal();
    bool iron = r.find('1') != std::string::npos;
    show(ironSourceImage, iron);
    // A string holding both digits, such as "13", ends the polling; "3" alone shows UnityImage and
    // hides loadingImg but keeps polling for a '1'.
    if (r.find('3') != std::string::npos) {
        show(UnityImage, true);
        show(loadingImg, false);
        if (iron) CancelInvoke("testAdsAvailble");
    } else {
        show(UnityImage, false);
        if (!iron) show(loadingImg, true);
    }
}

void VAdsIndicator::ShowAnyVideo() {
    if (!AdManager::instance) return;
    bw::Ref<VAdsIndicator> self(this);
    AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
        if (self) self->engine().log().error(rewarded ? "watched" : "NOT watched");
    });
}
