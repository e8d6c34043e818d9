// A hold-to-use button of the on-screen driving controls (gas, brake, left, right, handbrake): a
// press calls onPress, the release calls onRelease. The scene binds them to the vehicle module's
// on-screen entry points (RCC_MobileInputs: setGas 1 / setGas 0, steerLeft true / false, ...). Works
// for touches and for the mouse, which the input module reports as a touch.
#pragma once

#include "platform/engine/engine.h"

class OnScreenPedal : public bw::Component {
public:
    bw::Event onPress;          // called when the first pointer goes down on the button
    bw::Event onRelease;        // called when the last pointer lets go (or the button is hidden while held)
    float pressedScale = 0.9f;  // drawn size while held, share of the resting size

    void OnPointerDown(const bw::PointerEvent& e) override;
    void OnPointerUp(const bw::PointerEvent& e) override;
    void OnDisable() override;

    bool held() const { return pointers_ > 0; }

    static void fields(bw::Fields<OnScreenPedal>& f) {
        f("onPress", &OnScreenPedal::onPress);
        f("onRelease", &OnScreenPedal::onRelease);
        f("pressedScale", &OnScreenPedal::pressedScale);
    }

private:
    void letGo();
    int pointers_ = 0;  // pointers holding the button
    bw::Vec3 restScale_{1, 1, 1};
};
