// Press feedback of a button: a short punch of its height when pressed.
#pragma once

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

class ButtonClickEffect : public bw::Component {
public:
    bw::Ref<bw::Image> _img;  // the element's image; the Image on the element when the scene sets none

    void Awake() override;
    // A punch of the scale's y by 1 over 0.2 s, unless a tween already plays on the element or the
    // image takes no pointer hits.
    void OnPointerDown(const bw::PointerEvent& e) override;
    void OnPointerUp(const bw::PointerEvent& e) override;

    // Animates the image's fill amount from fromVal to to over time s (delay is not used).
    bw::Routine FillEffect(float fromVal, float to, float time, float delay, bw::Ease ease);
    // The fill animation's step: the image's fill amount.
    void changeVal(float val);

    static void fields(bw::Fields<ButtonClickEffect>& f) { f("_img", &ButtonClickEffect::_img); }
    static void methods(bw::Methods<ButtonClickEffect>& m) { m("changeVal", &ButtonClickEffect::changeVal); }
};
