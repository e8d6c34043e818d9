// A showroom bus's viewing point: remembers where the point sat when the bus was made, can put it back
// there, and can hang the bus under another parent (both bound in the scene).
#pragma once

#include "platform/engine/engine.h"

class Bus_Selection : public bw::Component {
public:
    bw::Ref<bw::SceneObject> bus_ViewPos;  // the bus's viewing point
    bw::Vec3 _startPos;                    // the viewing point's local position when created, m

    void Awake() override;
    // Hangs the bus under that parent, keeping where it stands in the world.
    void setParent(bw::SceneObject* parent);
    // Puts the viewing point back where it was when the bus was made.
    void resetViewPos();

    static void fields(bw::Fields<Bus_Selection>& f) { f("bus_ViewPos", &Bus_Selection::bus_ViewPos); }
    static void methods(bw::Methods<Bus_Selection>& m) {
        m("setParent", &Bus_Selection::setParent);
        m("resetViewPos", &Bus_Selection::resetViewPos);
    }
};
