// The physics world: the Bullet objects behind the components, registration as components come
// and go, the step, ray casts.
#include <algorithm>

#include "platform/physics/detail/world_impl.h"

namespace bw {

using namespace physics::detail;

namespace physics::detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    bool ta = a->getUserIndex() == kTriggerObject, tb = b->getUserIndex() == kTriggerObject;
    if (ta && tb) return false;
    int ba = a->getUserIndex3(), bb = b->getUserIndex3();
    if (ba >= 0 && ba == bb) return false;  // parts of one body
    if (ta || tb) return ba >= 0 || bb >= 0;
    return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
}

bool PairFilter::meetsScenery(const btBroadphaseProxy& p) {
    // Scenery is static and on no body: the rules above leave it a body that moves, or a trigger on
    // a body.
    auto* o = static_cast<const btCollisionObject*>(p.m_clientObject);
    if (o->getUserIndex() == kTriggerObject) return o->getUserIndex3() >= 0;
    return !o->isStaticOrKinematicObject();
}

WorldImpl::WorldImpl(PhysicsWorld& o) : owner(o), contacts(*this) {
    for (auto& m : layerMasks) m = ~0u;
    bodies.reserve(64);
    walked.reserve(64);
    colliders.reserve(256);
    changed.reserve(256);
    dirtyColliders.reserve(256);
    syncScratch.reserve(512);
    syncTaken.reserve(256);
    freeBodies.reserve(64);
    freeColliders.reserve(256);
    detachScratch.reserve(64);
    reattachFound.reserve(64);
    createWorld();
}

WorldImpl::~WorldImpl() {
    // The scene may outlive the world: nothing may report to it any more.
    for (auto& cs : colliders)
        if (cs.serial != 0 && cs.c->transform().watch() == this) cs.c->transform().setWatch(nullptr);
    changed.clear();
    destroyWorld();
    // Shapes go after every object that used them.
    bodies.clear();
    colliders.clear();
}

void WorldImpl::createWorld() {
    dispatcher = std::make_unique<btCollisionDispatcher>(&config);
    broadphase = std::make_unique<SceneBroadphase>(&PairFilter::meetsScenery);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<SceneWorld>(dispatcher.get(), broadphase.get(), solver.get(), &config);
    world->setGravity(bt(gravity));
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Bodies that move are updated by Bullet; what we move ourselves gets its box updated by us.
    world->setForceUpdateAllAabbs(false);
}

void WorldImpl::destroyWorld() {
    if (!world) return;
    for (size_t b = 0; b < bodies.size(); ++b) removeBodyFromWorld(static_cast<int>(b));
    for (size_t c = 0; c < colliders.size(); ++c) removeFromWorld(static_cast<int>(c));
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
}

bool RayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask)) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == 0 || o == skipBody) return false;
    if (o->getUserIndex() == kTriggerObject) {
        if (!hitTriggers) return false;
        if (skipBody && o->getUserIndex3() >= 0 && o->getUserIndex3() == skipBody->getUserIndex2())
            return false;
    }
    return true;
}

btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    // The closest so far is the one just taken (Bullet hands only closer hits here).
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return f;
}

int WorldImpl::colliderSlotOf(const btCollisionObject* o, int child) const {
    switch (o->getUserIndex()) {
        case kBodyObject: {
            int b = o->getUserIndex2();
            if (b < 0 || b >= static_cast<int>(bodies.size())) return -1;
            const auto& list = bodies[b].colliders;
            if (list.empty()) return -1;
            if (child < 0 || child >= static_cast<int>(list.size())) child = 0;
            return list[child];
        }
        case kStaticObject:
        case kTriggerObject:
            return o->getUserIndex2();
        default:
            return -1;
    }
}

// --- Registration ------------------------------------------------------------------------------

int WorldImpl::allocBody(Rigidbody& rb) {
    int b;
    if (!freeBodies.empty()) {
        b = freeBodies.back();
        freeBodies.pop_back();
        const bool listed = bodies[b].listed;  // it may still wait in the walk list
        bodies[b] = BodySlot{};
        bodies[b].listed = listed;
    } else {
        b = static_cast<int>(bodies.size());
        bodies.emplace_back();
    }
    bodies[b].rb = &rb;
    ++bodyChanges;
    return b;
}

int WorldImpl::allocCollider(Collider& c) {
    int s;
    if (!freeColliders.empty()) {
        s = freeColliders.back();
        freeColliders.pop_back();
        colliders[s] = ColliderSlot{};
    } else {
        s = static_cast<int>(colliders.size());
        colliders.emplace_back();
    }
    colliders[s].c = &c;
    return s;
}

int WorldImpl::nearestBody(const Collider& c) const {
    for (const Transform* t = &c.gameObject()->transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject().components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->isActiveAndEnabled() && rb->slot_ >= 0 && bodies[rb->slot_].live) return rb->slot_;
        }
    }
    return -1;
}

