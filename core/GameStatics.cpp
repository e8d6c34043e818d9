#include "GameStatics.h"

#include "core/progress/GameEnum.h"
#include "core/level/StartSceneLoader.h"
#include "platform/engine/engine.h"

void resetGameStatics() {
    GameEnum::resetStatics();
    resetLevelStatics();
    resetCoursePieceStatics();
    resetTrafficStatics();
    resetMenuStatics();
    resetMonetisationStatics();
    resetOnlineStatics();
    resetRouteStatics();
}

void registerCoreTypes(bw::ComponentRegistry& registry) {
    registry.add<StartSceneLoader>();
    registerLevelTypes(registry);
    registerCoursePieceTypes(registry);
    registerTrafficTypes(registry);
    registerMenuTypes(registry);
    registerMonetisationTypes(registry);
    registerOnlineTypes(registry);
    registerRouteTypes(registry);
}
