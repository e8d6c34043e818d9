// A helicopter that flies its route to the end and back again, for ever.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

class Helicopter_movement : public bw::Component {
public:
    std::vector<bw::Ref<bw::SceneObject>> movePath;  // the route, in flying order

    static constexpr float kFlightTime = 3.0f;  // s of game time for the whole route
    static constexpr float kPause = 0.1f;       // s of game time before each flight

    void Awake() override;
    void OnEnable() override;
    // Flies from where it is through every point of the route.
    void Tween();
    // Turns the route round and flies again shortly.
    void completedPath();

    static void fields(bw::Fields<Helicopter_movement>& f) { f("movePath", &Helicopter_movement::movePath); }
    static void methods(bw::Methods<Helicopter_movement>& m) {
        m("Tween", &Helicopter_movement::Tween);
        m("completedPath", &Helicopter_movement::completedPath);
    }

private:
    void placeAt(float fraction);

    std::vector<bw::Vec3> path_;    // m, world; this flight's points, the start first
    std::vector<float> distances_;  // m along the path at each point
};
