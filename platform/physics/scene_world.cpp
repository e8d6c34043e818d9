// Bullet's per-step walks over every object, narrowed to the objects that can move. Each override
// does what Bullet's own does, over the same objects in the same order, for everything that is not
// static; a static object's island fields keep the values Bullet's walk would give them every step
// (set once when it is added), so the simulation is the same bit for bit.
#include "platform/physics/detail/scene_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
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

SceneWorld::SceneWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                       btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Swap in our island manager, made and owned the way Bullet makes and frees its own.
    if (m_ownsIslandManager && m_islandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    void* mem = btAlignedAlloc(sizeof(SceneIslands), 16);
    m_islandManager = new (mem) SceneIslands(*this);
    m_ownsIslandManager = true;
    movable_.reserve(256);
}

void SceneWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    // A static body goes to sleep as Bullet adds it and nothing wakes a static object; a trigger is a
    // static object too, but one kept awake.
    if (o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING) {
        // What the island walks would leave on it after every step.
        o->setIslandTag(-1);
        o->setCompanionId(-2);
        o->setHitFraction(btScalar(1));
    } else {
        movable_.push_back(o);
    }
}

void SceneWorld::forget(btCollisionObject* o) {
    auto it = std::find(movable_.begin(), movable_.end(), o);
    if (it != movable_.end()) movable_.erase(it);
    // Bullet fills the gap with its last object, which may be one of ours.
    movableSorted_ = false;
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

void SceneWorld::updateAabbs() {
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

void SceneWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* o : movable_) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

}  // namespace bw::physics::detail
