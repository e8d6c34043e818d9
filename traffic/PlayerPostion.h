// The level's spare spots for pedestrians coming back after being knocked over, used in order,
// each once.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

class PlayerPostion : public bw::Component {
public:
    static inline bw::Ref<PlayerPostion> mee;  // the level's spots, registered when created

    std::vector<bw::Ref<bw::SceneObject>> array;  // the spots, in order of use
    int counter = 0;                              // the next spot

    void Awake() override { mee = this; }

    // Moves the figure to the next spare spot; nothing when there is no spot left (or none at all).
    static void addCharHere(bw::Transform* CharTrans);

    static void fields(bw::Fields<PlayerPostion>& f) { f("array", &PlayerPostion::array); }
};
