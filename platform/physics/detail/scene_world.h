// The Bullet world the game steps: Bullet's own, except that what can never move (static colliders)
// is left out of the loops Bullet runs over every object on every step. A static collider costs a
// leaf in the broadphase and nothing per step; everything else is stepped exactly as Bullet does.
// Ray casts go through castRay, which finds what a ray may meet in a tree of the static objects of
// its own and a short list of the rest, never walking Bullet's broadphase trees.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/physics/detail/static_tree.h"

namespace bw::physics::detail {

class SceneWorld : public btDiscreteDynamicsWorld {
public:
    SceneWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
               btCollisionConfiguration* config);

    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* o) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

    // Everything in the world but the sleeping static objects (triggers are in), in the order of
    // Bullet's object array.
    const std::vector<btCollisionObject*>& movable();

    // The closest hit of a ray, as rayTest finds it, with one difference: of two objects hit at
    // exactly the same distance the one that entered the world first wins (rayTest takes whichever
    // its trees happen to list first). Objects without contact response (triggers) are looked at
    // only when `sensors` is set: pass what the callback's needsCollision would accept of them.
    void castRay(const btVector3& from, const btVector3& to, RayResultCallback& cb, bool sensors);

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    void forget(btCollisionObject* o);
    void buildStatics();
    // Adds the objects of `list` whose broadphase box the ray crosses to rayFound_.
    void rayList(const std::vector<btCollisionObject*>& list, const btVector3& from, const btVector3& to,
                 const btVector3& inverse, const unsigned signs[3], btScalar lambdaMax);

    // An object's flags are settled before it enters the world (it leaves and comes back to change
    // them), so whether it is static is known when it is added.
    std::vector<btCollisionObject*> movable_;
    bool movableSorted_ = true;  // in the order of Bullet's array
    // For ray casts: the sleeping static objects in a tree, the rest in two lists (with and without
    // contact response). The tree is rebuilt at the next ray cast after static objects came, or
    // after a quarter of its objects went.
    std::vector<btCollisionObject*> statics_;
    bool staticsChanged_ = false;
    StaticTree staticTree_;
    std::vector<btCollisionObject*> solids_;
    std::vector<btCollisionObject*> sensors_;
    struct Found {
        int key;  // the broadphase proxy's number: the order in which objects entered the world
        btCollisionObject* object;
    };
    std::vector<Found> rayFound_;
};

}  // namespace bw::physics::detail
