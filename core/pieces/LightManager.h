// Marks a crossroad's traffic lights by kind. No logic.
#pragma once

#include "platform/engine/engine.h"

class LightManager : public bw::Component {
public:
    bool TCrossroad = false;         // a T-shaped crossroad
    bool standardCrossroad = false;  // a four-way crossroad

    static void fields(bw::Fields<LightManager>& f) {
        f("TCrossroad", &LightManager::TCrossroad);
        f("standardCrossroad", &LightManager::standardCrossroad);
    }
};
