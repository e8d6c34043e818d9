/*
 * Keeps a game object's rigid body settings and carries them to its slot in the PhysicsWorld,
 * which holds the Bullet body. The slot is taken when the component is built, or on enabling if
 * that has not happened; enabling and disabling register and unregister it, and destruction gives
 * it back. A changed property is stored here and marks the slot dirty. Forces are summed in the
 * slot by mode, while velocities go straight to a built, clean body or wait in the slot.
 */
#include <algorithm>

#include "platform/physics/detail/world_impl.h"

namespace bw {

using namespace physics::detail;

Rigidbody::~Rigidbody() {
    if (world_ && slot_ >= 0) world_->impl_->releaseBody(slot_);
}

void Rigidbody::fields(Fields<Rigidbody>& f) {
    f("mass", &Rigidbody::mass_);
    f("drag", &Rigidbody::drag_);
    f("angularDrag", &Rigidbody::angularDrag_);
    f("useGravity", &Rigidbody::useGravity_);
    f("isKinematic", &Rigidbody::kinematic_);
    f("interpolate", &Rigidbody::interpolate_);
    f("centerOfMass", &Rigidbody::centerOfMass_);
}

// Its place in the world is taken when it is built, with room for the colliders under it, so that
// an object kept switched off until play needs it (a pooled copy) builds nothing when it comes.
void Rigidbody::OnBuilt() {
    if (!world_) world_ = PhysicsWorld::of(engine());
    if (!world_ || slot_ >= 0) return;
    slot_ = world_->impl_->allocBody(*this);
    std::vector<Collider*> under;
    gameObject()->GetComponentsInChildren<Collider>(under, true);
    world_->impl_->bodies[static_cast<size_t>(slot_)].colliders.reserve(under.size());
}

void Rigidbody::OnEnable() {
    if (!world_) world_ = PhysicsWorld::of(engine());
    if (!world_) {
        engine().log().warning("Rigidbody on " + gameObject()->path() + ": the engine has no PhysicsWorld");
        return;
    }
    // OnBuilt normally took the slot; this covers a world that could not be found at that time.
    if (slot_ < 0) slot_ = world_->impl_->allocBody(*this);
    world_->impl_->registerBody(slot_);
}

void Rigidbody::OnDisable() {
    // The slot itself is kept, so a later OnEnable registers the same one without allocating
    // again.
    if (world_ && slot_ >= 0) world_->impl_->unregisterBody(slot_);
}

void Rigidbody::OnDestroy() {
    if (world_ && slot_ >= 0) {
        int s = slot_;
        // Cleared before the release, so the destructor finds -1 and does not release the slot a
        // second time.
        slot_ = -1;
        world_->impl_->releaseBody(s);
    }
}

void Rigidbody::changed() {
    if (world_ && slot_ >= 0) world_->impl_->markBodyDirty(slot_);
}

void Rigidbody::setMass(float kg) {
    // Bullet takes a mass of 0 to mean a static body, so 0 or less is stored as 0.0001.
    mass_ = std::max(kg, 1e-4f);
    changed();
}
void Rigidbody::setDrag(float d) {
    drag_ = std::max(d, 0.0f);
    changed();
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    changed();
}
void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    changed();
}
void Rigidbody::setCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    changed();
}