void WorldImpl::registerCollider(int s) {
    ColliderSlot& cs = colliders[s];
    if (cs.serial != 0) return;
    cs.serial = nextSerial++;
    cs.layer = cs.c->gameObject()->layer();
    cs.body = nearestBody(*cs.c);
    cs.child = -1;
    markColliderDirty(s);
    cs.version = 0;
    watch(s);
    if (cs.body >= 0 && !cs.c->isTrigger()) {
        bodies[cs.body].colliders.push_back(s);
        markBodyDirty(cs.body);
    }
}

void WorldImpl::unregisterCollider(int s) {
    ColliderSlot& cs = colliders[s];
    if (cs.serial == 0) return;
    uint32_t serial = cs.serial;
    Collider* c = cs.c;
    if (cs.body >= 0 && cs.child >= 0) {
        // Take the child out of the compound now, so nothing hits it before the next step.
        BodySlot& bs = bodies[cs.body];
        btCompoundShape* comp = bs.compound.get();
        int child = cs.child;
        if (comp && child < comp->getNumChildShapes()) {
            comp->removeChildShapeByIndex(child);  // the last child moves into its place
            if (bs.body && bs.inWorld) {
                world->getPairCache()->cleanProxyFromPairs(bs.body->getBroadphaseHandle(), dispatcher.get());
                world->updateSingleAabb(bs.body.get());
            }
        }
        auto& list = bs.colliders;
        if (child < static_cast<int>(list.size()) && list[child] == s) {
            list[child] = list.back();
            list.pop_back();
            if (child < static_cast<int>(list.size())) colliders[list[child]].child = child;
        } else {
            list.erase(std::remove(list.begin(), list.end(), s), list.end());
        }
        markBodyDirty(cs.body);
    } else if (cs.body >= 0) {
        auto& list = bodies[cs.body].colliders;
        list.erase(std::remove(list.begin(), list.end(), s), list.end());
        markBodyDirty(cs.body);
    }
    removeFromWorld(s);
    unwatch(s);
    cs.serial = 0;
    cs.body = -1;
    cs.child = -1;
    // Last: the exit calls may run any game code.
    contacts.colliderRemoved(s, serial, *c);
}

void WorldImpl::releaseCollider(int s) {
    unregisterCollider(s);
    colliders[s] = ColliderSlot{};
    freeColliders.push_back(s);
}

void WorldImpl::registerBody(int b) {
    BodySlot& bs = bodies[b];
    if (bs.live) return;
    bs.live = true;
    markBodyDirty(b);
    bs.layer = bs.rb->gameObject()->layer();
    reattachUnder(*bs.rb->gameObject());
}

void WorldImpl::unregisterBody(int b) {
    if (!bodies[b].live) return;
    ++bodyChanges;
    Rigidbody* rb = bodies[b].rb;
    bodies[b].live = false;
    removeBodyFromWorld(b);
    // Its colliders become static, or join a body further up. Exit calls may run game code that
    // changes anything, so each collider is checked again before it is touched.
    // They go on a list kept from call to call; a nested call (from an exit call) stacks its own on
    // top and takes them off again.
    auto& attached = detachScratch;
    const size_t base = attached.size();
    for (auto& cs : colliders)
        if (cs.serial != 0 && cs.body == b) attached.emplace_back(cs.c, cs.c->life());
    const size_t end = attached.size();
    for (size_t i = base; i < end; ++i) {
        Collider* c = attached[i].first;
        const std::shared_ptr<Life> life = attached[i].second;
        if (!life->object || c->slot_ < 0 || c->world_ != &owner) continue;
        int s = c->slot_;
        if (colliders[s].serial == 0 || colliders[s].body != b) continue;
        unregisterCollider(s);
        if (life->object && c->slot_ >= 0 && c->isActiveAndEnabled()) registerCollider(c->slot_);
    }
    attached.resize(base);
    if (bodies[b].rb == rb) bodies[b].colliders.clear();
}

void WorldImpl::releaseBody(int b) {
    unregisterBody(b);
    ++bodyChanges;
    const bool listed = bodies[b].listed;
    bodies[b] = BodySlot{};
    bodies[b].listed = listed;
    freeBodies.push_back(b);
}

// Colliders under root whose nearest body changed move to it (their contacts end and start again).
// The lists are kept from call to call (a pooled copy coming back does this each time): the found
// colliders are copied before any game code runs, and the checked ones share unregisterBody's stack.
void WorldImpl::reattachUnder(SceneObject& root) {
    reattachFound.clear();
    root.GetComponentsInChildren<Collider>(reattachFound, true);
    auto& list = detachScratch;
    const size_t base = list.size();
    for (Collider* c : reattachFound) list.emplace_back(c, c->life());
    const size_t end = list.size();
    for (size_t i = base; i < end; ++i) {
        Collider* c = list[i].first;
        const std::shared_ptr<Life> life = list[i].second;
        if (!life->object || c->slot_ < 0 || c->world_ != &owner) continue;
        int s = c->slot_;
        if (colliders[s].serial == 0) continue;
        if (nearestBody(*c) == colliders[s].body) continue;
        unregisterCollider(s);
        if (life->object && c->slot_ >= 0 && c->isActiveAndEnabled()) registerCollider(c->slot_);
    }
    list.resize(base);
}

}  // namespace physics::detail

