// An object shuttling between two points at a steady speed, facing where it goes.
#pragma once

#include "platform/engine/engine.h"

class Moving : public bw::Component {
public:
    bw::Ref<bw::SceneObject> pos1, pos2;  // the two end points (at different places)
    float speed = 2.0f;                   // m per second of game time
    bool isFirstPosReached = false;       // heading back to pos1

    void Start() override;

    static void fields(bw::Fields<Moving>& f) {
        f("pos1", &Moving::pos1);
        f("pos2", &Moving::pos2);
        f("speed", &Moving::speed);
    }

private:
    bw::Routine shuttle();
};
