// A looping hint (a finger showing where to tap): the element moves from DestinationPos back to its
// own place again and again while its image pulses between its own alpha and 0.7. Hidden, the hint
// pauses where it is and goes on when shown again.
#pragma once

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

class fadeanim : public bw::Component {
public:
    static constexpr float kStartDelay = 0.8f;  // s before each move and each pulse leg
    static constexpr float kPulseAlpha = 0.7f;  // alpha at the far end of the pulse

    float timeForAnim = 0.2f;  // s, one move and one pulse leg
    bw::Vec3 _Initpos;         // the element's world position when it starts, world units
    bw::Vec3 DestinationPos;   // where each move starts, world units

    void Start() override;
    // The end of a move: back to _Initpos and the same move again.
    void OnMoveUpComplete();
    // The pulse's step: the image's alpha.
    void SpriteFade(float value);

    static void fields(bw::Fields<fadeanim>& f) {
        f("timeForAnim", &fadeanim::timeForAnim);
        f("_Initpos", &fadeanim::_Initpos);
        f("DestinationPos", &fadeanim::DestinationPos);
    }
    static void methods(bw::Methods<fadeanim>& m) {
        m("OnMoveUpComplete", &fadeanim::OnMoveUpComplete);
        m("SpriteFade", &fadeanim::SpriteFade);
    }

private:
    void moveUp();
    bw::Ref<bw::Image> image_;  // the pulsing image
};
