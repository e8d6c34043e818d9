/*
 * Counts a pass on the game manager, then finds this object in the mission controller's list to
 * record its index and fire the burst.
 */
#include "SavePoints.h"

#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "core/level/MissionController.h"

void SavePoints::OnTriggerEnter(const bw::Contact&) {
    if (!M_GameManager::max) return;
    M_GameManager& gm = *M_GameManager::max;
    gm.savepointNum += 1;
    if (!MissionController::max) return;
    const auto& points = MissionController::max->savePoints;
    for (size_t i = 0; i < points.size(); ++i) {
        // A save point that isn't in the list still raised the count above, but leaves
        // currentSavePoint as it was.
        if (points[i].get() != gameObject()) continue;
        gm.currentSavePoint = static_cast<int>(i);
        delayBurst();
    }
}

void SavePoints::delayBurst() {
    if (!M_GameManager::max || !M_GameManager::max->burstParticles || !M_PlayerController::max) return;
    M_GameManager::max->burstOn(M_PlayerController::max->gameObject()->transform());
}
