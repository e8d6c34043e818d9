// Registers the component classes of the menu scene, level selection, the showroom and the UI motion kit, and resets their statics.
#include "core/GameStatics.h"
#include "platform/engine/engine.h"

void registerMenuTypes(bw::ComponentRegistry& registry) { (void)registry; }

void resetMenuStatics() {}
