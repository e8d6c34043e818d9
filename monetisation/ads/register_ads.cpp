// Registers the component classes of the ad orchestrator, the ad network controller, the callbacks and the
// house-ad page, and resets their statics.
#include "core/GameStatics.h"
#include "monetisation/ads/AdController.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/ads/CallbacksController.h"
#include "monetisation/ads/HouseAdPage.h"
#include "platform/engine/engine.h"

void registerAdTypes(bw::ComponentRegistry& registry) {
    registry.add<AdManager>();
    registry.add<AdController>();
    registry.add<CallbacksController>();
    registry.add<HouseAdPage>();
}

void resetAdStatics() {
    AdManager::resetStatics();
    AdController::resetStatics();
    CallbacksController::resetStatics();
}
