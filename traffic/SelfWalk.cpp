/*
 * Walks one passenger to the walking manager's end point, a step per frame, then leaves it idle or
 * hides it in the bus. The manager is looked up afresh on each pass, so the walk ends quietly once
 * it or its end point is gone. Place in the manager's list decides the extra duties on arrival:
 * the front passenger may light the end particle, the back one ends the walk.
 */
#include "SelfWalk.h"

#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "traffic/CharacterWalkingManager.h"

namespace {
bool levelEndTouched() { return M_PlayerController::max && M_PlayerController::max->isLevelEndTouched; }
}  // namespace

void SelfWalk::OnEnable() { anim = GetComponent<bw::Animator>(); }

bw::Routine SelfWalk::CharacterWalk() {
    bw::Ref<SelfWalk> self = this;  // the passenger may be destroyed while the manager's routine runs
    if (anim) anim->SetTrigger("walk");
    while (self) {
        CharacterWalkingManager* manager = CharacterWalkingManager::mee.get();
        if (!manager || !manager->EndPoint) co_return;
        bw::Transform& me = transform();
        bw::Vec3 goal = manager->EndPoint->transform().position();
        bw::Vec3 here = me.position();
        float left = bw::distance(here, goal);
        if (left <= 0.0f) {
            setEnabled(false);
            if (anim) anim->SetTrigger("Idle");
            const auto& all = manager->allCharacters;
            if (levelEndTouched() && !all.empty() && all.front().get() == this && M_GameManager::max &&
                M_GameManager::max->EndParticle)
                M_GameManager::max->EndParticle->SetActive(true);
            const bool last = !all.empty() && all.back().get() == this;
            // In the bus now: the passenger rides along, out of sight.
            if (manager->intoTheBus && !levelEndTouched()) gameObject()->SetActive(false);
            if (last) manager->EndWalk();
            co_return;
        }
        float dt = engine().time().deltaTime;
        float step = levelEndTouched() ? dt : speed * dt;
        // Landing exactly on the goal lets the next pass see a distance of 0 and take the arrival
        // branch. At speed 2 and dt 0.016 the step is 0.032: with 4 m left it covers 0.008 of the
        // way, with 0.02 m left it snaps.
        me.setPosition(left <= step ? goal : here + (goal - here) * (step / left));
        me.LookAt(goal);
        co_await bw::EndOfFrame();
    }
}
