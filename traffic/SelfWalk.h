// One passenger: walks straight to the walking manager's end point when the manager tells it to.
#pragma once

#include "platform/engine/engine.h"
#include "platform/render/render.h"

class SelfWalk : public bw::Component {
public:
    float speed = 2.0f;          // m per second of game time (1 m/s once the level end was touched)
    bw::Ref<bw::Animator> anim;  // the passenger's animator, looked up on each activation

    void OnEnable() override;

    // Walks this passenger to CharacterWalkingManager::mee's EndPoint; the walking manager owns the
    // routine, so it stops when the manager's object goes inactive.
    bw::Routine CharacterWalk();

    static void fields(bw::Fields<SelfWalk>& f) { f("speed", &SelfWalk::speed); }
};
