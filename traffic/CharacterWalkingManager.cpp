#include "CharacterWalkingManager.h"

#include "core/level/CurrentSelection.h"
#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "traffic/BusDoor_bs.h"
#include "traffic/SelfWalk.h"

namespace {
bool levelEndTouched() { return M_PlayerController::max && M_PlayerController::max->isLevelEndTouched; }
bool levelWithoutWalk() {
    int level = CurrentSelection::SelectedLevelTemp;
    return level == 10 || level == 11;
}
void showDrivingControls(bool on) {
    if (M_GameManager::max && M_GameManager::max->RccCanvas) M_GameManager::max->RccCanvas->SetActive(on);
}
}  // namespace

void CharacterWalkingManager::Awake() {
    mee = this;
    if (levelWithoutWalk()) {
        gameObject()->SetActive(false);
        return;
    }
    showDrivingControls(false);
}

void CharacterWalkingManager::Start() { StartWalk(); }

void CharacterWalkingManager::StartWalk() {
    // One walk at a time: a manager first enabled by the level's end is started twice (by its own
    // first frame and by the bus reaching the end), and two walks would move everyone twice as fast.
    if (walking_) return;
    walking_ = true;
    if (WalkButton) WalkButton->interactable = false;
    if (allCharacters.empty()) {
        // Nobody to wait for: without this the level would never start.
        engine().log().error("no passengers to walk");
        EndWalk();
        return;
    }
    StartRoutine(walkAll());
}

bw::SceneObject* CharacterWalkingManager::busExit() {
    if (!M_PlayerController::max) return nullptr;
    bw::Transform* step = M_PlayerController::max->gameObject()->transform().Find("busStepPos1");
    return step ? &step->gameObject() : nullptr;
}

bw::Routine CharacterWalkingManager::walkAll() {
    for (size_t i = 0; i < allCharacters.size(); ++i) {
        if (SelfWalk* walker = allCharacters[i].get()) {
            if (outOfTheBus) {
                bw::SceneObject* person = walker->gameObject();
                if (bw::SceneObject* exit = busExit())
                    person->transform().setPosition(exit->transform().position());
                person->SetActive(true);
            }
            StartRoutine(walker->CharacterWalk());
        }
        co_await bw::Wait(kGap);
    }
}

void CharacterWalkingManager::EndWalk() {
    engine().log().trace("walk Ended");
    walking_ = false;
    const bool endTouched = levelEndTouched();
    if (intoTheBus)
        for (auto& walker : allCharacters)
            if (walker) walker->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
    // Play starts when everybody is in: passengers still climbing in by the door start it themselves.
    if (!endTouched && BusDoor_bs::boardingUnderway()) return;
    showDrivingControls(!endTouched);
    if (M_GameManager::max) M_GameManager::max->isGameStarted = true;
}
