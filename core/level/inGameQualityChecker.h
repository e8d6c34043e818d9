// The in-game graphics quality: three presets (low, medium, high) that set the frame rate, the
// physics step, the sun's shadows, skid marks and fog, remembered under "QualityNew" and offered in
// a dropdown (pause page, settings page). When the frame-rate watch (HUDFPS) counts three low
// readings it calls ShowQualityChecker: a red border blinks for 3 s and a toast suggests a lower
// quality.
#pragma once

#include "platform/engine/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

class inGameQualityChecker : public bw::Component {
public:
    static inline bw::Ref<inGameQualityChecker> mee;  // the checker registered last
    static inline int currentQuality = 4;             // the preset in force: 0 low, 2 medium, 4 high

    bw::Ref<bw::SceneObject> WarningBorder;  // red border that blinks during a warning
    bw::Ref<bw::Light> directionalLight;     // the sun, whose shadows the presets set
    bw::Ref<bw::Dropdown> QualityDropDown;   // entries 0 low, 1 medium, 2 high

    void Awake() override;
    void Start() override;

    // The dropdown entry (0 low, 1 medium, 2 high) that shows a stored "QualityNew" value; -1 for a
    // value that names no preset.
    static int entryOfStoredQuality(int stored);
    // A choice made where no level runs (the menu's settings page): it becomes the preset in force
    // and is stored as "QualityNew" (0, 2 or 4), which the level page reads before loading a level
    // and the level's checker applies. The menu itself keeps running at its own quality. Any other
    // entry does nothing.
    static void rememberChoice(int entry);

    void SettingToLowQuality();
    void SettingToMedwQuality();
    void SettingToHighQuality();
    void OnChangeDropDownMenu();
    void ShowQualityChecker();
    void blinkwarning();
    void delayHide();

    static void fields(bw::Fields<inGameQualityChecker>& f);
    static void methods(bw::Methods<inGameQualityChecker>& m);
    static void resetStatics() {
        mee = nullptr;
        currentQuality = 4;
    }

private:
    void setShadows(bw::LightShadows kind, bw::ShadowResolution resolution);
    void showInDropdown(int entry);
    static void store(int quality);
};
