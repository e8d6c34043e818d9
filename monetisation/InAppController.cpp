/*
 * Finds the purchase controller on demand and records each purchase request before logging its
 * failure.
 */
#include "InAppController.h"

#include "core/level/EngineSlot.h"

InAppController* InAppController::instance() {
    if (_Instance) return _Instance.get();
    // Without a current engine nothing is cached, so a later call searches again.
    if (EngineSlot::current) _Instance = EngineSlot::current->FindObjectOfType<InAppController>(true);
    return _Instance.get();
}

void InAppController::BuyProductID(int InAppIndex, bool IsNonConsumable, bw::SceneObject* BuyBtn) {
    engine().log().error("--------- BuyProductID");
    lastInAppIndex = InAppIndex;
    lastNonConsumable = IsNonConsumable;
    ClickedBuyBtn = BuyBtn;
    // The store connection is not made yet.
    engine().log().error("BuyProductID FAIL. Not initialized.");
}
