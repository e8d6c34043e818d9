// Registers the component classes of the level manager, the bus events, the result and revive pages, and
// resets their statics.
#include "core/level/CurrentSelection.h"
#include "core/level/EngineSlot.h"
#include "core/level/GameOverController.h"
#include "core/GameStatics.h"
#include "core/level/HUDFPS.h"
#include "core/level/inGameQualityChecker.h"
#include "core/level/LevelCompleteUI.h"
#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "core/level/MissionController.h"
#include "core/level/PopUp.h"
#include "core/level/PreLevelFail.h"
#include "platform/engine/engine.h"

// This list and the one in resetLevelStatics differ: GameOverController and LevelCompleteUI are
// registered but have no reset there, while CurrentSelection and EngineSlot are reset but not
// registered here.
void registerLevelTypes(bw::ComponentRegistry& registry) {
    registry.add<M_GameManager>();
    registry.add<MissionController>();
    registry.add<M_PlayerController>();
    registry.add<GameOverController>();
    registry.add<LevelCompleteUI>();
    registry.add<PreLevelFail>();
    registry.add<PopUp>();
    registry.add<HUDFPS>();
    registry.add<inGameQualityChecker>();
}

// Statics live as long as the process, so values from an earlier run would otherwise carry over.
// The quality checker's mee, for one, goes back to null and its currentQuality to 4. A class that
// gains static state needs a line here.
void resetLevelStatics() {
    CurrentSelection::resetStatics();
    EngineSlot::resetStatics();
    M_GameManager::resetStatics();
    MissionController::max = nullptr;
    M_PlayerController::resetStatics();
    PreLevelFail::resetStatics();
    PopUp::resetStatics();
    HUDFPS::resetStatics();
    inGameQualityChecker::resetStatics();
}
