// The vehicle module's engine system: the active player vehicle, the settings, and the frame's
// inputs taken for the physics steps.
#include <algorithm>

#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"

namespace bw {

RCC_SceneManager::RCC_SceneManager(Engine& engine) : engine_(engine) { vehicles_.reserve(16); }

RCC_SceneManager* RCC_SceneManager::of(Engine& engine) { return engine.system<RCC_SceneManager>(); }

// Can be called repeatedly: an existing manager is returned as it is. Physics is installed first.
RCC_SceneManager& RCC_SceneManager::install(Engine& engine) {
    PhysicsWorld::install(engine);
    if (auto* m = of(engine)) return *m;
    return *engine.addSystem(std::make_unique<RCC_SceneManager>(engine));
}

// Asking for the settings installs the manager, and with it physics, if there is none.
RCC_Settings& RCC_Settings::Instance(Engine& engine) { return RCC_SceneManager::install(engine).settings(); }

void RCC_Settings::fields(Fields<RCC_Settings>& f) {
    f("controllerType", &RCC_Settings::controllerType);
    f("keyboardSteerSpeed", &RCC_Settings::keyboardSteerSpeed);
    f("gamepadDeadZone", &RCC_Settings::gamepadDeadZone);
    f("autoReverse", &RCC_Settings::autoReverse);
}

// A vehicle that is not registered is ignored and the active one stays; null leaves no vehicle
// active.
void RCC_SceneManager::setActivePlayerVehicle(RCC_CarController* v) {
    if (v && std::find(vehicles_.begin(), vehicles_.end(), v) == vehicles_.end()) return;
    active_ = v;
}

void RCC_SceneManager::registerVehicle(RCC_CarController* v) {
    if (std::find(vehicles_.begin(), vehicles_.end(), v) == vehicles_.end()) vehicles_.push_back(v);
    if (v->playerVehicle) active_ = v;  // the last one enabled is the one driven
}

// If the active vehicle leaves, the player vehicle registered last among the rest takes over, or
// none.
void RCC_SceneManager::unregisterVehicle(RCC_CarController* v) {
    vehicles_.erase(std::remove(vehicles_.begin(), vehicles_.end(), v), vehicles_.end());
    if (active_ != v) return;
    active_ = nullptr;
    for (auto it = vehicles_.rbegin(); it != vehicles_.rend(); ++it)
        if ((*it)->playerVehicle) {
            active_ = *it;
            break;
        }
}

// Latches every registered vehicle, not just the player's, so externally driven ones get the same
// timing.
void RCC_SceneManager::frameStart(Engine&) {
    for (RCC_CarController* v : vehicles_) v->latchInputs();
}

void RCC_SceneManager::input(Engine& engine) {
    // With externalController set, the input fields are left to whoever else writes them.
    // keyboardSteer_ belongs to the manager, so its value carries over when the active vehicle
    // changes.
    if (active_ && !active_->externalController)
        RCC_InputManager::feed(engine, settings_, mobile_, keyboardSteer_, *active_);
}

}  // namespace bw
