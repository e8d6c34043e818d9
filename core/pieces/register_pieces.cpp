// Registers the component classes of the course pieces and the sound manager, and resets their statics.
#include "core/pieces/ArrowForTurnings.h"
#include "core/pieces/BusEngineSound.h"
#include "core/pieces/BreakLightparticles.h"
#include "core/pieces/CarJump.h"
#include "core/pieces/DashCollider.h"
#include "core/pieces/GameConfigs.h"
#include "core/GameStatics.h"
#include "core/pieces/Helicopter_movement.h"
#include "core/pieces/LightManager.h"
#include "core/pieces/LookatRotate.h"
#include "core/pieces/MainScript.h"
#include "core/pieces/MegaJumpTween.h"
#include "core/pieces/MoveSmallJet_bs.h"
#include "core/pieces/ObjectShakeMovement.h"
#include "core/pieces/ObstacleController.h"
#include "core/pieces/PoliceCar_Gameconfigs.h"
#include "core/pieces/RCC_AIBrakeZone.h"
#include "core/pieces/RotateThisObject.h"
#include "core/pieces/SavePointEffect.h"
#include "core/pieces/SavePoints.h"
#include "core/pieces/soundInGame3d.h"
#include "core/pieces/SoundManager.h"
#include "core/pieces/spawner.h"
#include "core/pieces/startEndTrigger_bs.h"
#include "core/pieces/Stop_vehicles.h"
#include "core/pieces/testing.h"
#include "core/pieces/TrafficSignal.h"
#include "core/pieces/TriggerExplosion.h"
#include "core/pieces/Ufo.h"
#include "core/pieces/VisibleChecker.h"
#include "platform/engine/engine.h"

// Adds the course piece components to the registry it is given. PoliceCar_Gameconfigs is left out
// because it is not a bw::Component and only carries statics. Stop_vehicles and RCC_AIBrakeZone
// are added although they have no logic of their own: they are components placed on objects as a
// marker and as data.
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
    registry.add<TrafficSignal>();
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

// Statics outlive the scene objects that set them, so a value from one run would show up in the
// next. A static added to a course piece needs its line here too. No line reads what another
// wrote, so their order is free. Pieces such as Ufo, spawner and TrafficSignal keep their changing
// state per object and need nothing here.
void resetCoursePieceStatics() {
    PoliceCar_Gameconfigs::resetStatics();
    // Until another probe wakes, findStartAndEndNow then returns without doing anything.
    startEndTrigger_bs::mee = nullptr;
    GameConfigs::mee = nullptr;
    GameConfigs::inGameBGSound = nullptr;
    VisibleChecker::visibleCars.clear();
    // Stays null until the next manager's Awake, so sounds can't be reached through it in between.
    SoundManager::_instance = nullptr;
    DashCollider::mee = nullptr;
}
