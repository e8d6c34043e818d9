// An endless pulse: startAfter seconds after the element becomes active its scale grows by X and Y
// and shrinks back, over and over. Switching the component off (or hiding the element) ends the pulse
// with the element back at its resting scale; switching it on starts it again after startAfter.
#pragma once

#include "menu/motion/UiMotionTracks.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween.h"

class PingPong : public bw::Component {
public:
    float X = 1.1f;                              // scale factor on x at the top of the pulse
    float Y = 1.1f;                              // scale factor on y at the top of the pulse
    float time = 0.2f;                           // s, one way
    float startAfter = 0.5f;                     // s after becoming active
    bw::Ease effectType = bw::Ease::easeInQuad;  // ease of each leg

    void OnEnable() override;
    void OnDisable() override;
    // Starts the pulse (a delayed call after the element becomes active).
    void TweenIn();

    static void fields(bw::Fields<PingPong>& f) {
        f("X", &PingPong::X);
        f("Y", &PingPong::Y);
        f("time", &PingPong::time);
        f("startAfter", &PingPong::startAfter);
        f("effectType", &PingPong::effectType, bw::easeEntries());
    }
    static void methods(bw::Methods<PingPong>& m) { m("TweenIn", &PingPong::TweenIn); }

private:
    UiMotionTracks pulse_;
};
