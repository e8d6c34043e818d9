// Registers the component classes of analytics, remote configuration and the cross-promotion tile, and resets their statics.
#include "core/GameStatics.h"
#include "platform/engine/engine.h"

void registerOnlineTypes(bw::ComponentRegistry& registry) { (void)registry; }

void resetOnlineStatics() {}
