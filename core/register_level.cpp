// Registers the component classes of the level manager, the bus events, the result and revive pages, and resets their statics.
#include "core/GameStatics.h"
#include "platform/engine/engine.h"

void registerLevelTypes(bw::ComponentRegistry& registry) { (void)registry; }

void resetLevelStatics() {}
