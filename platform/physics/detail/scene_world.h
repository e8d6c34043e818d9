// The Bullet world the game steps: Bullet's own, except that what can never move (static colliders)
// is left out of the loops Bullet runs over every object on every step. A static collider costs a
// leaf in the broadphase and nothing per step; everything else is stepped exactly as Bullet does.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace bw::physics::detail {

class SceneWorld : public btDiscreteDynamicsWorld {
public:
    SceneWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
               btCollisionConfiguration* config);

    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* o) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

    // Everything in the world but the sleeping static objects (triggers are in), in the order of
    // Bullet's object array.
    const std::vector<btCollisionObject*>& movable();

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    void forget(btCollisionObject* o);

    // An object's flags are settled before it enters the world (it leaves and comes back to change
    // them), so whether it is static is known when it is added.
    std::vector<btCollisionObject*> movable_;
    bool movableSorted_ = true;  // in the order of Bullet's array
};

}  // namespace bw::physics::detail
