/*
 * Looks up the live bus and its door once, and stops with an error in the log when either is
 * missing.
 */
#include "BusDoorBoarding.h"

#include "core/level/M_PlayerController.h"
#include "traffic/BusDoor_bs.h"

void BusDoorBoarding::Start() {
    if (!M_PlayerController::max) {
        engine().log().error("door boarding without a bus");
        return;
    }
    bw::Transform& bus = M_PlayerController::max->gameObject()->transform();
    bw::Transform* door = bus.Find("Door");
    if (!door) {
        engine().log().error("door boarding: the bus has no Door");
        return;
    }
    // A door that already carries the component keeps it with its references untouched, so a
    // second Start adds nothing.
    if (door->gameObject().GetComponent<BusDoor_bs>()) return;
    auto* d = door->gameObject().AddComponent<BusDoor_bs>();
    auto ref = [&bus](const char* name) -> bw::SceneObject* {
        bw::Transform* t = bus.Find(name);
        // A child that is not found leaves its reference null, with no log line.
        return t ? &t->gameObject() : nullptr;
    };
    d->openRotRef = ref("openRotRef");
    d->closeRotRef = ref("closeRotRef");
    d->busStepPos1 = ref("busStepPos1");
    d->busStepPos2 = ref("busStepPos2");
    d->busStepPos3 = ref("busStepPos3");
}
