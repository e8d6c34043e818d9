#include "LevelRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kKmh = 3.6f;             // km/h per m/s
constexpr int kSearchBehind = 3;         // segments searched behind the hint
constexpr int kSearchAhead = 12;         // segments searched ahead of the hint
constexpr float kLostDistance = 18.0f;   // m from the route at which the whole route is searched again
constexpr float kMinCornerSpeed = 8.0f;  // km/h the bend limit never goes below

// Curvature of the circle through three points, seen from above, 1/m.
float curvature(bw::Vec3 a, bw::Vec3 b, bw::Vec3 c) {
    float abx = b.x - a.x, abz = b.z - a.z, acx = c.x - a.x, acz = c.z - a.z, bcx = c.x - b.x,
          bcz = c.z - b.z;
    float ab = std::sqrt(abx * abx + abz * abz), ac = std::sqrt(acx * acx + acz * acz);
    float bc = std::sqrt(bcx * bcx + bcz * bcz);
    float den = ab * ac * bc;
    if (den < 1e-4f) return 0;
    return 2.0f * std::fabs(abx * acz - abz * acx) / den;
}

}  // namespace

void LevelRoute::Awake() {
    current = this;
    prepare();
}

void LevelRoute::prepare() {
    const bw::Transform& t = transform();
    preparedVersion_ = t.version();
    size_t n = points.size();
    world_.resize(n);
    dist_.resize(n);
    plan_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        world_[i] = t.TransformPoint(points[i].position);
        dist_[i] = i == 0 ? 0.0f : dist_[i - 1] + bw::distance(world_[i - 1], world_[i]);
    }
    // The bend limit at each point, the tightest of the point and its neighbours (so that the bus is
    // slow already when the bend begins).
    std::vector<float> bend(n, 0.0f);
    for (size_t i = 1; i + 1 < n; ++i) bend[i] = curvature(world_[i - 1], world_[i], world_[i + 1]);
    for (size_t i = 0; i < n; ++i) {
        float k = bend[i];
        if (i > 0) k = std::max(k, bend[i - 1]);
        if (i + 1 < n) k = std::max(k, bend[i + 1]);
        float limit =
            k > 1e-5f ? std::sqrt(cornerAcceleration / k) * kKmh : std::numeric_limits<float>::max();
        plan_[i] = std::max(0.0f, std::min(points[i].speed, std::max(limit, kMinCornerSpeed)));
    }
    // The route ends where the bus is to stand.
    if (n > 0) plan_[n - 1] = 0;
    // Braking in time: no point may be faster than what still stops for the slower points after it.
    for (size_t i = n; i-- > 1;) {
        float next = plan_[i] / kKmh;
        float gap = dist_[i] - dist_[i - 1];
        float reach = std::sqrt(next * next + 2.0f * planDeceleration * gap) * kKmh;
        plan_[i - 1] = std::min(plan_[i - 1], reach);
    }
}

void LevelRoute::refreshIfMoved() {
    if (transform().version() != preparedVersion_) prepare();
}

void LevelRoute::Update() { refreshIfMoved(); }

size_t LevelRoute::segmentEnd(float along) const {
    // The first point beyond `along`, kept inside the table even when the distances are not ordered.
    auto hi = static_cast<size_t>(std::upper_bound(dist_.begin(), dist_.end(), along) - dist_.begin());
    return std::clamp<size_t>(hi, 1, dist_.size() - 1);
}

bw::Vec3 LevelRoute::pointAt(float along) const {
    size_t n = world_.size();
    if (n == 0) return transform().position();
    // Written so that a distance that is not a number lands on an end, not past the table.
    if (n == 1 || !(along > 0)) return world_.front();
    if (!(along < dist_.back())) return world_.back();
    size_t hi = segmentEnd(along);
    size_t lo = hi - 1;
    float span = dist_[hi] - dist_[lo];
    float f = span > 1e-6f ? (along - dist_[lo]) / span : 0.0f;
    return bw::lerp(world_[lo], world_[hi], f);
}

float LevelRoute::speedAt(float along) const {
    size_t n = world_.size();
    if (n == 0) return 0;
    if (n == 1 || !(along > 0)) return plan_.front();
    if (!(along < dist_.back())) return plan_.back();
    size_t hi = segmentEnd(along);
    size_t lo = hi - 1;
    float span = dist_[hi] - dist_[lo];
    float f = span > 1e-6f ? (along - dist_[lo]) / span : 0.0f;
    float blended = bw::lerp(plan_[lo], plan_[hi], f);
    // Never faster than what still brakes down to the next point's speed.
    float next = plan_[hi] / kKmh;
    float braking = std::sqrt(next * next + 2.0f * planDeceleration * (dist_[hi] - along)) * kKmh;
    return std::min(blended, braking);
}

float LevelRoute::projectOn(bw::Vec3 p, int segment, float& distSq) const {
    bw::Vec3 a = world_[static_cast<size_t>(segment)];
    bw::Vec3 b = world_[static_cast<size_t>(segment) + 1];
    bw::Vec3 ab = b - a;
    float len2 = ab.sqrLength();
    float f = len2 > 1e-8f ? std::clamp(bw::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    bw::Vec3 q = a + ab * f;
    distSq = (p - q).sqrLength();
    return dist_[static_cast<size_t>(segment)] + f * std::sqrt(len2);
}

float LevelRoute::project(bw::Vec3 p, int& segment) const {
    int segments = static_cast<int>(world_.size()) - 1;
    if (segments < 1) {
        segment = -1;
        return 0;
    }
    float best = std::numeric_limits<float>::max();
    float along = 0;
    int found = 0;
    auto search = [&](int from, int to) {
        for (int s = std::max(0, from); s <= std::min(segments - 1, to); ++s) {
            float d2 = 0;
            float at = projectOn(p, s, d2);
            if (d2 < best) {
                best = d2;
                along = at;
                found = s;
            }
        }
    };
    if (segment >= 0 && segment < segments) {
        search(segment - kSearchBehind, segment + kSearchAhead);
        if (best > kLostDistance * kLostDistance) search(0, segments - 1);
    } else {
        search(0, segments - 1);
    }
    segment = found;
    return along;
}

float LevelRoute::sideOffset(bw::Vec3 p, int segment) const {
    if (segment < 0 || static_cast<size_t>(segment) + 1 >= world_.size()) return 0;
    bw::Vec3 a = world_[static_cast<size_t>(segment)];
    bw::Vec3 b = world_[static_cast<size_t>(segment) + 1];
    float dx = b.x - a.x, dz = b.z - a.z;
    float len = std::sqrt(dx * dx + dz * dz);
    if (len < 1e-6f) return 0;
    // Right of the driving direction (x right when looking along +z).
    return ((p.x - a.x) * dz - (p.z - a.z) * dx) / len;
}
