// The settings page's entry animation: its left-hand elements slide in from the right and its buttons
// pop in, each time the page is shown.
#pragma once

#include <vector>

#include "menu/motion/UiMotionTracks.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class SettingsUI : public bw::Component {
public:
    std::vector<bw::Ref<bw::SceneObject>> LeftElements;  // slide in one after another
    std::vector<bw::Ref<bw::SceneObject>> Scalebuttons;  // pop in one after another
    float distance = 0;                                  // slide distance, world units
    float startAfter = 0;               // s before the entry animation; also spreads the buttons
    bw::Ref<bw::Slider> QualitySlider;  // the graphics-quality slider (driven by the menu)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The entry animation (a delayed call startAfter s after the page becomes active).
    void tweenLeft();

    static void fields(bw::Fields<SettingsUI>& f) {
        f("LeftElements", &SettingsUI::LeftElements);
        f("Scalebuttons", &SettingsUI::Scalebuttons);
        f("distance", &SettingsUI::distance);
        f("startAfter", &SettingsUI::startAfter);
        f("QualitySlider", &SettingsUI::QualitySlider);
    }
    static void methods(bw::Methods<SettingsUI>& m) { m("tweenLeft", &SettingsUI::tweenLeft); }

private:
    UiMotionTracks entry_;
};
