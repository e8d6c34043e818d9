// A plane flying a chain of waypoints back and forth after every other update of the frame.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

class drawPath : public bw::Component {
public:
    bw::Ref<bw::SceneObject> JetPlane;               // what moves
    std::vector<bw::Ref<bw::SceneObject>> movePath;  // the waypoints
    float speedToMove = 0;                           // m per second of game time; 0 or less: still
    float reachDistance = 0.1f;                      // m: this close counts as reached
    int currentPathID = 0;                           // the waypoint being approached

    void OnEnable() override;
    void LateUpdate() override;

    static void fields(bw::Fields<drawPath>& f) {
        f("JetPlane", &drawPath::JetPlane);
        f("movePath", &drawPath::movePath);
        f("speedToMove", &drawPath::speedToMove);
        f("reachDistance", &drawPath::reachDistance);
    }
};
