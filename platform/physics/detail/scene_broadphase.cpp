// Bullet's btDbvtBroadphase (3.24) with the changes scene_broadphase.h describes. Everything that is
// not scenery goes through Bullet's two trees and stages exactly as Bullet moves it; only the
// searches (what they look at, the order of what they add) and the clean-up differ.
#include "platform/physics/detail/scene_broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <new>

namespace bw::physics::detail {

namespace {

// Bullet's stage lists, doubly linked through btDbvtProxy::links.
void listAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void listRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Collects the proxies whose leaves meet the searching proxy's leaf.
struct Collector final : btDbvt::ICollide {
    explicit Collector(std::vector<btDbvtProxy*>& out) : found(out) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a != b) found.push_back(static_cast<btDbvtProxy*>(a->data));
    }
    std::vector<btDbvtProxy*>& found;
};

// Hands each leaf a ray or box search meets to its callback (a ray's callback is a box callback too).
struct LeafVisitor final : btDbvt::ICollide {
    explicit LeafVisitor(btBroadphaseAabbCallback& c) : cb(c) {}
    void Process(const btDbvtNode* leaf) override { cb.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
    btBroadphaseAabbCallback& cb;
};

}  // namespace

SceneBroadphase::SceneBroadphase(MeetsScenery meetsScenery) : meetsScenery_(meetsScenery) {
    found_.reserve(64);
}

bool SceneBroadphase::isScenery(const btBroadphaseProxy& proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    // Bullet puts a static body to sleep as it adds it, and nothing wakes it; a trigger is kept
    // awake. User index 3 names the body an object belongs to (-1, Bullet's default: none).
    return o && o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING &&
           o->hasContactResponse() && o->getUserIndex3() < 0;
}

btBroadphaseProxy* SceneBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                                void* userPtr, int collisionFilterGroup,
                                                int collisionFilterMask, btDispatcher*) {
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    const btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    proxy->m_uniqueId = ++m_gid;
    if (isScenery(*proxy)) {
        proxy->stage = kSceneryStage;
        proxy->leaf = scenery_.insert(aabb, proxy);
        ++sceneryAdded_;
        search(proxy);
        return proxy;
    }
    proxy->stage = m_stageCurrent;
    proxy->leaf = m_sets[0].insert(aabb, proxy);
    listAppend(proxy, m_stageRoots[m_stageCurrent]);
    search(proxy);
    return proxy;
}

void SceneBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (proxy->stage != kSceneryStage) {
        btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
        return;
    }
    scenery_.remove(proxy->leaf);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void SceneBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher*) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);  // updated in place by the tree
    bool docollide = false;
    if (proxy->stage == kSceneryStage) {
        // Scenery set where it already is meets nothing new: whatever overlaps it found it.
        if (aabbMin == proxy->m_aabbMin && aabbMax == proxy->m_aabbMax) return;
        // Scenery that moved after all is handled as everything else from now on.
        scenery_.remove(proxy->leaf);
        proxy->leaf = m_sets[0].insert(aabb, proxy);
        docollide = true;
    } else {
        if (proxy->stage == STAGECOUNT) {  // fixed -> dynamic set
            m_sets[1].remove(proxy->leaf);
            proxy->leaf = m_sets[0].insert(aabb, proxy);
            docollide = true;
        } else {
            ++m_updates_call;
            if (Intersect(proxy->leaf->volume, aabb)) {  // moving
                const btVector3 delta = aabbMin - proxy->m_aabbMin;
                btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
                if (delta[0] < 0) velocity[0] = -velocity[0];
                if (delta[1] < 0) velocity[1] = -velocity[1];
                if (delta[2] < 0) velocity[2] = -velocity[2];
                if (m_sets[0].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
                    ++m_updates_done;
                    docollide = true;
                }
            } else {  // teleporting
                m_sets[0].update(proxy->leaf, aabb);
                ++m_updates_done;
                docollide = true;
            }
        }
        listRemove(proxy, m_stageRoots[proxy->stage]);
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    listAppend(proxy, m_stageRoots[m_stageCurrent]);
    if (docollide) {
        m_needcleanup = true;
        search(proxy);
    }
}

void SceneBroadphase::search(btDbvtProxy* proxy) {
    found_.clear();
    Collector collector(found_);
    m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, collector);
    // The filter refuses scenery every pair with what this says cannot meet it (scenery itself
    // among them): not searched.
    if (meetsScenery_(*proxy)) scenery_.collideTTpersistentStack(scenery_.m_root, proxy->leaf, collector);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, collector);
    addFound(proxy);
}

