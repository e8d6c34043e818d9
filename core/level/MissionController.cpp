/*
 * Registers the live level's controller, switches its fuel stations off at the first enable and
 * releases the pieces of the breakable target.
 */
#include "MissionController.h"

#include "platform/physics/physics.h"

void MissionController::Awake() { max = this; }

void MissionController::OnEnable() {
    // Later enables change nothing, so stations switched on in the meantime stay on.
    if (stationsSwitchedOff_) return;
    stationsSwitchedOff_ = true;
    setFuelStations(false);
}

void MissionController::setFuelStations(bool on) {
    for (auto& s : FuelStations)
        if (s) s->setEnabled(on);
}

int MissionController::fuelStationCount() const {
    int n = 0;
    for (auto& s : FuelStations)
        if (s) ++n;
    return n;
}

void MissionController::breakGlassTarget() {
    if (!targetBreak) return;
    for (bw::Transform* child : targetBreak->transform().children())
        if (auto* body = child->gameObject().GetComponent<bw::Rigidbody>()) body->setIsKinematic(false);
}
