/*
 * Fans two calls out over the groups of game classes: one resets each group's statics, the other
 * adds each group's component types to a registry. A new group needs its line in both functions.
 */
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
    resetAdStatics();
    resetStoreStatics();
    resetMonetisationPageStatics();
    resetFirebaseStatics();
    resetVideoTileStatics();
    resetScoreStatics();
    resetDriveStatics();
}

void registerCoreTypes(bw::ComponentRegistry& registry) {
    // StartSceneLoader is added directly, as no group function here takes it in; the others go
    // through their group.
    registry.add<StartSceneLoader>();
    registerLevelTypes(registry);
    registerCoursePieceTypes(registry);
    registerTrafficTypes(registry);
    registerMenuPageTypes(registry);
    registerShowroomTypes(registry);
    registerMotionTypes(registry);
    registerAdTypes(registry);
    registerStoreTypes(registry);
    registerMonetisationPageTypes(registry);
    registerFirebaseTypes(registry);
    registerVideoTileTypes(registry);
    registerScoreTypes(registry);
    registerDriveTypes(registry);
}
