// Registers the drive group: the level's route, the autopilot, the door boarding and the play
// scene's on-screen controls, and resets their statics.
#include "core/GameStatics.h"
#include "core/drive/Autopilot.h"
#include "core/drive/BusDoorBoarding.h"
#include "core/drive/LevelRoute.h"
#include "core/drive/OnScreenControls.h"
#include "core/drive/OnScreenPedal.h"
#include "core/drive/OnScreenSteeringWheel.h"
#include "platform/engine/engine.h"

void registerDriveTypes(bw::ComponentRegistry& registry) {
    registry.add<LevelRoute>();
    registry.add<Autopilot>();
    registry.add<BusDoorBoarding>();
    registry.add<OnScreenPedal>();
    registry.add<OnScreenSteeringWheel>();
    registry.add<OnScreenControls>();
}

void resetDriveStatics() {
    LevelRoute::resetStatics();
    Autopilot::resetStatics();
}
