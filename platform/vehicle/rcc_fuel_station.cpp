#include <algorithm>

#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"

namespace bw {

void RCC_FuelStation::fields(Fields<RCC_FuelStation>& f) { f("refillSpeed", &RCC_FuelStation::refillSpeed); }

// Only an enabled station gets here: switching it off stops the refill, and a vehicle already
// standing in it is refilled as soon as it is switched on.
void RCC_FuelStation::FixedUpdate() {
    PhysicsWorld* world = PhysicsWorld::of(engine());
    Collider* zone = GetComponent<Collider>();
    if (!world || !zone) return;
    constexpr size_t kMax = 8;
    Collider* inside[kMax];
    size_t n = std::min(world->contactsOf(*zone, inside, kMax), kMax);
    RCC_CarController* done[kMax];
    size_t doneCount = 0;
    float litres = refillSpeed * engine().time().fixedDeltaTime;
    for (size_t i = 0; i < n; ++i) {
        Rigidbody* rb = inside[i]->attachedRigidbody();
        RCC_CarController* car = rb ? rb->GetComponent<RCC_CarController>() : nullptr;
        if (!car) continue;
        bool seen = false;
        for (size_t k = 0; k < doneCount; ++k) seen = seen || done[k] == car;
        if (seen) continue;  // one vehicle touching with several colliders fills once
        done[doneCount++] = car;
        car->Refuel(litres);
    }
}

}  // namespace bw
