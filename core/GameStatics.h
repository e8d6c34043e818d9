// The game's own statics (registrations such as M_GameManager::max and the shared slots that
// survive scene changes) are reset between tests through one call.
#pragma once

namespace bw {
class ComponentRegistry;
}

void resetGameStatics();
void registerCoreTypes(bw::ComponentRegistry& registry);

// One pair per group of classes; registerCoreTypes and resetGameStatics call them all.
void registerLevelTypes(bw::ComponentRegistry& registry);
void resetLevelStatics();
void registerCoursePieceTypes(bw::ComponentRegistry& registry);
void resetCoursePieceStatics();
void registerTrafficTypes(bw::ComponentRegistry& registry);
void resetTrafficStatics();
void registerMenuPageTypes(bw::ComponentRegistry& registry);
void resetMenuPageStatics();
void registerShowroomTypes(bw::ComponentRegistry& registry);
void resetShowroomStatics();
void registerMotionTypes(bw::ComponentRegistry& registry);
void resetMotionStatics();
void registerAdTypes(bw::ComponentRegistry& registry);
void resetAdStatics();
void registerStoreTypes(bw::ComponentRegistry& registry);
void resetStoreStatics();
void registerMonetisationPageTypes(bw::ComponentRegistry& registry);
void resetMonetisationPageStatics();
void registerFirebaseTypes(bw::ComponentRegistry& registry);
void resetFirebaseStatics();
void registerVideoTileTypes(bw::ComponentRegistry& registry);
void resetVideoTileStatics();
void registerScoreTypes(bw::ComponentRegistry& registry);
void resetScoreStatics();
void registerDriveTypes(bw::ComponentRegistry& registry);
void resetDriveStatics();
