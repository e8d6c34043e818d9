// Registers the component classes of passengers, AI cars and pedestrians, and resets their statics.
#include "core/GameStatics.h"
#include "platform/engine/engine.h"

void registerTrafficTypes(bw::ComponentRegistry& registry) { (void)registry; }

void resetTrafficStatics() {}
