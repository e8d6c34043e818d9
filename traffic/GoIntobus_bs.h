// A passenger who boards through the bus door: joins the door's climbing sequence when first enabled.
#pragma once

#include "platform/engine/engine.h"

class GoIntobus_bs : public bw::Component {
public:
    static constexpr float kClimbSpeed = 2.0f;  // the door sequence's speed factor (s per step unit)

    void Start() override;
};
