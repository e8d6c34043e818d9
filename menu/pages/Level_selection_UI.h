// The level page: one button per level, locked or unlocked by the player's progress. Starting a level
// stores it, applies the stored graphics quality (the medium preset on weak phones), hands the chosen bus
// to the play scene and loads "Brindlewick" asynchronously.
#pragma once

#include <vector>

#include "core/level/CurrentSelection.h"
#include "menu/motion/UiMotionTracks.h"
#include "platform/engine/engine.h"

class Level_selection_UI : public bw::Component {
public:
    static constexpr int kProLevel = 11;             // the online-battle practice level
    static constexpr float kStartGuard = 1.0f;       // s during which a second start is ignored
    static constexpr int kWeakGraphicsMemory = 560;  // MB of graphics memory at or below which...
    static constexpr int kWeakSystemMemory =
        1000;  // ...or MB of system memory under which the medium preset is forced
    static constexpr int kJarWarningMarker = 11;  // value of "jarwarninggiven"

    static inline bw::Ref<Level_selection_UI> max;  // the live level page
    // The level being played or last started (kept in the shared selection slot).
    static inline int& SelectedLevelTemp = CurrentSelection::SelectedLevelTemp;
    static inline bool needAdsOnLSToUnlockLs = false;  // remote configuration: interstitial on a start

    float StartAfter = 0;                           // s before the entry animation; spreads the buttons
    bw::Ref<bw::SceneObject> fakeLoadingImg;        // the loading picture shown when a level starts
    bw::Ref<bw::SceneObject> unlockButton;          // the unlock-all-levels offer, pulsing
    bw::Ref<bw::SceneObject> backButton;            // the page's back button
    std::vector<bw::Ref<bw::SceneObject>> buttons;  // level i's button; child 1 is its lock icon
    bw::Ref<bw::SceneObject> forestLevesObject, cityLevelsObject, BonusLevelObject,
        MultiplierLevel;            // groups
    bool loadingSceneWait = false;  // a start happened less than 1 s ago

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void TweenUI();
    void levelshift(int levelnumber);
    void OpenProLevel(int levelnumber);
    void ClickOnLockedLevels();
    void UnlockAllLevels_BtnClick();
    void loadToANotherScene();
    void delayLoadGame();
    void delayLoadGameWithNewCar();
    void removeSceneWaait();

    // The medium graphics preset (also what weak phones get whatever is stored).
    void applyMediumPreset();

    static void fields(bw::Fields<Level_selection_UI>& f);
    static void methods(bw::Methods<Level_selection_UI>& m);
    static void resetStatics() {
        max = nullptr;
        needAdsOnLSToUnlockLs = false;
    }

private:
    void popIn(bw::SceneObject* element, float delay);
    UiMotionTracks entry_;
};
