// Shakes its object once a second.
#pragma once

#include "platform/engine/engine.h"

class ObjectShakeMovement : public bw::Component {
public:
    static constexpr float kAmplitude = 1.5f;  // m in x and in y
    static constexpr float kEvery = 1.0f;      // s of game time between shakes, and before the first
    static constexpr float kShakeTime = 1.0f;  // s of game time of one shake

    void Start() override;
    void buttonPress();

    static void methods(bw::Methods<ObjectShakeMovement>& m) {
        m("buttonPress", &ObjectShakeMovement::buttonPress);
    }
};
