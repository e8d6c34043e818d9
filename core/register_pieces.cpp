// Registers the component classes of the course pieces and the sound manager, and resets their statics.
#include "core/ArrowForTurnings.h"
#include "core/BusEngineSound.h"
#include "core/BreakLightparticles.h"
#include "core/CarJump.h"
#include "core/DashCollider.h"
#include "core/GameConfigs.h"
#include "core/GameStatics.h"
#include "core/Helicopter_movement.h"
#include "core/LightManager.h"
#include "core/LookatRotate.h"
#include "core/MainScript.h"
#include "core/MegaJumpTween.h"
#include "core/MoveSmallJet_bs.h"
#include "core/ObjectShakeMovement.h"
#include "core/ObstacleController.h"
#include "core/PoliceCar_Gameconfigs.h"
#include "core/RCC_AIBrakeZone.h"
#include "core/RotateThisObject.h"
#include "core/SavePointEffect.h"
#include "core/SavePoints.h"
#include "core/soundInGame3d.h"
#include "core/SoundManager.h"
#include "core/spawner.h"
#include "core/startEndTrigger_bs.h"
#include "core/Stop_vehicles.h"
#include "core/testing.h"
#include "core/TriggerExplosion.h"
#include "core/Ufo.h"
#include "core/VisibleChecker.h"
#include "platform/engine/engine.h"

// Adds each type once, named only as a template argument, so a class is registered by its line
// here and not by its include. PoliceCar_Gameconfigs, for one, is included for the reset below and
// is not added here.
void registerCoursePieceTypes(bw::ComponentRegistry& registry) {
    registry.add<SavePoints>();
    registry.add<DashCollider>();
    registry.add<BusEngineSound>();
    registry.add<CarJump>();
    registry.add<ObstacleController>();
    registry.add<TriggerExplosion>();
    registry.add<spawner>();
    registry.add<Ufo>();
    registry.add<RotateThisObject>();
    registry.add<LookatRotate>();
    registry.add<startEndTrigger_bs>();
    registry.add<GameConfigs>();
    registry.add<RCC_AIBrakeZone>();
    registry.add<LightManager>();
    registry.add<VisibleChecker>();
    registry.add<Stop_vehicles>();
    registry.add<MoveSmallJet_bs>();
    registry.add<BreakLightparticles>();
    registry.add<MainScript>();
    registry.add<SoundManager>();
    registry.add<MegaJumpTween>();
    registry.add<Helicopter_movement>();
    registry.add<ObjectShakeMovement>();
    registry.add<SavePointEffect>();
    registry.add<ArrowForTurnings>();
    registry.add<soundInGame3d>();
    registry.add<testing>();
}

// Static members live as long as the process, so without this a second run in the same process
// would start with what the first one left. PoliceCar_Gameconfigs clears itself; the other classes
// have their statics assigned one by one, so a new static in one of them needs its own line.
void resetCoursePieceStatics() {
    PoliceCar_Gameconfigs::resetStatics();
    startEndTrigger_bs::mee = nullptr;
    GameConfigs::mee = nullptr;
    GameConfigs::inGameBGSound = nullptr;
    // The container itself stays and only its entries go, so later code finds it empty and ready
    // to fill.
    VisibleChecker::visibleCars.clear();
    SoundManager::_instance = nullptr;
    DashCollider::mee = nullptr;
}
