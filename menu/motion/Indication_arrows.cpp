/*
 * Keeps one looping scale tween per arrow in loops_, started by a delayed call on enabling and
 * undone on disabling.
 */
#include "Indication_arrows.h"

#include "platform/tween/tween.h"

void Indication_arrows::Awake() { loops_.reserve(arrows.size(), arrows.size()); }

void Indication_arrows::OnEnable() { Invoke("TweenUI", startAfter); }

void Indication_arrows::OnDisable() {
    // Without this a call still waiting could start the loops after the element was disabled.
    CancelInvoke("TweenUI");
    loops_.stopAndRestore();
}

void Indication_arrows::TweenUI() {
    // Comes before rest, so that a repeated call records each arrow's own scale and not one caught
    // in mid-bounce.
    loops_.stopAndRestore();
    for (size_t i = 0; i < arrows.size(); ++i) {
        bw::SceneObject* arrow = arrows[i].get();
        if (!arrow) continue;
        loops_.rest(arrow);
        // The delay grows by 0.1 s per index: with startAfter 2, arrows 0, 1 and 2 wait 0.2, 0.3
        // and 0.4 s.
        loops_.add(bw::Tween::scaleFrom(arrow, bw::TweenArgs()
                                                   .scale(bw::Vec2{0.5f, 1.0f})
                                                   .time(0.5f)
                                                   .isLocal()
                                                   .delay((startAfter + static_cast<float>(i)) * 0.1f)
                                                   .ease(bw::Ease::spring)
                                                   .loop(bw::LoopType::loop)));
    }
}
