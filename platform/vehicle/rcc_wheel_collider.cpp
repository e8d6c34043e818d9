/*
 * Names seven wheel settings for the field visitor and adds the five vehicle component classes to
 * a registry.
 */
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"

namespace bw {

// The values the vehicle writes every step, such as rpm and compression, are not listed here.
void RCC_WheelCollider::fields(Fields<RCC_WheelCollider>& f) {
    f("radius", &RCC_WheelCollider::radius);
    f("width", &RCC_WheelCollider::width);
    f("steer", &RCC_WheelCollider::steer);
    f("power", &RCC_WheelCollider::power);
    f("brake", &RCC_WheelCollider::brake);
    f("handbrake", &RCC_WheelCollider::handbrake);
    f("model", &RCC_WheelCollider::model);
}

void registerVehicleTypes(ComponentRegistry& registry) {
    registry.add<RCC_CarController>();
    registry.add<RCC_WheelCollider>();
    registry.add<RCC_FuelStation>();
    registry.add<RCC_Camera>();
    registry.add<RCC_MobileInputs>();
}

}  // namespace bw
