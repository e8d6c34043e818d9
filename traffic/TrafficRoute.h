// A line that traffic drives through a level (the oncoming lane, the same lane ahead of the bus, a
// road across): points in the level's space with the speed advised at each. Levels carry four, named
// "c1" to "c4" after the recordings made on them; the drive recorder puts its car on one and lets the
// autopilot drive it. Nothing reads them in play.
#pragma once

#include <string>
#include <vector>

#include "core/drive/LevelRoute.h"
#include "platform/engine/engine.h"

class TrafficRoute : public bw::Component {
public:
    std::string kind;                // "oncoming", "ahead" or "crossing"
    std::vector<RoutePoint> points;  // the line, first point first, in the route object's space

    static void fields(bw::Fields<TrafficRoute>& f) {
        f("kind", &TrafficRoute::kind);
        f("points", &TrafficRoute::points);
    }
};
