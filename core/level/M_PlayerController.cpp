/*
 * Sorts the bus's trigger and collision contacts by identity, name or tag and passes the outcome
 * to the level manager. The finish runs from the end point through CallLevelComplete to
 * LevelFinish, linked by delayed calls, while the finishing platform goes to LevelFinish directly,
 * in slow motion. Water goes through LevelFail instead, as long as levelfinishTriggered is still
 * false. The level clock is held by clearing isGameStarted, and OnEnable resets the state so that
 * one bus object can play several levels.
 */
#include "M_PlayerController.h"

#include <algorithm>

#include "core/level/CurrentSelection.h"
#include "core/level/M_GameManager.h"
#include "core/level/MissionController.h"
#include "core/pieces/SoundManager.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "platform/physics/physics.h"

namespace {

constexpr float kEndWalkSeconds = 3.0f;   // s from the end point to CallLevelComplete
constexpr float kFinishSeconds = 3.5f;    // s from CallLevelComplete to LevelFinish
constexpr float kPlatformSeconds = 0.5f;  // s of game time from the finishing platform to LevelFinish
constexpr float kSlowMotion = 0.3f;       // time scale on the finishing platform
constexpr int kMaxStars = 3;

void play(const std::string& name) {
    if (SoundManager::_instance) SoundManager::_instance->play(name);
}
// On these levels the end point calls CallLevelComplete at once, so LevelFinish comes after 3.5 s
// instead of 3 + 3.5 = 6.5 s.
bool noPassengerWalk(int level) { return level == 10 || level == 11; }

}  // namespace

void M_PlayerController::Awake() { max = this; }

// Each time the bus comes into play (the first level, and again after a replay carries the same bus
// object into a fresh play scene) the per-level state starts over.
void M_PlayerController::OnEnable() {
    CancelInvoke();  // calls left over from a level this bus played before
    M_GameManager::PlayerCarAlive = true;
    // Static, so it outlives the level: left true from the last finish, it would keep water from
    // failing the new one.
    levelfinishTriggered = false;
    isLevelEndTouched = false;
    waitForFuel = false;
    onTimeEndPlotFormEnter = false;
    // Only a freeze made by this controller is undone; a body that was already kinematic at the
    // end point stays so.
    if (frozeBody_) {
        frozeBody_ = false;
        if (auto* body = GetComponent<bw::Rigidbody>()) body->setIsKinematic(false);
    }
}

void M_PlayerController::hideDrivingControls() {
    M_GameManager* gm = M_GameManager::max.get();
    if (gm && gm->LevelCompletedObj && gm->LevelCompletedObj->rccCanvas)
        gm->LevelCompletedObj->rccCanvas->SetActive(false);
}

void M_PlayerController::OnTriggerEnter(const bw::Contact& contact) {
    bw::SceneObject* volume = contact.other;
    if (!volume) return;
    M_GameManager* gm = M_GameManager::max.get();
    MissionController* mission = MissionController::max.get();
    const int level = CurrentSelection::SelectedLevelTemp;

    // The end point is matched by object, the other volumes by name or tag. The checks are
    // separate ifs, so one volume can trigger several of them.
    if (mission && mission->LevelEndPoint.get() == volume) {
        isLevelEndTouched = true;
        play("slowmotion");
        if (!noPassengerWalk(level)) {
            if (walkingManager) {
                // Stops the clock now, since CallLevelComplete, which also stops it, is still 3 s
                // away.
                if (gm) gm->isGameStarted = false;
                walkingManager->gameObject()->SetActive(true);
                walkingManager->StartWalk();
                if (walkingManager->WalkButton) walkingManager->WalkButton->gameObject()->SetActive(false);
            }
            if (auto* body = GetComponent<bw::Rigidbody>()) {
                if (!body->isKinematic()) frozeBody_ = true;
                body->setIsKinematic(true);
            }
            hideDrivingControls();
            Invoke("CallLevelComplete", kEndWalkSeconds);
        } else {
            CallLevelComplete();
        }
    }
    if (volume->name() == "holder") {
        engine().log().trace("glass breaking started");
        if (mission) mission->breakGlassTarget();
    }
    if (volume->name() == "water" && !levelfinishTriggered) {
        LevelFail();
        engine().Destroy(gameObject());
        Firebase_Manager_bs::currentReason = failCoz::water;
    }
    if (volume->name() == "star" && gm) {
        if (gm->starAnimObject) {
            gm->starAnimObject->SetActive(false);
            gm->starAnimObject->SetActive(true);
        }
        Invoke("enableStarInGame", 0.3f);
        play("starsound");
        gm->collectedStarCount = std::min(kMaxStars, gm->collectedStarCount + 1);
        gm->burstOn(transform());
        // Switched off so that the same star cannot be counted again.
        volume->SetActive(false);
    }
    if (volume->CompareTag("FuelCollider")) {
        waitForFuel = true;
        StartRoutine(Call_To_FuelFill());
    }
    if (volume->CompareTag("500mtr") && gm) {
        if (gm->InfoBar) gm->InfoBar->SetActive(true);
        if (gm->InfoText) gm->InfoText->setText("500 meters left.");
        Invoke("DelayInfoDisable", 3);
    }
    if (volume->CompareTag("200mtr") && gm) {
        if (gm->InfoBar) gm->InfoBar->SetActive(true);
        if (gm->InfoText) gm->InfoText->setText("200 meters left, keep an eye on your speed.");
        Invoke("DelayInfoDisable", 2);
    }
}

