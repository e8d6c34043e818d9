// Bullet's tree broadphase with the level's scenery in a tree of its own, and new pairs added in an
// order that does not depend on the shape of any tree.
//
// Scenery is what can never move: static objects asleep as they enter the world, the ground, the
// buildings, the props. Bullet keeps them in its fixed tree together with everything that merely
// has not moved for a while, and every moving box that leaves its margin searches that whole tree,
// so every step costs more the more scenery a level has. Here scenery has its own tree, built
// top-down once a level has loaded, and a moving box searches it only when the box's object may
// pair with scenery at all (a body that moves, a trigger on a body); a kinematic car or a trigger on
// no body never does.
//
// The order in which pairs appear decides the order in which the solver meets contacts, so it must
// not hang on how the trees happen to be shaped: the pairs one box's search finds are added sorted
// by the other object's proxy number (the order in which objects entered the world), whatever tree
// they were found in and in whatever order. For the same reason the clean-up after each step drops
// every pair whose boxes no longer meet (Bullet looks at a share of them, a share that grows with
// the number of overlaps its searches met, scenery included).
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace bw::physics::detail {

class SceneBroadphase final : public btDbvtBroadphase {
public:
    // Whether a proxy's object may ever pair with a scenery object (static, asleep, no body): the
    // overlap filter must refuse every pair of scenery with a proxy this says no to.
    using MeetsScenery = bool (*)(const btBroadphaseProxy& proxy);
    explicit SceneBroadphase(MeetsScenery meetsScenery);

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;

    static bool isScenery(const btBroadphaseProxy& proxy);
    int sceneryCount() const { return scenery_.m_leaves; }

private:
    static constexpr int kSceneryStage = -1;  // btDbvtProxy::stage of a proxy in the scenery tree

    // Adds the pairs of `proxy` with what `found_` holds, by the other proxy's number.
    void addFound(btDbvtProxy* proxy);
    // What a new or moved box meets, in all three trees, added as pairs.
    void search(btDbvtProxy* proxy);
    void buildScenery();
    void collideStep(btDispatcher* dispatcher);

    MeetsScenery meetsScenery_;
    btDbvt scenery_;
    int sceneryAdded_ = 0;    // since the scenery tree was last built
    int sceneryBuiltAt_ = 0;  // its leaves then
    std::vector<btDbvtProxy*> found_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace bw::physics::detail
