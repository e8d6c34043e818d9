/*
 * Each passenger queues its own climb at the door, 5.2 s long at factor 2.
 */
#include "GoIntobus_bs.h"

#include "traffic/BusDoor_bs.h"

void GoIntobus_bs::Start() { BusDoor_bs::addWalkingPeople(gameObject(), kClimbSpeed); }
