// Registers the component classes of ads, purchases and offer pages, and resets their statics.
#include "core/GameStatics.h"
#include "platform/engine/engine.h"

void registerMonetisationTypes(bw::ComponentRegistry& registry) { (void)registry; }

void resetMonetisationStatics() {}
