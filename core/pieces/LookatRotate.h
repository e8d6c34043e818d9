// Keeps looking at its target while it circles round it.
#pragma once

#include "platform/engine/engine.h"

class LookatRotate : public bw::Component {
public:
    bw::Ref<bw::SceneObject> target;  // what it looks at and circles

    static constexpr float kOrbitSpeed = -20.0f;  // degrees per second of game time about the world up axis

    void Update() override;

    static void fields(bw::Fields<LookatRotate>& f) { f("target", &LookatRotate::target); }
};
