// The tweens one menu component started on its elements, and where each element rests. A page hidden
// halfway through its entry animation cuts it short and puts its elements back, so the next showing
// plays the entry from the start instead of growing, shrinking or sliding from wherever the last one
// stopped; a pulse that is switched off leaves its element at rest the same way.
#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"

class UiMotionTracks {
public:
    void reserve(size_t elements, size_t tweens);

    // Remembers the element's local position, rotation and scale as its resting placement, the first
    // time it is seen (later calls keep the first placement).
    void rest(bw::SceneObject* element);
    void add(bw::Tween t);

    // Stops every tween added since the last stop.
    void stop();
    // Stops them and puts every remembered element (still there) back at rest.
    void stopAndRestore();
    // Any tween added is still waiting or playing.
    bool running() const;

private:
    struct Rest {
        bw::Ref<bw::SceneObject> element;  // the element at rest
        bw::Vec3 localPosition;            // local units
        bw::Quat localRotation;            // local
        bw::Vec3 localScale;               // local
    };
    std::vector<Rest> rests_;        // one per element, in the order first seen
    std::vector<bw::Tween> tweens_;  // started and not yet stopped
};
