/*
 * Runs the revive page from its opening to one of its outcomes. OnEnable resets the offers, the
 * ring and the video count, then starts a check for purchases once a second; OnDisable ends that
 * check. Update fills the ring and declines when it is full, unless videoAsked_ has stopped it.
 * The page leads to a revive through the level manager, to a completed level after enough videos,
 * or to the failure result through delayFailPage.
 */
#include "PreLevelFail.h"

#include "core/level/CurrentSelection.h"
#include "core/level/M_GameManager.h"
#include "core/progress/PlayerPrefs.h"
#include "core/pieces/SoundManager.h"
#include "monetisation/ads/AdController.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/store/InAppController.h"
#include "online/video/BWK_VideoAd_bs.h"

namespace {

void setActive(const bw::Ref<bw::SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void showControlButtons(bool on) {
    if (!M_GameManager::max) return;
    for (auto& b : M_GameManager::max->controlButtons) setActive(b, on);
}

}  // namespace

void PreLevelFail::fields(bw::Fields<PreLevelFail>& f) {
    f("img", &PreLevelFail::img);
    f("ringSeconds", &PreLevelFail::ringSeconds);
    f("isFillCompleted", &PreLevelFail::isFillCompleted);
    f("BwkVforPrelevelF", &PreLevelFail::BwkVforPrelevelF);
    f("currentVideoCount", &PreLevelFail::currentVideoCount);
    f("videoCounter", &PreLevelFail::videoCounter);
    f("watchVideoMessage", &PreLevelFail::watchVideoMessage);
    f("WatchVideoToLC", &PreLevelFail::WatchVideoToLC);
    f("UnLAllLevels", &PreLevelFail::UnLAllLevels);
    f("UnLAllcars", &PreLevelFail::UnLAllcars);
}

void PreLevelFail::methods(bw::Methods<PreLevelFail>& m) {
    m("saveButton", &PreLevelFail::saveButton);
    m("NothanksButton", &PreLevelFail::NothanksButton);
    m("delayFailPage", &PreLevelFail::delayFailPage);
    m("watch5VideosButtonClick", &PreLevelFail::watch5VideosButtonClick);
    m("UnlockAllCars_BtnClick", &PreLevelFail::UnlockAllCars_BtnClick);
    m("UnlockAllLevels_BtnClick", &PreLevelFail::UnlockAllLevels_BtnClick);
    m("keepChecking", &PreLevelFail::keepChecking);
}

void PreLevelFail::OnEnable() {
    M_GameManager* gm = M_GameManager::max.get();
    if (!openedOnce_) {
        // The sounds and the hiding of the buttons belong to the first opening only; the clock is
        // stopped again below at each one.
        openedOnce_ = true;
        if (SoundManager::_instance) {
            SoundManager::_instance->Stop("warningbeep");
            SoundManager::_instance->play("Savelife");
        }
        if (gm) gm->isGameStarted = false;
        showControlButtons(false);
    }

    // Each opening starts the count afresh, so videos watched in an earlier one do not carry over.
    // A requirement of 0 turns the skip offer off.
    currentVideoCount = requiredVideosToLC;
    if (requiredVideosToLC != 0 && !PlayerPrefs::HasKey("allCarsBaughtInapps")) {
        if (watchVideoMessage)
            watchVideoMessage->setText("Watch " + std::to_string(currentVideoCount) +
                                       " Video's to Unlock Next Level");
        if (videoCounter) videoCounter->setNumber(currentVideoCount);
        setActive(WatchVideoToLC, true);
    } else {
        setActive(WatchVideoToLC, false);
    }

    if (gm) gm->isGameStarted = false;
    if (img) img->fillAmount = 0;
    videoAsked_ = false;
    CancelInvoke("delayFailPage");

    // Flipped before use and static, so it alternates across levels too: from the initial true,
    // the first opening hides the all-buses offer and the second shows it.
    lastTimeIsAllCars = !lastTimeIsAllCars;
    setActive(UnLAllcars, lastTimeIsAllCars);

    // Runs at once, after the offers were switched on above, so that one already bought does not
    // show for the first second.
    keepChecking();
    CancelInvoke("keepChecking");
    InvokeRepeating("keepChecking", 1, 1);

    AdController::showBannerAnyway();
    BWK_VideoAd_bs::showVideoAdHere(BwkVforPrelevelF.get());
}

void PreLevelFail::OnDisable() {
    CancelInvoke("delayFailPage");
    // The purchase watch only matters while the page is open; the next opening starts it again.
    CancelInvoke("keepChecking");
}

// Only hides offers and never shows one. Either purchase also removes the skip offer, and it is
// the presence of the key that counts, not its value.
void PreLevelFail::keepChecking() {
    if (PlayerPrefs::HasKey("allCarsBaughtInapps")) {
        setActive(UnLAllcars, false);
        setActive(WatchVideoToLC, false);
    }
    if (PlayerPrefs::HasKey("allLevelsBaughtInapps")) {
        setActive(UnLAllLevels, false);
        setActive(WatchVideoToLC, false);
    }
}

void PreLevelFail::saveButton() {
    // Stops the ring, which would otherwise fill and decline the offer while the video is being
    // asked for.
    videoAsked_ = true;
    if (M_GameManager::max) M_GameManager::max->afterRingFilled();
}

// Reached from the button and from Update when the ring is full, so both end the same way.
void PreLevelFail::NothanksButton() {
    if (SoundManager::_instance) SoundManager::_instance->Stop("warningbeep");
    delayFailPage();
}

void PreLevelFail::delayFailPage() {
    showControlButtons(true);
    isFillCompleted = true;
    // Closing the page also runs OnDisable, which ends the purchase check before the failure
    // result is shown.
    gameObject()->SetActive(false);
    if (M_GameManager::max && M_GameManager::max->LevelCompletedObj)
        M_GameManager::max->LevelCompletedObj->LevelFailed();
}

void PreLevelFail::watch5VideosButtonClick() {
    if (!AdManager::instance) {
        engine().log().error("skipping the level needs the ad orchestrator");
        return;
    }
    // Stays set until the next opening, so the ring does not start again between the videos.
    videoAsked_ = true;
    bw::Ref<PreLevelFail> self(this);
    AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
        PreLevelFail* p = self.get();
        if (!p || !rewarded) return;
        // Only rewarded videos count: from 5 the count goes 4, 3, 2, 1, 0, and the fifth reward
        // completes the level.
        p->currentVideoCount -= 1;
        if (p->videoCounter) p->videoCounter->setNumber(p->currentVideoCount);
        if (p->currentVideoCount > 0 || !M_GameManager::max) return;
        M_GameManager::max->LevelCompleted();
        // The level counts as completed: the offer closes so that it cannot also be declined.
        p->isFillCompleted = true;
        p->gameObject()->SetActive(false);
    });
}

