// A zone for the AI drivers of the vehicle controller: the speed they brake to inside it. No own logic.
#pragma once

#include "platform/engine/engine.h"

class RCC_AIBrakeZone : public bw::Component {
public:
    float targetSpeed = 50.0f;  // km/h

    static void fields(bw::Fields<RCC_AIBrakeZone>& f) { f("targetSpeed", &RCC_AIBrakeZone::targetSpeed); }
};
