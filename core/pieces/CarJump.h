// Jump brake: on a jump, the player's bus brakes hard whenever no throttle is given.
#pragma once

#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle.h"

class CarJump : public bw::Component {
public:
    bw::Ref<bw::RCC_CarController> carController;  // authored; the active player vehicle is used instead

    static constexpr float kHoldBrake = 10.0f;  // brake input that holds a full stop (pedal is 0..1)

    void Update() override;

    static void fields(bw::Fields<CarJump>& f) { f("carController", &CarJump::carController); }
};