// --- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<WorldImpl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (an engine tearing down) must not reach back into it.
    for (auto& b : impl_->bodies)
        if (b.rb) {
            b.rb->world_ = nullptr;
            b.rb->slot_ = -1;
        }
    for (auto& c : impl_->colliders)
        if (c.c) {
            c.c->world_ = nullptr;
            c.c->slot_ = -1;
        }
}

PhysicsWorld* PhysicsWorld::of(Engine& engine) { return engine.system<PhysicsWorld>(); }

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
    if (auto* w = of(engine)) return *w;
    return *engine.addSystem(std::make_unique<PhysicsWorld>(engine));
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->gravity = g;
    impl_->world->setGravity(bt(g));
    for (auto& b : impl_->bodies)
        if (b.body && b.rb && b.rb->useGravity() && !b.rb->isKinematic()) {
            b.body->setGravity(bt(g));
            b.body->activate(true);
        }
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    uint32_t& ra = impl_->layerMasks[a];
    uint32_t& rb = impl_->layerMasks[b];
    if (collide) {
        ra |= 1u << b;
        rb |= 1u << a;
    } else {
        ra &= ~(1u << b);
        rb &= ~(1u << a);
    }
    impl_->filtersChanged = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->layerMasks[a] >> b) & 1u;
}

void PhysicsWorld::sceneUnloading(Engine&) {
    impl_->resetPending = true;
    impl_->leftover = 0;  // the engine starts the new scene with an empty step accumulator too
}

// The engine feeds the frame's game time to its fixed steps and keeps what is left for the next
// frame; the world keeps the same account to know how far between two steps a frame falls.
void PhysicsWorld::frameStart(Engine& e) {
    impl_->leftover += e.time().deltaTime;
    impl_->stepsThisFrame = 0;
}

void PhysicsWorld::fixedStep(Engine&, float dt) {
    step(dt);
    impl_->leftover -= dt;
    ++impl_->stepsThisFrame;
}

void PhysicsWorld::tweens(Engine& e) {
    WorldImpl& w = *impl_;
    float fixed = e.time().fixedDeltaTime;
    if (fixed <= 0) return;
    // After its steps the engine holds less than one step, unless it dropped the excess of a long
    // frame (then it holds nothing).
    if (w.leftover + 1e-6 >= fixed) w.leftover = 0;
    float ahead = static_cast<float>(std::clamp(w.leftover, 0.0, static_cast<double>(fixed)));
    if (w.stepsThisFrame == 0 && ahead == w.lastAhead) return;  // nothing moved (a paused game)
    w.lastAhead = ahead;
    w.smooth(ahead);
}

void PhysicsWorld::step(float dt) {
    if (dt <= 0) return;
    WorldImpl& w = *impl_;
    w.unsmooth();
    w.sync();
    w.noteStepVelocities();
    w.jointsIn();
    w.world->stepSimulation(dt, 0);
    w.jointsOut();
    ++steps_;
    w.writeBack();
    w.contacts.afterStep(*w.dispatcher);
}

size_t PhysicsWorld::contactsOf(const Collider& c, Collider** out, size_t capacity) const {
    if (c.world_ != this || c.slot_ < 0) return 0;
    const auto& cs = impl_->colliders[c.slot_];
    if (cs.serial == 0) return 0;
    return impl_->contacts.contactsOf(c.slot_, cs.serial, out, capacity);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, bool hitTriggers, const Rigidbody* ignoreBody) {
    WorldImpl& w = *impl_;
    Vec3 d = direction.normalized();
    if (d.sqrLength() == 0 || !(maxDistance > 0)) return false;
    w.sync(hitTriggers);  // what was added, removed or moved since the last step is where it is now
    btVector3 from = bt(origin), to = bt(origin + d * maxDistance);
    const btCollisionObject* skip = nullptr;
    if (ignoreBody && ignoreBody->world_ == this && ignoreBody->slot_ >= 0)
        skip = w.bodies[ignoreBody->slot_].body.get();
    RayCallback cb(from, to, layerMask, hitTriggers, skip);
    w.world->castRay(from, to, cb, hitTriggers);
    if (!cb.hasHit()) return false;
    const btCollisionObject* o = cb.m_collisionObject;
    int s = o->getUserIndex() == kBodyObject ? w.colliderSlotOf(o, cb.child) : o->getUserIndex2();
    if (s < 0 || s >= static_cast<int>(w.colliders.size()) || w.colliders[s].serial == 0) return false;
    const ColliderSlot& cs = w.colliders[s];
    hit.collider = cs.c;
    hit.object = cs.c->gameObject();
    hit.rigidbody = cs.body >= 0 ? w.bodies[cs.body].rb : nullptr;
    hit.point = vec(cb.m_hitPointWorld);
    hit.normal = vec(cb.m_hitNormalWorld).normalized();
    hit.distance = maxDistance * cb.m_closestHitFraction;
    return true;
}

void registerPhysicsTypes(ComponentRegistry& registry) {
    registry.add<Rigidbody>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<CylinderCollider>();
    registry.add<MeshCollider>();
    registry.add<CharacterJoint>();
}

}  // namespace bw
