// What the vehicle module needs of the physics world's Bullet side. Included only by .cpp files
// of the modules built on Bullet (physics, vehicle); game code never sees it.
#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/scene_world.h"
#include "platform/physics/physics.h"

namespace bw::physics::detail {

// The Bullet body of a rigid body, built now if it is waiting for the next step; null when the
// component is not in a world.
btRigidBody* bulletBody(Rigidbody& rb);

// An action steps with the world (inside each step, after the bodies moved) while its body is in
// the world: it follows the body through rebuilds and scene changes, and is dropped with it.
void addAction(Rigidbody& rb, btActionInterface* action);
void removeAction(Rigidbody& rb, btActionInterface* action);
bool hasAction(Rigidbody& rb, btActionInterface* action);
// A body that is never put to sleep (its action may push it at any time).
void setKeepAwake(Rigidbody& rb, bool on);

// A wheel ray caster for btRaycastVehicle: skips triggers and the vehicle's own colliders.
class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(Rigidbody& self, uint32_t layerMask) : self_(self), mask_(layerMask) {
        near_.found.reserve(64);  // a bus's surroundings, gathered every step without allocating
    }
    // What the rays of this step may meet, looked up once: every ray inside [lo, hi] is then tested
    // against that short list alone (the same hit as without it).
    void gather(const btVector3& lo, const btVector3& hi);
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    // The collider the last ray that hit touched.
    Collider* lastHit() const { return last_; }

private:
    Rigidbody& self_;
    uint32_t mask_;
    Collider* last_ = nullptr;
    SceneWorld::Nearby near_;
};

}  // namespace bw::physics::detail
