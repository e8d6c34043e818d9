// Brake-light marker: takes pointer presses and does nothing with them.
#pragma once

#include "platform/engine/engine.h"

class BreakLightparticles : public bw::Component {
public:
    void OnPointerDown(const bw::PointerEvent&) override {}
    void OnPointerUp(const bw::PointerEvent&) override {}
};
