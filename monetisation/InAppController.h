// The purchase controller. This first form has no store connection: every purchase attempt is
// answered "not initialised", as the real controller does before the store has started.
#pragma once

#include "platform/engine/engine.h"

class InAppController : public bw::Component {
public:
    static inline bw::Ref<InAppController> _Instance;  // the cached controller

    bw::Ref<bw::SceneObject> ClickedBuyBtn;  // the button that started the last purchase
    int lastInAppIndex = -1;                 // catalogue position asked for last
    bool lastNonConsumable = false;          // which list that position was taken from

    void Awake() override { _Instance = this; }

    // The cached controller, or the first one found in the loaded scenes (then cached); null when
    // there is none (the play scene opened on its own).
    static InAppController* instance();

    // Buys entry InAppIndex of the non-consumable (IsNonConsumable) or consumable catalogue.
    void BuyProductID(int InAppIndex, bool IsNonConsumable, bw::SceneObject* BuyBtn);

    static void resetStatics() { _Instance = nullptr; }
};