void SceneBroadphase::addFound(btDbvtProxy* proxy) {
    // A handful at most: an insertion sort.
    for (size_t i = 1; i < found_.size(); ++i)
        for (size_t j = i; j > 0 && found_[j]->m_uniqueId < found_[j - 1]->m_uniqueId; --j)
            std::swap(found_[j], found_[j - 1]);
    for (btDbvtProxy* other : found_) {
        btDbvtProxy* a = proxy;
        btDbvtProxy* b = other;
        if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
        m_paircache->addOverlappingPair(a, b);
    }
    m_newpairs += static_cast<int>(found_.size());
}

void SceneBroadphase::buildScenery() {
    // Top-down, halves split where they balance best, down to small groups: a far cluster of
    // scenery ends up in a branch of its own (insertion alone can leave the tree deep and lopsided).
    scenery_.optimizeTopDown(8);
    sceneryAdded_ = 0;
    sceneryBuiltAt_ = scenery_.m_leaves;
}

void SceneBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Built again once it grew by a quarter since it was last built (a level loaded, more scenery
    // came), so a few additions in play cost no build.
    if (sceneryAdded_ > 0 && sceneryAdded_ * 4 >= sceneryBuiltAt_) buildScenery();
    collideStep(dispatcher);
    performDeferredRemoval(dispatcher);
}

void SceneBroadphase::collideStep(btDispatcher* dispatcher) {
    // Bullet's btDbvtBroadphase::collide without its deferred searches (never used here).
    m_sets[0].optimizeIncremental(1 + (m_sets[0].m_leaves * m_dupdates) / 100);
    if (m_fixedleft) {
        const int count = 1 + (m_sets[1].m_leaves * m_fupdates) / 100;
        m_sets[1].optimizeIncremental(count);
        m_fixedleft = btMax<int>(0, m_fixedleft - count);
    }
    // What has not moved for a full round of stages goes to the fixed set.
    m_stageCurrent = (m_stageCurrent + 1) % STAGECOUNT;
    btDbvtProxy* current = m_stageRoots[m_stageCurrent];
    if (current) {
        do {
            btDbvtProxy* next = current->links[1];
            listRemove(current, m_stageRoots[current->stage]);
            listAppend(current, m_stageRoots[STAGECOUNT]);
            m_sets[0].remove(current->leaf);
            const btDbvtVolume box = btDbvtVolume::FromMM(current->m_aabbMin, current->m_aabbMax);
            current->leaf = m_sets[1].insert(box, current);
            current->stage = STAGECOUNT;
            current = next;
        } while (current);
        m_fixedleft = m_sets[1].m_leaves;
        m_needcleanup = true;
    }
    // Every pair whose boxes no longer meet goes (removal moves the last pair into the gap).
    if (m_needcleanup) {
        btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
        for (int i = 0; i < pairs.size();) {
            auto* pa = static_cast<btDbvtProxy*>(pairs[i].m_pProxy0);
            auto* pb = static_cast<btDbvtProxy*>(pairs[i].m_pProxy1);
            if (Intersect(pa->leaf->volume, pb->leaf->volume)) {
                ++i;
                continue;
            }
            if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
            m_paircache->removeOverlappingPair(pa, pb, dispatcher);
        }
        m_cid = 0;
    }
    ++m_pid;
    m_newpairs = 1;
    m_needcleanup = false;
    m_updates_ratio = m_updates_call > 0 ? btScalar(m_updates_done) / btScalar(m_updates_call) : btScalar(0);
    m_updates_done /= 2;
    m_updates_call /= 2;
}

void SceneBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    LeafVisitor visit(rayCallback);
    scenery_.rayTestInternal(scenery_.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                             rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_,
                             visit);
}

void SceneBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    LeafVisitor visit(callback);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    scenery_.collideTV(scenery_.m_root, bounds, visit);
}

void SceneBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    if (!scenery_.m_root) return;
    const btDbvtVolume& v = scenery_.m_root->volume;
    if (!m_sets[0].m_root && !m_sets[1].m_root) {
        aabbMin = v.Mins();
        aabbMax = v.Maxs();
        return;
    }
    aabbMin.setMin(v.Mins());
    aabbMax.setMax(v.Maxs());
}

}  // namespace bw::physics::detail