void M_PlayerController::OnTriggerExit(const bw::Contact&) { waitForFuel = false; }

void M_PlayerController::OnCollisionEnter(const bw::Contact& contact) {
    if (!contact.other || !contact.other->CompareTag("endPlotFarm") || onTimeEndPlotFormEnter) return;
    engine().time().timeScale = kSlowMotion;
    onTimeEndPlotFormEnter = true;
    // The delay is in game time: at time scale 0.3 the 0.5 s last about 1.7 s of real time.
    Invoke("LevelFinish", kPlatformSeconds);
    M_GameManager* gm = M_GameManager::max.get();
    if (gm && gm->LevelCompletedObj && gm->LevelCompletedObj->LevelCompleteCamera)
        gm->LevelCompletedObj->LevelCompleteCamera->SetActive(true);
}

// The flag is read after the wait, not before it, so a bus that has left by then gets no popup.
bw::Routine M_PlayerController::Call_To_FuelFill() {
    co_await bw::Wait(2);
    if (waitForFuel && M_GameManager::max && M_GameManager::max->FuelPopup)
        M_GameManager::max->FuelPopup->SetActive(true);
}

void M_PlayerController::CallLevelComplete() {
    // Normal speed comes back before the delay is set, so that the 3.5 s are not stretched by slow
    // motion.
    engine().time().timeScale = 1;
    levelfinishTriggered = true;
    M_GameManager* gm = M_GameManager::max.get();
    if (gm) gm->isGameStarted = false;
    Invoke("LevelFinish", kFinishSeconds);
    if (gm && gm->horn) gm->horn->SetActive(false);
    hideDrivingControls();
}

// The platform route skips CallLevelComplete, so the time scale and the driving controls are dealt
// with here as well.
void M_PlayerController::LevelFinish() {
    engine().time().timeScale = 1;
    if (M_GameManager::max) M_GameManager::max->LevelCompleted();
    M_GameManager::PlayerCarAlive = false;
    hideDrivingControls();
}

// Opens the revive offer; whether the level is really lost is decided on that page.
void M_PlayerController::LevelFail() {
    if (M_GameManager::max) M_GameManager::max->LevelFailed();
}

void M_PlayerController::enableStarInGame() {
    M_GameManager* gm = M_GameManager::max.get();
    if (!gm || gm->collectedStarCount <= 0) return;
    // The icon follows the count when the delayed call runs: with 2 stars collected it is index 1,
    // the second icon. The cap of 3 on the count keeps the index within 0..2.
    size_t i = static_cast<size_t>(gm->collectedStarCount - 1);
    if (i < gm->inGameStars.size() && gm->inGameStars[i]) gm->inGameStars[i]->SetActive(true);
}

void M_PlayerController::DelayInfoDisable() {
    M_GameManager* gm = M_GameManager::max.get();
    if (!gm) return;
    if (gm->InfoBar) gm->InfoBar->SetActive(false);
    if (gm->InfoText) gm->InfoText->setText("");
}
