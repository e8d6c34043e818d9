/*
 * Counts a hit by an object tagged "Car", then lowers the bar, checks the limit and recolours the
 * bar. The count decides failure, not the bar, so a level without a bar can still fail.
 */
#include "DashCollider.h"

#include <algorithm>

#include "core/level/CurrentSelection.h"
#include "core/level/M_GameManager.h"
#include "core/pieces/SoundManager.h"
#include "platform/ui/ui.h"

void DashCollider::Awake() { mee = this; }

void DashCollider::OnTriggerEnter(const bw::Contact& contact) {
    if (!contact.other || !contact.other->CompareTag("Car")) return;
    busDashCount += 1;
    if (!M_GameManager::max) return;
    M_GameManager& gm = *M_GameManager::max;
    bool firstLevel = CurrentSelection::SelectedLevelTemp == 0;
    float loss = firstLevel ? kFirstLevelLoss : kLoss;
    int limit = firstLevel ? kFirstLevelLimit : kLimit;
    bw::Image* bar = gm.BusDamage.get();
    if (bar) bar->fillAmount = std::max(0.0f, bar->fillAmount - loss);
    // Strictly more than the limit: with 6 allowed, six hits cost 0.9 of a full bar, and the
    // seventh empties it and fails the level.
    if (busDashCount > limit) gm.LevelFailed();
    if (!bar) return;
    if (bar->fillAmount < kLowHealth) {
        bar->color = kRed;
        if (SoundManager::_instance) SoundManager::_instance->play("Savelife");
    } else if (bar->fillAmount < kHalfHealth) {
        bar->color = kOrange;
    } else {
        bar->color = kGreen;
    }
}