void PreLevelFail::UnlockAllCars_BtnClick() {
    // In the editor the unlock hook is called directly, without a purchase through the store.
    if (engine().application().isEditor()) {
        if (CurrentSelection::unlockAllCars) CurrentSelection::unlockAllCars();
        return;
    }
    if (InAppController* store = InAppController::instance()) store->BuyProductID(1, true, nullptr);
}

void PreLevelFail::UnlockAllLevels_BtnClick() {
    if (engine().application().isEditor()) {
        if (CurrentSelection::unlockAllLevels) CurrentSelection::unlockAllLevels();
        return;
    }
    if (InAppController* store = InAppController::instance()) store->BuyProductID(2, true, nullptr);
}

void PreLevelFail::Update() {
    // A ringSeconds of 0 or less leaves the ring still and avoids the division below. A full ring
    // returns here, so the decline is not repeated.
    if (!img || ringSeconds <= 0 || videoAsked_ || img->fillAmount >= 1.0f) return;
    // Unscaled time keeps the ring independent of the game's time scale. With 6 s and frames of
    // 0.02 s each adds about 0.0033, so it fills in about 300 frames.
    float f = img->fillAmount + engine().time().unscaledDeltaTime / ringSeconds;
    img->fillAmount = f > 1.0f ? 1.0f : f;
    // The time to take the offer is up: it ends as if declined, as such countdowns do.
    if (f >= 1.0f) NothanksButton();
}
