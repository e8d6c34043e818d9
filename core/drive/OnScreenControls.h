// The on-screen driving controls (the play scene's RccCanvas): shows the arrow buttons or the
// steering wheel, whichever the vehicle settings' on-screen control type asks for (the level
// manager's steering-mode button switches it); the pedals are shown in both.
#pragma once

#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle.h"

class OnScreenControls : public bw::Component {
public:
    bw::Ref<bw::SceneObject> buttonControls;  // left and right arrow buttons
    bw::Ref<bw::SceneObject> wheelControls;   // the steering wheel

    void OnEnable() override;
    void Update() override;

    static void fields(bw::Fields<OnScreenControls>& f) {
        f("buttonControls", &OnScreenControls::buttonControls);
        f("wheelControls", &OnScreenControls::wheelControls);
    }

private:
    void show(int type);
    bw::RCC_Settings* settings_ = nullptr;
    int shown_ = -1;  // the control type shown
};
