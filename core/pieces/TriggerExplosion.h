// A piece that blows up when something with the right tag runs into it: the explosion child is shown
// and the piece goes a moment later.
#pragma once

#include <string>

#include "platform/engine/engine.h"

class TriggerExplosion : public bw::Component {
public:
    std::string mytag;               // tag of the objects that set it off
    bw::Ref<bw::SceneObject> child;  // the explosion, shown on the hit
    float time = 0.1f;               // s of game time from the hit until the piece is destroyed

    void OnCollisionEnter(const bw::Contact& contact) override;

    static void fields(bw::Fields<TriggerExplosion>& f) {
        f("mytag", &TriggerExplosion::mytag);
        f("child", &TriggerExplosion::child);
        f("time", &TriggerExplosion::time);
    }
};
