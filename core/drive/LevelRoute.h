// The line a good driver follows through a level: points in the level's own space, from the start
// point to a little beyond the end point, each with the speed advised when passing it. The level
// templates carry one; the autopilot drives it (the route knows nothing of who follows it).
//
// From the advised speeds the route plans the speed at every distance along it: never above the
// advised speed, slow enough for the bend at each point (a sideways acceleration limit), braking in
// time for every slower point ahead (a deceleration limit), and to a stop at its last point. Everything is
// worked out when the route is created, so the per-frame queries neither search the whole route nor allocate.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"

struct RoutePoint {
    bw::Vec3 position;  // m, in the route object's space
    float speed = 40;   // km/h advised when passing the point

    static void fields(bw::Fields<RoutePoint>& f) {
        f("position", &RoutePoint::position);
        f("speed", &RoutePoint::speed);
    }
};

class LevelRoute : public bw::Component {
public:
    static inline bw::Ref<LevelRoute> current;  // the live level's route (the one created last)

    std::vector<RoutePoint> points;   // the line, start first
    float cornerAcceleration = 2.4f;  // m/s^2 sideways the speed plan allows in bends
    float planDeceleration = 1.8f;    // m/s^2 the speed plan brakes with for slower points ahead

    void Awake() override;
    // Follows the route's object when the level is moved.
    void Update() override;

    // --- Queries, in world space (the route follows its object if the level is moved) ---
    size_t size() const { return world_.size(); }
    float length() const { return dist_.empty() ? 0.0f : dist_.back(); }  // m
    bw::Vec3 worldPoint(size_t i) const { return world_[i]; }
    float distanceAt(size_t i) const { return dist_[i]; }    // m from the start to point i
    float plannedSpeed(size_t i) const { return plan_[i]; }  // km/h
    // The point at a distance along the route (clamped to its ends), m.
    bw::Vec3 pointAt(float along) const;
    // The planned speed at a distance along the route, km/h.
    float speedAt(float along) const;
    // The distance along the route of the place closest to p. `segment` is the search hint: the
    // segment found last (searched around), or -1 to search the whole route; it is updated.
    float project(bw::Vec3 p, int& segment) const;
    // Side offset of p from the route at that segment: positive to the right of the driving
    // direction, m.
    float sideOffset(bw::Vec3 p, int segment) const;

    // Works the world points, distances and the speed plan out again (after points change).
    void prepare();

    static void fields(bw::Fields<LevelRoute>& f) {
        f("points", &LevelRoute::points);
        f("cornerAcceleration", &LevelRoute::cornerAcceleration);
        f("planDeceleration", &LevelRoute::planDeceleration);
    }
    static void resetStatics() { current = nullptr; }

private:
    void refreshIfMoved();
    size_t segmentEnd(float along) const;  // index of the end of the segment `along` lies on, 1..size-1
    float projectOn(bw::Vec3 p, int segment, float& distSq) const;

    std::vector<bw::Vec3> world_;   // m, world space
    std::vector<float> dist_;       // m along the route at each point
    std::vector<float> plan_;       // km/h planned at each point
    uint64_t preparedVersion_ = 0;  // the transform version the world points were made for
};