void Rigidbody::setIsKinematic(bool on) {
    // Without this, setting the same value again would stop a moving body and mark it dirty for
    // nothing.
    if (on == kinematic_) return;
    kinematic_ = on;
    if (world_ && slot_ >= 0) {
        BodySlot& bs = world_->impl_->bodies[slot_];
        if (bs.body) {
            bs.body->setLinearVelocity(btVector3(0, 0, 0));
            bs.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        bs.force = bs.torque = bs.impulse = bs.angularImpulse = Vec3{};
        bs.pending = false;
    }
    changed();
}

Vec3 Rigidbody::worldCenterOfMass() const {
    const Transform& t = transform();
    // The offset is rotated but not scaled.
    return t.position() + t.rotation() * centerOfMass_;
}

namespace {
btRigidBody* builtBody(PhysicsWorld* w, int slot) {
    if (!w || slot < 0) return nullptr;
    return Access::body(*w, slot);
}
}  // namespace

Vec3 Rigidbody::velocity() const {
    // A waiting value wins over the body's own, so a caller reads back what it has just set.
    if (world_ && slot_ >= 0 && world_->impl_->bodies[slot_].velocityWaiting)
        return world_->impl_->bodies[slot_].velocity;
    if (btRigidBody* b = builtBody(world_, slot_)) return vec(b->getLinearVelocity());
    return {};
}

void Rigidbody::setVelocity(Vec3 v) {
    if (!world_ || slot_ < 0) return;
    BodySlot& bs = world_->impl_->bodies[slot_];
    // A dirty body is treated like one not built yet: the value waits in the slot.
    if (bs.body && !bs.dirty) {
        if (kinematic_) return;
        bs.body->setLinearVelocity(bt(v));
        // Bullet does not move a sleeping body, so it is woken for the new velocity to take
        // effect.
        bs.body->activate(true);
    } else {
        bs.velocityWaiting = true;
        bs.velocity = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (world_ && slot_ >= 0 && world_->impl_->bodies[slot_].angularWaiting)
        return world_->impl_->bodies[slot_].angular;
    if (btRigidBody* b = builtBody(world_, slot_)) return vec(b->getAngularVelocity());
    return {};
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!world_ || slot_ < 0) return;
    BodySlot& bs = world_->impl_->bodies[slot_];
    if (bs.body && !bs.dirty) {
        if (kinematic_) return;
        bs.body->setAngularVelocity(bt(w));
        bs.body->activate(true);
    } else {
        bs.angularWaiting = true;
        bs.angular = w;
    }
}

Vec3 Rigidbody::GetPointVelocity(Vec3 p) const {
    // Bullet wants the offset from the centre of mass in world axes. Spinning at (0, 2, 0), a
    // point at offset (1, 0, 0) gains (0, 0, -2).
    if (btRigidBody* b = builtBody(world_, slot_))
        return vec(b->getVelocityInLocalPoint(bt(p) - b->getCenterOfMassPosition()));
    return {};
}

void Rigidbody::accumulate(Vec3 linear, Vec3 angular, ForceMode mode) {
    if (!world_ || slot_ < 0 || kinematic_) return;
    BodySlot& bs = world_->impl_->bodies[slot_];
    // Each mode has its own pair of sums, so calls add up: forces of 10 and 5 along y leave 15 in
    // force, untouched by any impulse.
    switch (mode) {
        case ForceMode::Force:
            bs.force += linear;
            bs.torque += angular;
            break;
        case ForceMode::Acceleration:
            bs.acceleration += linear;
            bs.angularAcceleration += angular;
            break;
        case ForceMode::Impulse:
            bs.impulse += linear;
            bs.angularImpulse += angular;
            break;
        case ForceMode::VelocityChange:
            bs.velocityChange += linear;
            bs.angularVelocityChange += angular;
            break;
    }
    bs.pending = true;
    world_->impl_->listBody(slot_);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) { accumulate(force, {}, mode); }
void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) {
    accumulate(transform().rotation() * force, {}, mode);
}
void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) { accumulate({}, torque, mode); }
void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
    accumulate({}, transform().rotation() * torque, mode);
}
void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    // A push away from the centre of mass also turns the body: (0, 0, 10) applied 2 m along +x
    // gives a torque of (0, -20, 0).
    accumulate(force, cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::MovePosition(Vec3 position) { transform().setPosition(position); }
void Rigidbody::MoveRotation(Quat rotation) { transform().setRotation(rotation); }

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = builtBody(world_, slot_);
    // With no body built the answer is false, not asleep.
    return b && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = builtBody(world_, slot_)) b->activate(true);
}

}  // namespace bw
