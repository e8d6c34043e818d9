// The main menu's animation anchor: it only makes itself known to the rest of the menu each time it
// becomes active.
#pragma once

#include "platform/engine/engine.h"

class MainMenuAnims : public bw::Component {
public:
    static inline bw::Ref<MainMenuAnims> _instance;  // the one that became active last

    bw::Ref<bw::SceneObject> Dias;  // the showroom's turntable
    float direction = 0.7f;         // turn direction and strength (no unit: not used by the menu's code)

    void OnEnable() override { _instance = this; }

    static void fields(bw::Fields<MainMenuAnims>& f) {
        f("Dias", &MainMenuAnims::Dias);
        f("direction", &MainMenuAnims::direction);
    }
    static void resetStatics() { _instance = nullptr; }
};
