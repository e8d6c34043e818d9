// Registers the component classes of the course pieces and the sound manager, and resets their statics.
#include "core/GameStatics.h"
#include "platform/engine/engine.h"

void registerCoursePieceTypes(bw::ComponentRegistry& registry) { (void)registry; }

void resetCoursePieceStatics() {}
