// Bouncing hint arrows: startAfter seconds after the element becomes active each arrow in turn pops
// from half its width back to its own scale, again and again. Hiding the element ends the bounce with
// every arrow back at its own scale; showing it starts again.
#pragma once

#include <vector>

#include "menu/motion/UiMotionTracks.h"
#include "platform/engine/engine.h"

class Indication_arrows : public bw::Component {
public:
    std::vector<bw::Ref<bw::SceneObject>> arrows;  // the arrows, bounced in this order
    float startAfter = 0;                          // s after becoming active; also spreads the arrows

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Starts the arrows' loops (a delayed call after the element becomes active).
    void TweenUI();

    static void fields(bw::Fields<Indication_arrows>& f) {
        f("arrows", &Indication_arrows::arrows);
        f("startAfter", &Indication_arrows::startAfter);
    }
    static void methods(bw::Methods<Indication_arrows>& m) { m("TweenUI", &Indication_arrows::TweenUI); }

private:
    UiMotionTracks loops_;
};
