// A flying saucer that follows its route of points at a fixed top speed.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

class Ufo : public bw::Component {
public:
    std::vector<bw::Ref<bw::SceneObject>> ufoTargetObj;  // the route, in flying order
    int n = 0;                                           // index of the next point of the route

    static constexpr float kSpeed = 60.0f;  // m/s; top speed towards the next point

    void Update() override;

    static void fields(bw::Fields<Ufo>& f) {
        f("ufoTargetObj", &Ufo::ufoTargetObj);
        f("n", &Ufo::n);
    }
};
