// Inside the physics world: the Bullet world, the slots that tie components to Bullet objects, and
// the contact tracker. Only the physics module's own .cpp files (and the Bullet bridge) include it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>
#include <utility>

#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/contact_tracker.h"
#include "platform/physics/detail/scene_broadphase.h"
#include "platform/physics/detail/scene_world.h"
#include "platform/physics/physics.h"

namespace bw::physics::detail {

// What a Bullet object stands for: its user index. The user pointer is the component (the
// Rigidbody for a body, the Collider otherwise), user index 2 its slot, user index 3 the slot of
// the body it belongs to (-1 for none).
enum ObjectKind : int { kBodyObject = 1, kStaticObject = 2, kTriggerObject = 3 };

// One Rigidbody component, from its first enable to its destruction.
struct BodySlot {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<int> colliders;               // collider slots of the compound, child i = colliders[i]
    std::vector<btActionInterface*> actions;  // stepped with the world while the body is in it
    bool live = false;                        // the component is enabled on an active object
    bool inWorld = false;                     // added to the Bullet world
    bool dirty = true;                        // shape, mass or flags to rebuild before the next step
    bool keepAwake = false;                   // never put to sleep (a vehicle drives it)
    bool listed = false;                      // in WorldImpl::walked (kept when the slot is reused)
    uint64_t writtenVersion = 0;              // transform version right after the world last wrote it
    int layer = 0;
    Vec3 force;                  // pending, world axes, N
    Vec3 torque;                 // pending, world axes, N*m
    Vec3 impulse;                // pending, N*s
    Vec3 angularImpulse;         // pending, N*m*s
    Vec3 acceleration;           // pending, m/s^2
    Vec3 angularAcceleration;    // pending, rad/s^2
    Vec3 velocityChange;         // pending, m/s
    Vec3 angularVelocityChange;  // pending, rad/s
    bool pending = false;
    btVector3 stepVelocity{0, 0, 0};         // at the start of the last step, m/s
    btVector3 stepAngularVelocity{0, 0, 0};  // rad/s
    bool awake = true;                       // active after the last step
    bool smoothed = false;                   // the transform shows a pose carried on from the last step
    bool velocityWaiting = false;            // set before the Bullet body existed
    Vec3 velocity;                           // m/s
    bool angularWaiting = false;
    Vec3 angular;  // rad/s
};

// One Collider component, from its first enable to its destruction.
struct ColliderSlot {
    Collider* c = nullptr;
    uint32_t serial = 0;  // non-zero while registered; a new one for every registration
    int body = -1;        // the body slot it belongs to (compound child or attached trigger)
    int child = -1;       // index in that body's compound, -1 when standalone
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;  // x, y, z per vertex, scaled, m
    std::vector<int> meshIndices;
    bool shapeDirty = true;
    bool shapeConvex = false;  // built as a convex hull (a mesh on a body)
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btCollisionObject> object;  // standalone: a static body or a trigger object
    bool inWorld = false;
    bool dirty = true;     // the standalone object is to be (re)built before the next step
    bool moving = false;   // a static collider that was moved: stepped as kinematic from then on
    uint64_t version = 0;  // transform version last taken
    int layer = 0;
    int nextOnTransform = -1;  // the next registered collider slot on the same transform, -1: none
};

// One CharacterJoint while it is enabled. The constraint is in the Bullet world only during a step
// (bodies may be rebuilt or destroyed between steps); it is made again only when a body changed.
struct JointSlot {
    CharacterJoint* joint = nullptr;
    Ref<Rigidbody> own;  // the body on the joint's own object, as found last
    std::unique_ptr<btConeTwistConstraint> constraint;
    const btRigidBody* a = nullptr;  // the bodies the constraint was made with
    const btRigidBody* b = nullptr;
    // The joint frame (x = twist axis) in each body's centre-of-mass frame.
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
    bool inWorld = false;
    // Left out at the step the world's bodies were last like this (both bodies kinematic, or one
    // missing), with this connected body: nothing to look at again until a body changes.
    uint64_t idleAt = 0;
    const Rigidbody* idleOther = nullptr;
};

// Objects on layers whose bits do not meet in each other's masks never pair; nor do two triggers,
// parts of one body, triggers without any body, or two objects that cannot move.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    // Whether the object may pair with scenery at all (see SceneBroadphase).
    static bool meetsScenery(const btBroadphaseProxy& p);
};

// Closest hit on the given layers; triggers only when asked; never the skipped body or what rides on it.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers,
                const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers), skipBody(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
    uint32_t layerMask;
    bool hitTriggers;
    const btCollisionObject* skipBody;
    int child = -1;  // compound child of the closest hit
};

