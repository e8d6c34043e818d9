// A bounding-box tree over the objects of the Bullet world that never move, for ray casts and box
// queries. It is built in one go from the objects' boxes, each node split where the two halves' boxes
// have the least surface for the items in them (a ground that spans the level ends up alone near the
// root, a far cluster of scenery in a branch of its own), so its shape depends on the boxes alone and
// never on the order in which the objects came and went (Bullet's broadphase tree grows by insertion
// and can end up deep and lopsided). A query costs about the depth of the tree, not the number of
// objects.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace bw::physics::detail {

class StaticTree {
public:
    struct Item {
        btVector3 bounds[2];  // min, max
        int key = 0;          // orders items with equal centres, so a build is the same every time
        btCollisionObject* object = nullptr;
    };

    // Filling the tree: clear, add every item (in any order), build.
    void clear();
    void add(const Item& item) { items_.push_back(item); }
    void build();
    bool empty() const { return nodes_.empty(); }
    size_t size() const { return items_.size(); }
    // An object gone from the world: its item stays in the tree, passed over by queries, until the
    // next build. Returns whether it was there.
    bool remove(const btCollisionObject* object);
    size_t removed() const { return removed_; }

    // Every item whose box the ray from `from` to `to` crosses, by the same slab test Bullet's
    // broadphase uses (btRayAabb2 with the ray's inverse direction, signs and length). Boxes well
    // clear of the ray's own box are passed over first, which is cheaper. visit(const Item&).
    template <class Visit>
    void ray(const btVector3& from, const btVector3& to, const btVector3& inverseDirection,
             const unsigned signs[3], btScalar lambdaMax, Visit&& visit) const {
        if (nodes_.empty()) return;
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        const btVector3 clearance(kClearance, kClearance, kClearance);
        lo -= clearance;
        hi += clearance;
        int stack[kMaxDepth];
        int depth = 0;
        stack[depth++] = 0;
        while (depth > 0) {
            const Node& n = nodes_[stack[--depth]];
            btScalar tmin;
            if (!TestAabbAgainstAabb2(lo, hi, n.bounds[0], n.bounds[1]) ||
                !btRayAabb2(from, inverseDirection, signs, n.bounds, tmin, 0, lambdaMax))
                continue;
            if (n.count == 1) {
                if (items_[n.first].object) visit(items_[n.first]);  // the node's box is the item's
            } else if (n.count > 1) {
                for (int i = n.first; i < n.first + n.count; ++i)
                    if (items_[i].object &&
                        TestAabbAgainstAabb2(lo, hi, items_[i].bounds[0], items_[i].bounds[1]) &&
                        btRayAabb2(from, inverseDirection, signs, items_[i].bounds, tmin, 0, lambdaMax))
                        visit(items_[i]);
            } else {
                stack[depth++] = n.first;
                stack[depth++] = n.first + 1;
            }
        }
    }

    // Every item whose box overlaps [lo, hi] (touching counts). visit(const Item&).
    template <class Visit>
    void box(const btVector3& lo, const btVector3& hi, Visit&& visit) const {
        if (nodes_.empty()) return;
        int stack[kMaxDepth];
        int depth = 0;
        stack[depth++] = 0;
        while (depth > 0) {
            const Node& n = nodes_[stack[--depth]];
            if (!TestAabbAgainstAabb2(lo, hi, n.bounds[0], n.bounds[1])) continue;
            if (n.count > 0) {
                for (int i = n.first; i < n.first + n.count; ++i)
                    if (items_[i].object && (n.count == 1 || TestAabbAgainstAabb2(lo, hi, items_[i].bounds[0],
                                                                                  items_[i].bounds[1])))
                        visit(items_[i]);
            } else {
                stack[depth++] = n.first;
                stack[depth++] = n.first + 1;
            }
        }
    }

    // How far a box may lie beyond the ray's own box and still be looked at, m: far more than the
    // rounding of the slab test, so the test alone decides for every box near the ray.
    static constexpr btScalar kClearance = 0.05f;

private:
    // The deepest a tree may grow: past it, nodes are split at the middle item, which halves them.
    static constexpr int kMaxDepth = 64;
    static constexpr int kSplitDepth = 40;
    static constexpr int kLeafItems = 2;

    struct Node {
        btVector3 bounds[2];
        int first = 0;  // a leaf's first item; an inner node's first child (the second follows it)
        int count = 0;  // items in a leaf, 0 for an inner node
    };

    void split(int node, int begin, int end, int level);
    void sortAlong(int axis, int begin, int end);

    std::vector<Node> nodes_;
    std::vector<Item> items_;
    std::vector<btScalar> areas_;  // build scratch: the surface of the first i items' box
    size_t removed_ = 0;
};

}  // namespace bw::physics::detail
