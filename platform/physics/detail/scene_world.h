// The Bullet world the game steps: Bullet's own, except that what can never move (static colliders)
// is left out of the loops Bullet runs over every object on every step. A static collider costs a
// leaf in the broadphase and nothing per step; everything else is stepped exactly as Bullet does.
// Ray casts go through castRay, which finds what a ray may meet in a tree of the static objects of
// its own and a short list of the rest, never walking Bullet's broadphase trees.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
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
    void addAction(btActionInterface* action) override;
    void removeAction(btActionInterface* action) override;

    // Everything in the world but the sleeping static objects (triggers are in), in the order of
    // Bullet's object array.
    const std::vector<btCollisionObject*>& movable();

    // The closest hit of a ray, as rayTest finds it, with one difference: of two objects hit at
    // exactly the same distance the one that entered the world first wins (rayTest takes whichever
    // its trees happen to list first). Objects without contact response (triggers) are looked at
    // only when `sensors` is set: pass what the callback's needsCollision would accept of them.
    void castRay(const btVector3& from, const btVector3& to, RayResultCallback& cb, bool sensors);

    // What rays inside a box may meet, gathered once for many rays (a vehicle's wheel rays in one
    // step). It holds until the world changes: an object comes or goes, or the boxes are brought up
    // to date at the start of a step.
    struct Nearby {
        struct Candidate {
            btVector3 bounds[2];
            int key;
            btCollisionObject* object;
        };
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        uint64_t generation = 0;       // the world's when gathered, 0: never
        std::vector<Candidate> found;  // by key
        bool contains(const btVector3& l, const btVector3& h) const {
            return lo.x() <= l.x() && lo.y() <= l.y() && lo.z() <= l.z() && h.x() <= hi.x() &&
                   h.y() <= hi.y() && h.z() <= hi.z();
        }
    };
    // Everything but the objects without contact response whose box overlaps [lo, hi].
    void gather(const btVector3& lo, const btVector3& hi, Nearby& near);
    // castRay(from, to, cb, false) through what was gathered: the same hit. A ray that leaves the
    // box, or one cast after the world changed, takes castRay's own way.
    void castRayNear(const Nearby& near, const btVector3& from, const btVector3& to, RayResultCallback& cb);

protected:
    void saveKinematicState(btScalar timeStep) override;
    // Bullet writes every moving body's interpolated pose to its motion state after a step; the
    // game reads poses from the bodies themselves, and the only reader of a moving body's motion
    // state is a vehicle (its chassis, btRaycastVehicle::getChassisWorldTransform). So only the
    // vehicles' chassis get it, unless an action of another kind is in the world.
    void synchronizeMotionStates() override;

private:
    void forget(btCollisionObject* o);
    void buildStatics();
    // A ray as Bullet's broadphase tests boxes against it, and the box around it.
    struct Ray {
        Ray(const btVector3& from, const btVector3& to);
        bool crosses(const btVector3& min, const btVector3& max) const;  // btRayAabb2, within reach
        btVector3 from, to, lo, hi;
        btVector3 inverse{0, 0, 0};
        unsigned signs[3] = {0, 0, 0};
        btScalar lambdaMax = 0;
        bool valid = false;  // not of zero length
    };
    // Adds the objects of `list` whose broadphase box the ray crosses to rayFound_.
    void rayList(const std::vector<btCollisionObject*>& list, const Ray& ray);
    // The narrow test of rayFound_'s objects in their order.
    void testFound(const Ray& ray, RayResultCallback& cb);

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
    void changed();
    void listActions();
    std::vector<btRigidBody*> chassis_;  // of the vehicles among the actions
    bool otherActions_ = false;          // an action that is not a vehicle
    uint64_t generation_ = 0;            // names the last change that Nearby lists depend on
};

}  // namespace bw::physics::detail
