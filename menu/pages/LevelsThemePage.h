// The theme page: forest, city, bonus level and online battle. A theme shows its group of level buttons
// alone on the level page and opens it.
#pragma once

#include <vector>

#include "menu/pages/Level_selection_UI.h"
#include "menu/motion/UiMotionTracks.h"
#include "platform/engine/engine.h"

class LevelsThemePage : public bw::Component {
public:
    bw::Ref<Level_selection_UI> level_Selection_UI;  // the level page
    std::vector<bw::Ref<bw::SceneObject>> buttons;   // the theme buttons, popped in when shown

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void TweenUI();
    void forestThemeBtnClick();
    void CityThemeBtnClick();
    void BonusLevelButtonClicked();
    void MultiplierButtonClicked();
    void BackButtonClick();

    static void fields(bw::Fields<LevelsThemePage>& f) {
        f("level_Selection_UI", &LevelsThemePage::level_Selection_UI);
        f("buttons", &LevelsThemePage::buttons);
    }
    static void methods(bw::Methods<LevelsThemePage>& m) {
        m("TweenUI", &LevelsThemePage::TweenUI);
        m("forestThemeBtnClick", &LevelsThemePage::forestThemeBtnClick);
        m("CityThemeBtnClick", &LevelsThemePage::CityThemeBtnClick);
        m("BonusLevelButtonClicked", &LevelsThemePage::BonusLevelButtonClicked);
        m("MultiplierButtonClicked", &LevelsThemePage::MultiplierButtonClicked);
        m("BackButtonClick", &LevelsThemePage::BackButtonClick);
    }

private:
    // Shows one group alone on the level page and opens it.
    void showTheme(bw::SceneObject* group, const char* sound);
    UiMotionTracks entry_;
};
