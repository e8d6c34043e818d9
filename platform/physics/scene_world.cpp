// Bullet's per-step walks over every object, narrowed to the objects that can move. Each override
// does what Bullet's own does, over the same objects in the same order, for everything that is not
// static; a static object's island fields keep the values Bullet's walk would give them every step
// (set once when it is added), so the simulation is the same bit for bit.
#include "platform/physics/detail/scene_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <atomic>
#include <new>

namespace bw::physics::detail {

namespace {

// Bullet's island manager (its static-island variant) with its two walks over the object array
// narrowed to the world's movable objects. Static objects take no island index there either.
class SceneIslands : public btSimulationIslandManager {
public:
    explicit SceneIslands(SceneWorld& w) : world_(w) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* o : world_.movable()) {
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(btScalar(1));
        }
        initUnionFind(index);
        findUnions(dispatcher, colWorld);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* o : world_.movable()) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }

private:
    SceneWorld& world_;
};

}  // namespace

SceneWorld::SceneWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                       btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Swap in our island manager, made and owned the way Bullet makes and frees its own.
    if (m_ownsIslandManager && m_islandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    void* mem = btAlignedAlloc(sizeof(SceneIslands), 16);
    m_islandManager = new (mem) SceneIslands(*this);
    m_ownsIslandManager = true;
    changed();
    movable_.reserve(256);
    statics_.reserve(256);
    solids_.reserve(64);
    sensors_.reserve(256);
    rayFound_.reserve(64);
    chassis_.reserve(8);
}

void SceneWorld::changed() {
    // Numbers unique across worlds, so a list gathered in a world gone can never pass for current.
    static std::atomic<uint64_t> changes{0};
    generation_ = ++changes;
}

void SceneWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    changed();
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    // A static body goes to sleep as Bullet adds it and nothing wakes a static object; a trigger is a
    // static object too, but one kept awake.
    if (o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING) {
        // What the island walks would leave on it after every step.
        o->setIslandTag(-1);
        o->setCompanionId(-2);
        o->setHitFraction(btScalar(1));
        statics_.push_back(o);
        staticsChanged_ = true;
    } else {
        movable_.push_back(o);
        (o->hasContactResponse() ? solids_ : sensors_).push_back(o);
    }
}

void SceneWorld::forget(btCollisionObject* o) {
    changed();
    auto it = std::find(movable_.begin(), movable_.end(), o);
    if (it != movable_.end()) movable_.erase(it);
    // Bullet fills the gap with its last object, which may be one of ours.
    movableSorted_ = false;
    // The ray lists' order does not matter (hits are ordered by their objects' numbers).
    auto drop = [o](std::vector<btCollisionObject*>& list) {
        auto at = std::find(list.begin(), list.end(), o);
        if (at == list.end()) return false;
        *at = list.back();
        list.pop_back();
        return true;
    };
    // A static object gone leaves a hole in the tree until enough have gone to build it again.
    if (drop(statics_) && staticTree_.remove(o) && staticTree_.removed() * 4 > staticTree_.size())
        staticsChanged_ = true;
    drop(solids_);
    drop(sensors_);
}

