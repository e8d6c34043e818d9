// Turns its object about the world's up axis through its own position.
#pragma once

#include "platform/engine/engine.h"

class RotateThisObject : public bw::Component {
public:
    float speed = 0;  // degrees per second of game time

    void Update() override;

    static void fields(bw::Fields<RotateThisObject>& f) { f("speed", &RotateThisObject::speed); }
};