// Bullet's pools of contact manifolds and collision algorithms, sized to the game: a level peaks at
// about 25 manifolds and 35 touching pairs, so 512 of each leaves plenty of room (Bullet's default of
// 4096 each is 3.6 MB, all touched at start-up). Should a scene ever outgrow them, Bullet takes more
// from the heap.
inline btDefaultCollisionConstructionInfo gamePoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct WorldImpl final : TransformWatch {
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config{gamePoolSizes()};
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<SceneWorld> world;
    btSphereShape emptyShape{0.05f};  // for bodies without colliders (they pair with nothing)
    PairFilter filter;
    Vec3 gravity{0, -9.81f, 0};
    uint32_t layerMasks[32];
    bool filtersChanged = false;
    bool resetPending = false;
    double leftover = 0;  // game time fed to the fixed steps and not yet stepped, s (mirrors the engine)
    int stepsThisFrame = 0;
    float lastAhead = -1;  // what the interpolated bodies were last carried on by, s

    std::vector<BodySlot> bodies;
    // Counts every body that came, went or is to be rebuilt (its kinematic flag among the reasons):
    // joints left out while nothing changed stay out without a look at their bodies.
    uint64_t bodyChanges = 1;
    std::vector<int> freeBodies;
    // The body slots a sync walks, in slot order: every body that may have something to do, that is
    // all but the parked ones (standing limbs, most bodies of a level). A parked body joins when it is
    // marked dirty or unparked; its layer is looked at only after some object's layer changed. Every
    // body in the Bullet world is on it, so the walks before and after a step go over it alone.
    std::vector<int> walked;
    uint64_t layerChangesSeen = 0;
    std::vector<ColliderSlot> colliders;
    std::vector<int> freeColliders;
    uint32_t nextSerial = 1;
    // What the next sync looks at besides the bodies: the transforms reported changed since the last
    // sync (each watched one's tag is the first registered collider slot on it, the rest follow
    // through nextOnTransform), and slots to rebuild whatever their transform did. A collider whose
    // transform did not change costs nothing.
    std::vector<Transform*> changed;
    std::vector<int> dirtyColliders;
    std::vector<int> syncScratch;
    std::vector<Transform*> syncTaken;  // the reported transforms a sync took
    // The colliders unregisterBody and reattachUnder check, a stack shared by nested calls.
    std::vector<std::pair<Collider*, std::shared_ptr<Life>>> detachScratch;
    std::vector<Collider*> reattachFound;  // reattachUnder's, copied out before any game code runs
    ContactTracker contacts;
    btManifoldArray manifoldScratch;
    std::vector<JointSlot> joints;
    std::vector<int> freeJoints;

    void createWorld();
    void destroyWorld();

    // --- registration (physics_world.cpp) ---
    int allocBody(Rigidbody& rb);
    int allocCollider(Collider& c);
    void registerBody(int b);
    void unregisterBody(int b);
    void releaseBody(int b);
    void registerCollider(int c);
    void unregisterCollider(int c);
    void releaseCollider(int c);
    void reattachUnder(SceneObject& root);
    int nearestBody(const Collider& c) const;
    bool registered(int slot, uint32_t serial) const {
        return slot >= 0 && slot < static_cast<int>(colliders.size()) && colliders[slot].serial == serial &&
               serial != 0;
    }

    // --- building and syncing (world_sync.cpp) ---
    void transformChanged(Transform& t) override;
    void transformGone(Transform& t) override;
    void watch(int c);    // a registered collider's transform is watched
    void unwatch(int c);  // no longer, once its last collider goes
    void markColliderDirty(int c);
    void markBodyDirty(int b);  // to be rebuilt before the next step
    void listBody(int b);       // walked by the next sync
    // Brings Bullet up to date with the scene. Without `triggers` (for a ray that cannot hit them)
    // triggers that only moved are left for the next sync.
    void sync(bool triggers = true);
    bool triggersOnly(const Transform& t) const;  // every collider on it a trigger in the world, as built
    void rebuildBody(int b);
    // A kinematic body without colliders is kept out of the Bullet world (it meets nothing and its
    // transform alone moves it) until a joint to a moving body needs it there.
    bool parked(const BodySlot& bs) const {
        return bs.live && !bs.inWorld && !bs.dirty && bs.body && bs.rb->kinematic_ && bs.colliders.empty();
    }
    void unpark(int b);
    void rebuildStandalone(int c);
    void removeFromWorld(int c);
    void removeBodyFromWorld(int b);
    void syncBody(int b);
    void syncStandalone(int c);
    void writeBack();
    void smooth(float ahead);  // carries interpolated bodies on by `ahead` seconds
    void unsmooth();           // puts them back where the physics has them
    void noteStepVelocities();
    // Velocity of a world point on an object at the start of the last step (what it hit with), m/s.
    Vec3 stepPointVelocity(const btCollisionObject* o, const btVector3& p) const;
    void applyFilters(btCollisionObject* o, int layer);
    btTransform bodyFrame(int b) const;  // the body's centre-of-mass frame from its transform

    // --- joints (joint.cpp) ---
    int addJoint(CharacterJoint& j);
    void removeJoint(int slot);
    void jointsIn();   // before a step: the joints that can act go into the Bullet world
    void jointsOut();  // after it: all out again

    // --- shapes (shape_builder.cpp) ---
    btCollisionShape* shapeOf(int c, bool convex);
    btTransform shapePose(const Collider& c) const;  // the shape's world pose from the transform

    uint32_t groupOf(int layer) const { return 1u << (layer & 31); }
    uint32_t maskOf(int layer) const { return layerMasks[layer & 31]; }
    // The collider a Bullet object stands for, given the compound child (or -1).
    int colliderSlotOf(const btCollisionObject* o, int child) const;
};

// The way into the components' private parts for the module's own code.
struct Access {
    static WorldImpl& impl(PhysicsWorld& w) { return *w.impl_; }
    static btRigidBody* body(PhysicsWorld& w, int slot) { return w.impl_->bodies[slot].body.get(); }
    static PhysicsWorld* world(const Rigidbody& rb) { return rb.world_; }
    static int slot(const Rigidbody& rb) { return rb.slot_; }
};

}  // namespace bw::physics::detail
