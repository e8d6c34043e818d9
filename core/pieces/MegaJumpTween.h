// A group of objects that pops in one after another each time it appears, then hides itself.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

class MegaJumpTween : public bw::Component {
public:
    std::vector<bw::Ref<bw::SceneObject>> Objects;  // popped in in this order

    static constexpr float kPopTime = 0.2f;      // s of game time of one pop
    static constexpr float kStagger = 0.1f;      // s of game time between two pops
    static constexpr float kFirstOffset = 0.5f;  // pops of delay before the first one
    static constexpr float kHideAfter = 2.0f;    // s of game time from the pops until the group hides

    void OnEnable() override;
    void Tween();
    void completeMethod();

    static void fields(bw::Fields<MegaJumpTween>& f) { f("Objects", &MegaJumpTween::Objects); }
    static void methods(bw::Methods<MegaJumpTween>& m) {
        m("Tween", &MegaJumpTween::Tween);
        m("completeMethod", &MegaJumpTween::completeMethod);
    }
};
