// Registers the component classes of ads, purchases and offer pages, and resets their statics.
#include "core/GameStatics.h"
#include "monetisation/AdController.h"
#include "monetisation/AdManager.h"
#include "monetisation/CallbacksController.h"
#include "monetisation/InAppController.h"
#include "platform/engine/engine.h"

void registerMonetisationTypes(bw::ComponentRegistry& registry) {
    registry.add<AdManager>();
    registry.add<AdController>();
    registry.add<InAppController>();
    registry.add<CallbacksController>();
}

void resetMonetisationStatics() {
    AdManager::resetStatics();
    AdController::resetStatics();
    InAppController::resetStatics();
    CallbacksController::resetStatics();
}
