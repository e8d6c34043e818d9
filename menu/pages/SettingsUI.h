// The settings page: its entry animation (the left-hand elements slide in from the right and the
// buttons pop in, each time the page is shown) and the graphics-quality dropdown, which shows the
// stored quality and stores the player's choice for the levels.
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
    float startAfter = 0;                   // s before the entry animation; also spreads the buttons
    bw::Ref<bw::Slider> QualitySlider;      // the graphics-quality slider (driven by the menu)
    bw::Ref<bw::Dropdown> QualityDropDown;  // graphics quality: entries 0 low, 1 medium, 2 high

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The entry animation (a delayed call startAfter s after the page becomes active).
    void tweenLeft();
    // Bound to QualityDropDown's change: the chosen preset is stored for the levels.
    void OnChangeDropDownMenu();

    static void fields(bw::Fields<SettingsUI>& f) {
        f("LeftElements", &SettingsUI::LeftElements);
        f("Scalebuttons", &SettingsUI::Scalebuttons);
        f("distance", &SettingsUI::distance);
        f("startAfter", &SettingsUI::startAfter);
        f("QualitySlider", &SettingsUI::QualitySlider);
        f("QualityDropDown", &SettingsUI::QualityDropDown);
    }
    static void methods(bw::Methods<SettingsUI>& m) {
        m("tweenLeft", &SettingsUI::tweenLeft);
        m("OnChangeDropDownMenu", &SettingsUI::OnChangeDropDownMenu);
    }

private:
    UiMotionTracks entry_;
};