void SceneWorld::removeCollisionObject(btCollisionObject* o) {
    forget(o);
    btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void SceneWorld::removeRigidBody(btRigidBody* body) {
    forget(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

const std::vector<btCollisionObject*>& SceneWorld::movable() {
    // Removals swap the last object into the gap in Bullet's array: keep its order. Additions go
    // to the end of both.
    if (!movableSorted_) {
        std::sort(movable_.begin(), movable_.end(),
                  [](const btCollisionObject* a, const btCollisionObject* b) {
                      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
                  });
        movableSorted_ = true;
    }
    return movable_;
}

void SceneWorld::buildStatics() {
    staticsChanged_ = false;
    staticTree_.clear();
    for (btCollisionObject* o : statics_) {
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        if (!p) continue;
        StaticTree::Item item;
        // A static object's box is set as it enters the world and never again.
        item.bounds[0] = p->m_aabbMin;
        item.bounds[1] = p->m_aabbMax;
        item.key = p->m_uniqueId;
        item.object = o;
        staticTree_.add(item);
    }
    staticTree_.build();
}

SceneWorld::Ray::Ray(const btVector3& f, const btVector3& t) : from(f), to(t), lo(f), hi(f) {
    // As btCollisionWorld::rayTest sets it up for its broadphase.
    btVector3 dir = to - from;
    if (dir.fuzzyZero()) return;
    valid = true;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        signs[i] = inverse[i] < btScalar(0);
    }
    lambdaMax = dir.dot(to - from);
    lo.setMin(to);
    hi.setMax(to);
    const btVector3 clearance(StaticTree::kClearance, StaticTree::kClearance, StaticTree::kClearance);
    lo -= clearance;
    hi += clearance;
}

bool SceneWorld::Ray::crosses(const btVector3& min, const btVector3& max) const {
    if (!TestAabbAgainstAabb2(lo, hi, min, max)) return false;
    const btVector3 bounds[2] = {min, max};
    btScalar tmin;
    return btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax);
}

void SceneWorld::rayList(const std::vector<btCollisionObject*>& list, const Ray& ray) {
    for (btCollisionObject* o : list) {
        const auto* p = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        // The box the broadphase tree holds for it (moving objects' boxes are a little larger than
        // their shapes), as Bullet's own ray test would look at it.
        if (p && ray.crosses(p->leaf->volume.Mins(), p->leaf->volume.Maxs()))
            rayFound_.push_back({p->m_uniqueId, o});
    }
}

void SceneWorld::testFound(const Ray& ray, RayResultCallback& cb) {
    btTransform fromT = btTransform::getIdentity(), toT = btTransform::getIdentity();
    fromT.setOrigin(ray.from);
    toT.setOrigin(ray.to);
    for (const Found& f : rayFound_) {
        if (cb.m_closestHitFraction == btScalar(0)) break;  // nothing can be closer
        btCollisionObject* o = f.object;
        if (!cb.needsCollision(o->getBroadphaseHandle())) continue;
        rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    }
}

void SceneWorld::castRay(const btVector3& from, const btVector3& to, RayResultCallback& cb, bool sensors) {
    if (staticsChanged_) buildStatics();
    const Ray ray(from, to);
    if (!ray.valid) return;
    rayFound_.clear();
    staticTree_.ray(ray.from, ray.to, ray.inverse, ray.signs, ray.lambdaMax,
                    [this](const StaticTree::Item& item) {
                        rayFound_.push_back({item.key, item.object});
                    });
    rayList(solids_, ray);
    if (sensors) rayList(sensors_, ray);
    // Oldest first: the callback keeps a hit only when it is strictly closer than the one it has.
    // A handful at most, so an insertion sort.
    for (size_t i = 1; i < rayFound_.size(); ++i)
        for (size_t j = i; j > 0 && rayFound_[j].key < rayFound_[j - 1].key; --j)
            std::swap(rayFound_[j], rayFound_[j - 1]);
    testFound(ray, cb);
}

void SceneWorld::gather(const btVector3& lo, const btVector3& hi, Nearby& near) {
    if (staticsChanged_) buildStatics();
    const btVector3 clearance(StaticTree::kClearance, StaticTree::kClearance, StaticTree::kClearance);
    near.lo = lo;
    near.hi = hi;
    near.generation = generation_;
    near.found.clear();
    const btVector3 wideLo = lo - clearance, wideHi = hi + clearance;
    staticTree_.box(wideLo, wideHi, [&near](const StaticTree::Item& item) {
        near.found.push_back({item.bounds[0], item.bounds[1], item.key, item.object});
    });
    for (btCollisionObject* o : solids_) {
        const auto* p = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        if (!p) continue;
        const btDbvtVolume& v = p->leaf->volume;
        if (TestAabbAgainstAabb2(wideLo, wideHi, v.Mins(), v.Maxs()))
            near.found.push_back({v.Mins(), v.Maxs(), p->m_uniqueId, o});
    }
    std::sort(near.found.begin(), near.found.end(),
              [](const Nearby::Candidate& a, const Nearby::Candidate& b) { return a.key < b.key; });
}

void SceneWorld::castRayNear(const Nearby& near, const btVector3& from, const btVector3& to,
                             RayResultCallback& cb) {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    // The short list holds for rays inside its box, until the world changes.
    if (near.generation != generation_ || staticsChanged_ || !near.contains(lo, hi)) {
        castRay(from, to, cb, false);
        return;
    }
    const Ray ray(from, to);
    if (!ray.valid) return;
    rayFound_.clear();
    for (const Nearby::Candidate& c : near.found)  // in key order already
        if (ray.crosses(c.bounds[0], c.bounds[1])) rayFound_.push_back({c.key, c.object});
    testFound(ray, cb);
}

void SceneWorld::updateAabbs() {
    changed();  // boxes move now: what was gathered before no longer holds
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // The sleeping static objects left out are never active: Bullet's walk would skip them too. A
    // static object kept awake (a trigger) has its box updated whenever it is moved (the sync
    // places it and updates it at once), so here it would only be worked out the same again.
    for (btCollisionObject* o : movable())
        if (o->isActive() && !o->isStaticObject()) updateSingleAabb(o);
}

void SceneWorld::synchronizeMotionStates() {
    if (getSynchronizeAllMotionStates() || otherActions_) {
        btDiscreteDynamicsWorld::synchronizeMotionStates();
        return;
    }
    for (btRigidBody* chassis : chassis_)
        if (chassis->isActive()) synchronizeSingleMotionState(chassis);
}

void SceneWorld::addAction(btActionInterface* action) {
    btDiscreteDynamicsWorld::addAction(action);
    listActions();
}

void SceneWorld::removeAction(btActionInterface* action) {
    btDiscreteDynamicsWorld::removeAction(action);
    listActions();
}

void SceneWorld::listActions() {
    chassis_.clear();
    otherActions_ = false;
    for (int i = 0; i < m_actions.size(); ++i) {
        if (auto* vehicle = dynamic_cast<btRaycastVehicle*>(m_actions[i]))
            chassis_.push_back(vehicle->getRigidBody());
        else
            otherActions_ = true;
    }
}

void SceneWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* o : movable_) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

}  // namespace bw::physics::detail
