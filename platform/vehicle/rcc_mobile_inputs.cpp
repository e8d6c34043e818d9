/*
 * Carries on-screen control values, clamped to their ranges, to the scene manager's mobile state,
 * which RCC_InputManager reads while the screen is touched and an on-screen controller type is
 * set. The instance setters pass their engine to the static ones. The two steering buttons share
 * one steer value, so each press or release works it out again from both held flags.
 */
#include <algorithm>

#include "platform/vehicle/vehicle.h"

namespace bw {

// Without a scene manager there is no vehicle to drive: the calls do nothing (they never install
// one, as they come from user-interface handlers that may run inside a system's hook).
void RCC_MobileInputs::setGas(Engine& e, float v) {
    if (auto* m = RCC_SceneManager::of(e)) m->mobile().gas = std::clamp(v, 0.0f, 1.0f);
}
void RCC_MobileInputs::setBrake(Engine& e, float v) {
    if (auto* m = RCC_SceneManager::of(e)) m->mobile().brake = std::clamp(v, 0.0f, 1.0f);
}
void RCC_MobileInputs::setSteer(Engine& e, float v) {
    if (auto* m = RCC_SceneManager::of(e)) m->mobile().steer = std::clamp(v, -1.0f, 1.0f);
}
void RCC_MobileInputs::setHandbrake(Engine& e, float v) {
    if (auto* m = RCC_SceneManager::of(e)) m->mobile().handbrake = std::clamp(v, 0.0f, 1.0f);
}

void RCC_MobileInputs::setGas(float v) { setGas(engine(), v); }
void RCC_MobileInputs::setBrake(float v) { setBrake(engine(), v); }
void RCC_MobileInputs::setSteer(float v) { setSteer(engine(), v); }
void RCC_MobileInputs::setHandbrake(float v) { setHandbrake(engine(), v); }

void RCC_MobileInputs::steerLeft(bool held) {
    left_ = held;
    // Both buttons held cancel out to 0; letting go of left while right is still held gives 1, not
    // 0.
    setSteer(engine(), (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f));
}

void RCC_MobileInputs::steerRight(bool held) {
    right_ = held;
    setSteer(engine(), (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f));
}

void RCC_MobileInputs::methods(Methods<RCC_MobileInputs>& m) {
    // The cast picks the one-argument setter; the name alone also matches the static one.
    m("setGas", static_cast<void (RCC_MobileInputs::*)(float)>(&RCC_MobileInputs::setGas));
    m("setBrake", static_cast<void (RCC_MobileInputs::*)(float)>(&RCC_MobileInputs::setBrake));
    m("setSteer", static_cast<void (RCC_MobileInputs::*)(float)>(&RCC_MobileInputs::setSteer));
    m("setHandbrake", static_cast<void (RCC_MobileInputs::*)(float)>(&RCC_MobileInputs::setHandbrake));
    m("steerLeft", &RCC_MobileInputs::steerLeft);
    m("steerRight", &RCC_MobileInputs::steerRight);
}

}  // namespace bw
