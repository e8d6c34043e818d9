// Press feedback of a button: it shrinks a little while held and comes back to full size on release.
#pragma once

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

class longSooth : public bw::Component {
public:
    bw::Ref<bw::Image> _img;  // the element's image; the Image on the element when the scene sets none

    void Awake() override;
    // Scale (0.95, 0.9, 0.95), unless a tween already plays on the element or the image takes no
    // pointer hits.
    void OnPointerDown(const bw::PointerEvent& e) override;
    // Scale (1, 1, 1), always.
    void OnPointerUp(const bw::PointerEvent& e) override;

    // Animates the image's fill amount from fromVal to to over time s (delay is not used).
    bw::Routine FillEffect(float fromVal, float to, float time, float delay, bw::Ease ease);
    // The fill animation's step: the image's fill amount.
    void changeVal(float val);

    static void fields(bw::Fields<longSooth>& f) { f("_img", &longSooth::_img); }
    static void methods(bw::Methods<longSooth>& m) { m("changeVal", &longSooth::changeVal); }
};
