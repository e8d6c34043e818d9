// Registers the component classes of the purchase controller, the second store client and the purchase sheet,
// and resets their statics.
#include "core/GameStatics.h"
#include "monetisation/store/BWK_2020_InappManager.h"
#include "monetisation/store/InAppController.h"
#include "monetisation/store/PurchaseSheetPage.h"
#include "platform/engine/engine.h"

void registerStoreTypes(bw::ComponentRegistry& registry) {
    registry.add<InAppController>();
    registry.add<PurchaseSheetPage>();
    registry.add<BWK_2020_InappManager>();
}

void resetStoreStatics() {
    InAppController::resetStatics();
    BWK_2020_InappManager::resetStatics();
}
