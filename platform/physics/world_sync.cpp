// Keeping Bullet and the scene in step: bodies and standalone colliders are (re)built before a step
// when something changed, kinematic and moved objects take their transforms, and moving bodies write
// theirs back after the step.
#include <algorithm>
#include <cmath>

#include "platform/physics/detail/world_impl.h"

namespace bw::physics::detail {

namespace {
// Our drag is a rate (1/s); Bullet's damping d scales velocity by (1 - d)^dt.
btScalar dampingOf(float rate) {
    if (!(rate > 0)) return 0;
    return std::clamp(1.0f - std::exp(-rate), 0.0f, 1.0f);
}
}  // namespace

btTransform WorldImpl::bodyFrame(int b) const {
    const Rigidbody& rb = *bodies[b].rb;
    const Transform& t = rb.transform();
    Quat r = t.rotation();
    return btTransform(bt(r), bt(t.position() + r * rb.centerOfMass_));
}

void WorldImpl::removeBodyFromWorld(int b) {
    BodySlot& bs = bodies[b];
    if (!bs.inWorld) return;
    for (auto* a : bs.actions) world->removeAction(a);
    world->removeRigidBody(bs.body.get());
    bs.inWorld = false;
}

void WorldImpl::removeFromWorld(int s) {
    ColliderSlot& cs = colliders[s];
    if (!cs.inWorld) return;
    world->removeCollisionObject(cs.object.get());
    cs.inWorld = false;
}

void WorldImpl::rebuildBody(int b) {
    removeBodyFromWorld(b);
    BodySlot& bs = bodies[b];
    if (!bs.live) return;
    Rigidbody& rb = *bs.rb;
    if (!bs.compound) bs.compound = std::make_unique<btCompoundShape>(false, 4);
    btCompoundShape& comp = *bs.compound;
    while (comp.getNumChildShapes() > 0) comp.removeChildShapeByIndex(comp.getNumChildShapes() - 1);
    btTransform frame = bodyFrame(b);
    btTransform inv = frame.inverse();
    // Children in registration order, so a rebuilt body is the same body.
    std::sort(bs.colliders.begin(), bs.colliders.end(),
              [this](int x, int y) { return colliders[x].serial < colliders[y].serial; });
    for (size_t i = 0; i < bs.colliders.size(); ++i) {
        int s = bs.colliders[i];
        btCollisionShape* shape = shapeOf(s, true);
        colliders[s].child = static_cast<int>(i);
        comp.addChildShape(inv * shapePose(*colliders[s].c), shape);
    }
    bool empty = bs.colliders.empty();
    btCollisionShape* shape = empty ? static_cast<btCollisionShape*>(&emptyShape) : &comp;
    btScalar mass = std::max(rb.mass_, 1e-4f);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    if (!bs.body) {
        bs.motion = std::make_unique<btDefaultMotionState>(frame);
        btRigidBody::btRigidBodyConstructionInfo info(mass, bs.motion.get(), shape, inertia);
        bs.body = std::make_unique<btRigidBody>(info);
        bs.body->setUserPointer(static_cast<Component*>(&rb));
        bs.body->setUserIndex(kBodyObject);
        bs.body->setUserIndex2(b);
        bs.body->setUserIndex3(b);
    } else {
        bs.body->setCollisionShape(shape);
    }
    btRigidBody& body = *bs.body;
    // The transform is where the object is (the world wrote it after the last step, or the game
    // moved it since): the Bullet pose always starts from it.
    body.setWorldTransform(frame);
    body.setInterpolationWorldTransform(frame);
    bs.motion->setWorldTransform(frame);
    if (rb.kinematic_) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                            btCollisionObject::CF_STATIC_OBJECT));
        body.forceActivationState(bs.keepAwake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.updateInertiaTensor();
    body.setDamping(dampingOf(rb.drag_), dampingOf(rb.angularDrag_));
    if (rb.useGravity_ && !rb.kinematic_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    bs.layer = rb.gameObject()->layer();
    const bool velocityWaiting = bs.velocityWaiting, angularWaiting = bs.angularWaiting;
    bs.dirty = false;
    bs.awake = true;
    bs.velocityWaiting = bs.angularWaiting = false;
    bs.writtenVersion = rb.transform().version();
    if (rb.kinematic_ && empty) return;  // parked: see unpark
    int group = empty ? 0 : static_cast<int>(groupOf(bs.layer));
    int mask = empty ? 0 : static_cast<int>(maskOf(bs.layer));
    world->addRigidBody(&body, group, mask);
    for (auto* a : bs.actions) world->addAction(a);
    bs.inWorld = true;
    listBody(b);  // already there unless rebuilt outside a sync
    if (velocityWaiting) body.setLinearVelocity(bt(bs.velocity));
    if (angularWaiting) body.setAngularVelocity(bt(bs.angular));
}

void WorldImpl::unpark(int b) {
    BodySlot& bs = bodies[b];
    btRigidBody& body = *bs.body;
    const btTransform frame = bodyFrame(b);
    body.setWorldTransform(frame);
    body.setInterpolationWorldTransform(frame);
    bs.motion->setWorldTransform(frame);
    world->addRigidBody(&body, 0, 0);
    for (auto* a : bs.actions) world->addAction(a);
    bs.inWorld = true;
    bs.writtenVersion = bs.rb->transform().version();
    listBody(b);
}

void WorldImpl::rebuildStandalone(int s) {
    removeFromWorld(s);
    ColliderSlot& cs = colliders[s];
    cs.object.reset();
    cs.motion.reset();
    if (cs.serial == 0) return;
    Collider& c = *cs.c;
    btCollisionShape* shape = shapeOf(s, false);
    btTransform pose = shapePose(c);
    cs.layer = c.gameObject()->layer();
    int group = static_cast<int>(groupOf(cs.layer)), mask = static_cast<int>(maskOf(cs.layer));
    if (c.isTrigger()) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(pose);
        o->setInterpolationWorldTransform(pose);
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->forceActivationState(DISABLE_DEACTIVATION);
        o->setUserPointer(static_cast<Component*>(&c));
        o->setUserIndex(kTriggerObject);
        o->setUserIndex2(s);
        o->setUserIndex3(cs.body);
        world->addCollisionObject(o.get(), group, mask);
        cs.object = std::move(o);
    } else {
        cs.motion = std::make_unique<btDefaultMotionState>(pose);
        btRigidBody::btRigidBodyConstructionInfo info(0, cs.motion.get(), shape, btVector3(0, 0, 0));
        auto body = std::make_unique<btRigidBody>(info);
        if (cs.moving) {
            body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        body->setUserPointer(static_cast<Component*>(&c));
        body->setUserIndex(kStaticObject);
        body->setUserIndex2(s);
        body->setUserIndex3(-1);
        world->addRigidBody(body.get(), group, mask);
        if (cs.moving) body->forceActivationState(DISABLE_DEACTIVATION);
        cs.object = std::move(body);
    }
    cs.inWorld = true;
    cs.dirty = false;
    cs.version = c.transform().version();
}

void WorldImpl::syncBody(int b) {
    BodySlot& bs = bodies[b];
    if (!bs.live) return;
    Rigidbody& rb = *bs.rb;
    if (!bs.dirty && rb.gameObject()->layer() != bs.layer) bs.dirty = true;
    if (bs.dirty) rebuildBody(b);
    if (!bs.inWorld) return;
    btRigidBody& body = *bs.body;
    uint64_t v = rb.transform().version();
    if (rb.kinematic_) {
        // Bullet reads kinematic poses from the motion state and works out their velocity.
        if (v != bs.writtenVersion) {
            bs.motion->setWorldTransform(bodyFrame(b));
            bs.writtenVersion = v;
        }
    } else if (v != bs.writtenVersion) {
        btTransform f = bodyFrame(b);  // moved by the game: a teleport, velocity kept
        body.setWorldTransform(f);
        body.setInterpolationWorldTransform(f);
        bs.motion->setWorldTransform(f);
        body.activate(true);
        bs.writtenVersion = v;
    }
    if (bs.pending) {
        bs.pending = false;
        if (!rb.kinematic_) {
            btScalar m = std::max(rb.mass_, 1e-4f);
            body.applyCentralForce(bt(bs.force + bs.acceleration * m));
            body.applyCentralImpulse(bt(bs.impulse + bs.velocityChange * m));
            btMatrix3x3 inertia = body.getInvInertiaTensorWorld();
            bool invertible = std::fabs(inertia.determinant()) > 1e-12f;
            btVector3 alpha = bt(bs.angularAcceleration), dw = bt(bs.angularVelocityChange);
            btVector3 fromAccel = invertible ? inertia.inverse() * alpha : btVector3(0, 0, 0);
            btVector3 fromChange = invertible ? inertia.inverse() * dw : btVector3(0, 0, 0);
            body.applyTorque(bt(bs.torque) + fromAccel);
            body.applyTorqueImpulse(bt(bs.angularImpulse) + fromChange);
            body.activate(true);
        }
        bs.force = bs.torque = bs.impulse = bs.angularImpulse = Vec3{};
        bs.acceleration = bs.angularAcceleration = bs.velocityChange = bs.angularVelocityChange = Vec3{};
    }
}

void WorldImpl::syncStandalone(int s) {
    ColliderSlot& cs = colliders[s];
    if (cs.serial == 0 || (cs.body >= 0 && !cs.c->isTrigger())) return;
    Collider& c = *cs.c;
    if (!cs.dirty && c.gameObject()->layer() != cs.layer) cs.dirty = true;
    if (cs.dirty) rebuildStandalone(s);
    if (!cs.inWorld) return;
    uint64_t v = c.transform().version();
    if (v == cs.version) return;
    cs.version = v;
    if (c.isTrigger()) {
        btTransform pose = shapePose(c);
        cs.object->setWorldTransform(pose);
        world->updateSingleAabb(cs.object.get());
    } else if (!cs.moving) {
        cs.moving = true;  // from now on stepped as kinematic, so what it pushes moves with it
        rebuildStandalone(s);
    } else {
        cs.motion->setWorldTransform(shapePose(c));
    }
}

void WorldImpl::transformChanged(Transform& t) { changed.push_back(&t); }

void WorldImpl::transformGone(Transform& t) {
    // Its colliders went first (components go before their object's transform); this is a guard.
    changed.erase(std::remove(changed.begin(), changed.end(), &t), changed.end());
}

void WorldImpl::watch(int s) {
    Transform& t = colliders[s].c->transform();
    if (t.watch() == this) {
        colliders[s].nextOnTransform = t.watchTag();
        t.setWatchTag(s);
    } else {
        colliders[s].nextOnTransform = -1;
        t.setWatch(this, s);  // reported at once
    }
}

void WorldImpl::unwatch(int s) {
    Transform& t = colliders[s].c->transform();
    if (t.watch() != this) return;
    int next = colliders[s].nextOnTransform;
    colliders[s].nextOnTransform = -1;
    if (t.watchTag() == s) {
        t.setWatchTag(next);
    } else {
        for (int i = t.watchTag(); i >= 0; i = colliders[i].nextOnTransform)
            if (colliders[i].nextOnTransform == s) {
                colliders[i].nextOnTransform = next;
                break;
            }
    }
    if (t.watchTag() >= 0) return;
    changed.erase(std::remove(changed.begin(), changed.end(), &t), changed.end());
    t.setWatch(nullptr);
}

void WorldImpl::markColliderDirty(int s) {
    colliders[s].dirty = true;
    dirtyColliders.push_back(s);  // repeats go at the next sync
}

void WorldImpl::markBodyDirty(int b) {
    ++bodyChanges;
    bodies[b].dirty = true;
    listBody(b);
}

void WorldImpl::listBody(int b) {
    BodySlot& bs = bodies[b];
    if (bs.listed) return;
    bs.listed = true;
    walked.insert(std::lower_bound(walked.begin(), walked.end(), b), b);
}

bool WorldImpl::triggersOnly(const Transform& t) const {
    for (int s = t.watchTag(); s >= 0; s = colliders[s].nextOnTransform) {
        const ColliderSlot& cs = colliders[s];
        if (cs.serial == 0 || !cs.inWorld || cs.dirty || !cs.c->isTrigger() ||
            cs.c->gameObject()->layer() != cs.layer)
            return false;
    }
    return true;
}

void WorldImpl::sync(bool triggers) {
    bool everything = false;
    if (resetPending) {
        resetPending = false;
        destroyWorld();
        createWorld();
        everything = true;
    }
    if (filtersChanged) {
        filtersChanged = false;
        everything = true;
    }
    if (everything) {
        for (size_t b = 0; b < bodies.size(); ++b) markBodyDirty(static_cast<int>(b));
        for (auto& c : colliders) c.dirty = true;
    }
    const uint64_t layerChanges = owner.engine().layerChanges();
    if (layerChanges != layerChangesSeen) {
        // A parked body whose layer changed is rebuilt, as any other body would be.
        layerChangesSeen = layerChanges;
        for (size_t b = 0; b < bodies.size(); ++b) {
            const BodySlot& bs = bodies[b];
            if (!bs.listed && bs.live && bs.rb->gameObject()->layer() != bs.layer)
                markBodyDirty(static_cast<int>(b));
        }
    }
    // The walk in slot order, as over every body: the ones left out (parked, or gone) have nothing to
    // do. A body that is parked after its turn leaves the list.
    size_t keep = 0;
    for (size_t i = 0; i < walked.size(); ++i) {
        const int b = walked[i];
        syncBody(b);
        BodySlot& bs = bodies[b];
        if (bs.live && !parked(bs)) {
            walked[keep++] = b;
        } else {
            bs.listed = false;
            bs.smoothed = false;  // out of the world until it comes back: nothing to put back
        }
    }
    walked.resize(keep);
    if (everything) {
        for (size_t s = 0; s < colliders.size(); ++s) syncStandalone(static_cast<int>(s));
    } else {
        // Only what was reported, in slot order as a full walk would take them (the order in which
        // objects enter the Bullet world shapes the simulation).
        // Without triggers, a transform that carries nothing but triggers already in the world
        // waits in the list for the next sync (a trigger moved several times between two steps
        // goes to Bullet once).
        syncScratch.clear();
        syncScratch.insert(syncScratch.end(), dirtyColliders.begin(), dirtyColliders.end());
        syncTaken.clear();
        size_t kept = 0;
        for (Transform* t : changed) {
            if (!triggers && triggersOnly(*t)) {
                changed[kept++] = t;
                continue;
            }
            syncTaken.push_back(t);
            for (int s = t->watchTag(); s >= 0; s = colliders[s].nextOnTransform) syncScratch.push_back(s);
        }
        changed.resize(kept);
        std::sort(syncScratch.begin(), syncScratch.end());
        syncScratch.erase(std::unique(syncScratch.begin(), syncScratch.end()), syncScratch.end());
        for (int s : syncScratch)
            if (s < static_cast<int>(colliders.size())) syncStandalone(s);
        dirtyColliders.clear();
        // Taken only now: nothing above moves a transform, and taking brings each one up to date.
        for (Transform* t : syncTaken) t->takeChange();
        return;
    }
    dirtyColliders.clear();
    for (Transform* t : changed) t->takeChange();
    changed.clear();
}

void WorldImpl::noteStepVelocities() {
    for (int b : walked) {
        BodySlot& bs = bodies[b];
        if (!bs.inWorld) continue;
        bs.stepVelocity = bs.body->getLinearVelocity();
        bs.stepAngularVelocity = bs.body->getAngularVelocity();
    }
}

Vec3 WorldImpl::stepPointVelocity(const btCollisionObject* o, const btVector3& p) const {
    const btRigidBody* b = btRigidBody::upcast(o);
    if (!b) return {};
    if (o->getUserIndex() == kBodyObject && !b->isKinematicObject()) {
        const BodySlot& bs = bodies[o->getUserIndex2()];
        // The centre of mass has moved on by one step; the lever arm is near enough.
        return vec(bs.stepVelocity + bs.stepAngularVelocity.cross(p - b->getCenterOfMassPosition()));
    }
    return vec(b->getVelocityInLocalPoint(p - b->getCenterOfMassPosition()));
}

void WorldImpl::writeBack() {
    for (int b : walked) {
        BodySlot& bs = bodies[b];
        if (!bs.live || !bs.inWorld || bs.rb->kinematic_) continue;
        btRigidBody& body = *bs.body;
        bool active = body.isActive();
        if (!active && !bs.awake) continue;  // asleep since before this step: nothing moved
        bs.awake = active;
        bs.smoothed = false;
        const btTransform& f = body.getWorldTransform();
        Quat r = quat(f.getRotation());
        Transform& t = bs.rb->transform();
        t.setPositionAndRotation(vec(f.getOrigin()) - r * bs.rb->centerOfMass_, r);
        bs.writtenVersion = t.version();
    }
}

void WorldImpl::smooth(float ahead) {
    if (!(ahead > 0)) return;
    for (int b : walked) {
        BodySlot& bs = bodies[b];
        if (!bs.live || !bs.inWorld || !bs.rb->interpolate_ || bs.rb->kinematic_) continue;
        btRigidBody& body = *bs.body;
        Transform& t = bs.rb->transform();
        if (!body.isActive() || t.version() != bs.writtenVersion) continue;  // asleep, or moved by the game
        btTransform f;
        btTransformUtil::integrateTransform(body.getWorldTransform(), body.getLinearVelocity(),
                                            body.getAngularVelocity(), ahead, f);
        Quat r = quat(f.getRotation());
        t.setPositionAndRotation(vec(f.getOrigin()) - r * bs.rb->centerOfMass_, r);
        bs.writtenVersion = t.version();
        bs.smoothed = true;
    }
}

void WorldImpl::unsmooth() {
    for (int b : walked) {
        BodySlot& bs = bodies[b];
        if (!bs.smoothed) continue;
        bs.smoothed = false;
        if (!bs.live || !bs.inWorld || bs.rb->kinematic_) continue;
        Transform& t = bs.rb->transform();
        if (t.version() != bs.writtenVersion) continue;  // the game moved it since: that wins
        const btTransform& f = bs.body->getWorldTransform();
        Quat r = quat(f.getRotation());
        t.setPositionAndRotation(vec(f.getOrigin()) - r * bs.rb->centerOfMass_, r);
        bs.writtenVersion = t.version();
    }
}

}  // namespace bw::physics::detail
