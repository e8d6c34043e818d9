// A body flown by the input axes: Horizontal rolls and yaws it, Vertical pitches it, Jump thrusts
// it forward; the torques and the thrust scale with its mass.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

class CharacterMotion : public bw::Component {
public:
    std::vector<float> PYR;  // roll, yaw and pitch gains (at least 3)
    int force = 30;          // forward thrust gain
    float speed = 0;         // the forward speed, m/s (output)
    bw::Vec3 locVel;         // the velocity in the body's own axes, m/s

    void FixedUpdate() override;

    static void fields(bw::Fields<CharacterMotion>& f) {
        f("PYR", &CharacterMotion::PYR);
        f("force", &CharacterMotion::force);
    }
};
