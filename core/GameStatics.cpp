#include "GameStatics.h"

#include "core/progress/GameEnum.h"
#include "core/level/StartSceneLoader.h"
#include "platform/engine/engine.h"

void resetGameStatics() {
    GameEnum::resetStatics();
    resetLevelStatics();
    resetCoursePieceStatics();
    resetTrafficStatics();
    resetMenuPageStatics();
    resetShowroomStatics();
    resetMotionStatics();
    resetMonetisationStatics();
    resetOnlineStatics();
    resetDriveStatics();
}

void registerCoreTypes(bw::ComponentRegistry& registry) {
    registry.add<StartSceneLoader>();
    registerLevelTypes(registry);
    registerCoursePieceTypes(registry);
    registerTrafficTypes(registry);
    registerMenuPageTypes(registry);
    registerShowroomTypes(registry);
    registerMotionTypes(registry);
    registerMonetisationTypes(registry);
    registerOnlineTypes(registry);
    registerDriveTypes(registry);
}
