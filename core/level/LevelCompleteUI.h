// Slides and pops the level-complete page's buttons in each time the page is shown.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

class LevelCompleteUI : public bw::Component {
public:
    std::vector<bw::Ref<bw::SceneObject>> MoveButtons;   // four buttons slid in from the sides
    std::vector<bw::Ref<bw::SceneObject>> Scalebuttons;  // buttons popped in one after another
    float delay = 0;                                     // s; declared, unused

    void OnEnable() override;
    void TweenLC();

    static void fields(bw::Fields<LevelCompleteUI>& f) {
        f("MoveButtons", &LevelCompleteUI::MoveButtons);
        f("Scalebuttons", &LevelCompleteUI::Scalebuttons);
        f("delay", &LevelCompleteUI::delay);
    }
    static void methods(bw::Methods<LevelCompleteUI>& m) { m("TweenLC", &LevelCompleteUI::TweenLC); }
};
