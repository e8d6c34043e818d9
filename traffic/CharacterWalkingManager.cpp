#include "CharacterWalkingManager.h"

#include "core/level/CurrentSelection.h"
#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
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
    if (WalkButton) WalkButton->interactable = false;
    if (allCharacters.empty()) {
        // Nobody to wait for: without this the level would never start.
        engine().log().error("no passengers to walk");
        EndWalk();
        return;
    }
    StartRoutine(walkAll());
}

bw::Routine CharacterWalkingManager::walkAll() {
    for (size_t i = 0; i < allCharacters.size(); ++i) {
        if (allCharacters[i]) StartRoutine(allCharacters[i]->CharacterWalk());
        co_await bw::Wait(kGap);
    }
}

void CharacterWalkingManager::EndWalk() {
    engine().log().error("walk Ended");
    showDrivingControls(!levelEndTouched());
    gameObject()->SetActive(false);
    if (M_GameManager::max) M_GameManager::max->isGameStarted = true;
}
