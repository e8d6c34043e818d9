#include "GameStatics.h"

#include "GameEnum.h"
#include "StartSceneLoader.h"
#include "platform/engine/engine.h"

void resetGameStatics() { GameEnum::resetStatics(); }

void registerCoreTypes(bw::ComponentRegistry& registry) { registry.add<StartSceneLoader>(); }
