// The rating page's hint: the hand gives a small hop on its own spot, then the stars light up one
// after another (each fades to full alpha in 0.2 s). Plays once, before the page's first frame.
#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

class RateAnim_bs : public bw::Component {
public:
    static constexpr float kHopHeight = 0.01f;  // world units
    static constexpr float kHopTime = 1.0f;     // s
    static constexpr float kStarFade = 0.2f;    // s per star

    static inline bw::TweenSequence mySequence;  // the hint's sequence, of the page created last

    bw::Ref<bw::Image> hand;                // hops first
    std::vector<bw::Ref<bw::Image>> stars;  // light up in this order

    void Start() override;

    static void fields(bw::Fields<RateAnim_bs>& f) {
        f("hand", &RateAnim_bs::hand);
        f("stars", &RateAnim_bs::stars);
    }
    static void resetStatics() { mySequence = bw::TweenSequence(); }
};
