// Registers the component classes of passengers, AI cars and pedestrians, and resets their statics.
#include "core/GameStatics.h"
#include "platform/engine/engine.h"
#include "traffic/AiCarDataCreator_bs.h"
#include "traffic/AiCars_Manager_bs.h"
#include "traffic/BusDoor_bs.h"
#include "traffic/CharacterWalkingManager.h"
#include "traffic/GoIntobus_bs.h"
#include "traffic/SelfWalk.h"
#include "traffic/TrafficRoute.h"
#include "traffic/CharacterMotion.h"
#include "traffic/MovePathForBuy.h"
#include "traffic/Moving.h"
#include "traffic/PlayerPostion.h"
#include "traffic/RagDollAndCharacter_bs.h"
#include "traffic/SimpleAI.h"
#include "traffic/drawPath.h"

// The template argument alone tells the registry which class is meant, so each class needs its
// header included above.
void registerTrafficTypes(bw::ComponentRegistry& registry) {
    registry.add<CharacterWalkingManager>();
    registry.add<SelfWalk>();
    registry.add<BusDoor_bs>();
    registry.add<GoIntobus_bs>();
    registry.add<AiCars_Manager_bs>();
    registry.add<AiCarDataCreator_bs>();
    registry.add<TrafficRoute>();
    registry.add<RagDollAndCharacter_bs>();
    registry.add<PlayerPostion>();
    registry.add<SimpleAI>();
    registry.add<Moving>();
    registry.add<drawPath>();
    registry.add<CharacterMotion>();
    registry.add<MovePathForBuy>();
}

// Static members outlive the objects of a level, so without this they would still refer to those
// of an earlier run.
void resetTrafficStatics() {
    // A SelfWalk routine that is still running finds no manager on its next pass and ends, as long
    // as this stays null.
    CharacterWalkingManager::mee = nullptr;
    BusDoor_bs::mee = nullptr;
    // Killed before the handle is overwritten, since afterwards this static could no longer reach
    // the old sequence to stop it.
    BusDoor_bs::mySequence.kill();
    BusDoor_bs::mySequence = {};
    AiCars_Manager_bs::resetStatics();
    PlayerPostion::mee = nullptr;
}
