/*
 * Lets code built on Bullet reach what stands behind a Rigidbody: its body, the actions that step
 * with it and a ray caster for wheels. Each function first looks up the body's slot, and without
 * one it does nothing or answers null or false. Actions and the keep-awake flag are kept in the
 * slot, and Bullet is told at once only if the body is there to take them. For rays, gather()
 * fills a short list that the castRay() calls after it search.
 */
#include "platform/physics/detail/bullet_bridge.h"

#include <algorithm>

#include "platform/physics/detail/world_impl.h"

namespace bw::physics::detail {

namespace {
BodySlot* slotOf(Rigidbody& rb) {
    PhysicsWorld* w = Access::world(rb);
    int s = Access::slot(rb);
    if (!w || s < 0) return nullptr;
    return &Access::impl(*w).bodies[s];
}
}  // namespace

btRigidBody* bulletBody(Rigidbody& rb) {
    BodySlot* bs = slotOf(rb);
    if (!bs || !bs->live) return nullptr;
    // A body with changes pending, or not in the world yet, is built here and not at the next
    // step, so this call can cost a rebuild.
    if (bs->dirty || !bs->inWorld) Access::impl(*Access::world(rb)).rebuildBody(Access::slot(rb));
    return bs->body.get();
}

void addAction(Rigidbody& rb, btActionInterface* action) {
    BodySlot* bs = slotOf(rb);
    if (!bs || std::find(bs->actions.begin(), bs->actions.end(), action) != bs->actions.end()) return;
    bs->actions.push_back(action);
    if (bs->inWorld) Access::impl(*Access::world(rb)).world->addAction(action);
}

void removeAction(Rigidbody& rb, btActionInterface* action) {
    BodySlot* bs = slotOf(rb);
    if (!bs) return;
    auto it = std::find(bs->actions.begin(), bs->actions.end(), action);
    if (it == bs->actions.end()) return;
    bs->actions.erase(it);
    if (bs->inWorld) Access::impl(*Access::world(rb)).world->removeAction(action);
}

bool hasAction(Rigidbody& rb, btActionInterface* action) {
    BodySlot* bs = slotOf(rb);
    return bs && std::find(bs->actions.begin(), bs->actions.end(), action) != bs->actions.end();
}

void setKeepAwake(Rigidbody& rb, bool on) {
    BodySlot* bs = slotOf(rb);
    if (!bs || bs->keepAwake == on) return;
    bs->keepAwake = on;
    if (bs->body && !rb.isKinematic()) {
        // Forced because Bullet's plain setActivationState() does not leave DISABLE_DEACTIVATION;
        // with it, turning the flag off would have no effect.
        bs->body->forceActivationState(on ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        bs->body->activate(true);
    }
}

void VehicleRaycaster::gather(const btVector3& lo, const btVector3& hi) {
    PhysicsWorld* pw = Access::world(self_);
    if (!pw || Access::slot(self_) < 0) return;
    Access::impl(*pw).world->gather(lo, hi, near_);
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    // Cleared before anything can return, so after a miss lastHit() gives null and not the
    // collider of an earlier wheel.
    last_ = nullptr;
    PhysicsWorld* pw = Access::world(self_);
    int s = Access::slot(self_);
    if (!pw || s < 0) return nullptr;
    WorldImpl& w = Access::impl(*pw);
    RayCallback cb(from, to, mask_, false, w.bodies[s].body.get());
    w.world->castRayNear(near_, from, to, cb);
    if (!cb.hasHit()) return nullptr;
    int c = w.colliderSlotOf(cb.m_collisionObject, cb.child);
    if (c >= 0 && w.colliders[c].serial != 0) last_ = w.colliders[c].c;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    // The fraction runs from 0 at from to 1 at to: on a 2 m ray, 0.25 is a hit 0.5 m along.
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

}  // namespace bw::physics::detail
