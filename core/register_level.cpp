// Registers the component classes of the level manager, the bus events, the result and revive pages, and
// resets their statics.
#include "core/CurrentSelection.h"
#include "core/EngineSlot.h"
#include "core/GameOverController.h"
#include "core/GameStatics.h"
#include "core/HUDFPS.h"
#include "core/LevelCompleteUI.h"
#include "core/M_GameManager.h"
#include "core/M_PlayerController.h"
#include "core/MissionController.h"
#include "core/PopUp.h"
#include "core/PreLevelFail.h"
#include "platform/engine/engine.h"

// Adds the types to the registry passed in and touches no static state; a new component with
// statics needs a line here and another in resetLevelStatics.
void registerLevelTypes(bw::ComponentRegistry& registry) {
    registry.add<M_GameManager>();
    registry.add<MissionController>();
    registry.add<M_PlayerController>();
    registry.add<GameOverController>();
    registry.add<LevelCompleteUI>();
    registry.add<PreLevelFail>();
    registry.add<PopUp>();
    registry.add<HUDFPS>();
}

// Clears class statics, which outlive the objects of a scene. CurrentSelection and EngineSlot hold
// such state too, so they are reset here although they are not registered above.
void resetLevelStatics() {
    CurrentSelection::resetStatics();
    EngineSlot::resetStatics();
    M_GameManager::resetStatics();
    MissionController::max = nullptr;
    M_PlayerController::resetStatics();
    PreLevelFail::resetStatics();
    PopUp::resetStatics();
    HUDFPS::resetStatics();
}
