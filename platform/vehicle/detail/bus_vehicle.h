// The Bullet side of a bus: btRaycastVehicle stepped inside each world step, with the drivetrain,
// brakes, steering, anti-roll bars, road and air resistance and fuel of its RCC_CarController.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/detail/bullet_bridge.h"
#include "platform/vehicle/vehicle.h"

namespace bw::vehicle::detail {

constexpr int kMaxWheels = 16;

// Remembers what each wheel's ray met, in the order the vehicle casts them (wheel 0 first).
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(Rigidbody& self) : rays_(self, ~0u) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        void* hit = rays_.castRay(from, to, result);
        if (count_ < kMaxWheels) hits_[count_++] = hit ? rays_.lastHit() : nullptr;
        return hit;
    }
    // A step's rays all start under the chassis and reach at most as far as [lo, hi].
    void beginStep(const btVector3& lo, const btVector3& hi) {
        count_ = 0;
        rays_.gather(lo, hi);
    }
    Collider* hit(int wheel) const { return wheel < count_ ? hits_[wheel] : nullptr; }

private:
    physics::detail::VehicleRaycaster rays_;
    Collider* hits_[kMaxWheels] = {};
    int count_ = 0;
};

// The inputs the physics steps of a frame use.
struct AppliedInputs {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    float handbrake = 0;
    bool canControl = true;
};

struct AntiRollPair {
    int left = -1, right = -1;
    float stiffness = 0;  // N/m
};

class BusVehicle : public btRaycastVehicle {
public:
    BusVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, WheelRaycaster* raycaster,
               RCC_CarController& owner);
    void updateAction(btCollisionWorld* world, btScalar dt) override;

private:
    void drive(float dt, float forwardSpeed);
    void afterWheels(float dt);
    RCC_CarController& owner_;
};

struct ControllerState {
    Rigidbody* rb = nullptr;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<BusVehicle> vehicle;
    std::vector<RCC_WheelCollider*> wheels;
    std::vector<Ref<RCC_WheelCollider>> wheelRefs;
    std::vector<float> standingLength;  // suspension length with the bus standing loaded, m
    std::vector<AntiRollPair> antiRoll;
    AppliedInputs applied;
    bool latched = false;      // applied came from a frame start (else the fields are used directly)
    float steerDeg = 0;        // the wheels' steering angle now, degrees
    float shiftTimer = 0;      // s left in a gear change
    float reverseHold = 0;     // s the brake has been held at a standstill
    float driveRadius = 0.5f;  // mean radius of the driven wheels, m
    int drivenWheels = 0;
    bool reported = false;  // a set-up problem was logged
};

}  // namespace bw::vehicle::detail
