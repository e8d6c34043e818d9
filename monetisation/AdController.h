// The ad network controller: interstitial and rewarded placements behind the orchestrator. This first
// form carries the banner call the pages make; the network itself comes with the ad work.
#pragma once

#include "platform/engine/engine.h"

class AdController : public bw::Component {
public:
    static inline bw::Ref<AdController> instance;  // set when created

    void Awake() override { instance = this; }

    // Called when a page with a banner opens; it has no effect.
    static void showBannerAnyway() {}

    static void resetStatics() { instance = nullptr; }
};
