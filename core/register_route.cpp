// Registers the route group: the level's route, the autopilot and the play scene's on-screen
// controls, and resets their statics.
#include "core/Autopilot.h"
#include "core/BusDoorBoarding.h"
#include "core/LevelRoute.h"
#include "core/OnScreenControls.h"
#include "core/OnScreenPedal.h"
#include "core/OnScreenSteeringWheel.h"
#include "platform/engine/engine.h"

void registerRouteTypes(bw::ComponentRegistry& registry) {
    registry.add<LevelRoute>();
    registry.add<Autopilot>();
    registry.add<BusDoorBoarding>();
    registry.add<OnScreenPedal>();
    registry.add<OnScreenSteeringWheel>();
    registry.add<OnScreenControls>();
}

void resetRouteStatics() {
    LevelRoute::resetStatics();
    Autopilot::resetStatics();
}
