// The purchase celebration: four pieces fly in from the edges of the screen and out again.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

class Buy : public bw::Component {
public:
    static constexpr size_t kPieces = 4;            // top, bottom, left, right
    std::vector<bw::Ref<bw::SceneObject>> Objects;  // the four pieces: top, bottom, left, right

    // The effect plays from the start each time it is shown (where its clip's event would fire).
    void OnEnable() override;
    // Puts the pieces back at their resting places.
    void OnDisable() override;
    void TweenBuy();

    static void fields(bw::Fields<Buy>& f) { f("Objects", &Buy::Objects); }
    static void methods(bw::Methods<Buy>& m) { m("TweenBuy", &Buy::TweenBuy); }
};
