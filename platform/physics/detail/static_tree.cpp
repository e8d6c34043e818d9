#include "platform/physics/detail/static_tree.h"

#include <algorithm>

namespace bw::physics::detail {

namespace {
btScalar surface(const btVector3& lo, const btVector3& hi) {
    const btVector3 d = hi - lo;
    return d.x() * d.y() + d.y() * d.z() + d.z() * d.x();
}
}  // namespace

void StaticTree::clear() {
    nodes_.clear();
    items_.clear();
    removed_ = 0;
}

bool StaticTree::remove(const btCollisionObject* object) {
    for (Item& item : items_)
        if (item.object == object) {
            item.object = nullptr;
            ++removed_;
            return true;
        }
    return false;
}

void StaticTree::build() {
    nodes_.clear();
    removed_ = 0;
    if (items_.empty()) return;
    // Kept between builds, so a rebuild in play allocates nothing unless the world grew.
    nodes_.reserve(2 * items_.size());  // a binary tree over n items with leaves of 1-2 has fewer nodes
    areas_.resize(items_.size() + 1);
    nodes_.emplace_back();
    split(0, 0, static_cast<int>(items_.size()), 0);
}

// By centre along the axis, then key: a total order, so the same boxes in any order sort the same.
void StaticTree::sortAlong(int axis, int begin, int end) {
    std::sort(items_.begin() + begin, items_.begin() + end, [axis](const Item& a, const Item& b) {
        const btScalar ca = a.bounds[0][axis] + a.bounds[1][axis];
        const btScalar cb = b.bounds[0][axis] + b.bounds[1][axis];
        return ca < cb || (ca == cb && a.key < b.key);
    });
}

void StaticTree::split(int node, int begin, int end, int level) {
    btVector3 lo = items_[begin].bounds[0], hi = items_[begin].bounds[1];
    for (int i = begin + 1; i < end; ++i) {
        lo.setMin(items_[i].bounds[0]);
        hi.setMax(items_[i].bounds[1]);
    }
    nodes_[node].bounds[0] = lo;
    nodes_[node].bounds[1] = hi;
    const int count = end - begin;
    if (count <= kLeafItems) {
        nodes_[node].first = begin;
        nodes_[node].count = count;
        return;
    }
    // The split of least cost: each side's surface times its items, over the three axes.
    int bestAxis = 0, bestAt = begin + count / 2;
    if (level < kSplitDepth) {
        btScalar bestCost = 0;
        bool found = false;
        for (int axis = 0; axis < 3; ++axis) {
            sortAlong(axis, begin, end);
            btVector3 l = items_[begin].bounds[0], h = items_[begin].bounds[1];
            for (int i = 1; i < count; ++i) {  // areas_[i]: the box of the first i items
                areas_[static_cast<size_t>(i)] = surface(l, h);
                l.setMin(items_[begin + i].bounds[0]);
                h.setMax(items_[begin + i].bounds[1]);
            }
            l = items_[end - 1].bounds[0];
            h = items_[end - 1].bounds[1];
            for (int i = count - 1; i >= 1; --i) {  // the last count - i items
                const btScalar cost = areas_[static_cast<size_t>(i)] * static_cast<btScalar>(i) +
                                      surface(l, h) * static_cast<btScalar>(count - i);
                if (!found || cost < bestCost) {
                    found = true;
                    bestCost = cost;
                    bestAxis = axis;
                    bestAt = begin + i;
                }
                l.setMin(items_[begin + i - 1].bounds[0]);
                h.setMax(items_[begin + i - 1].bounds[1]);
            }
        }
    } else {
        bestAxis = (hi - lo).maxAxis();
    }
    sortAlong(bestAxis, begin, end);
    const int children = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_.emplace_back();
    nodes_[node].first = children;
    nodes_[node].count = 0;
    split(children, begin, bestAt, level + 1);
    split(children + 1, bestAt, end, level + 1);
}

}  // namespace bw::physics::detail
