// The player's current choice carried from the menu scene into the play scene: the level index and
// the chosen bus object. The menu classes own these names (Level_selection_UI::SelectedLevelTemp,
// UI_manager::currentSelectedBus) and declare them as references onto these slots, so that the play
// scene and the traffic reach them without depending on the menu folder:
//   static inline int& SelectedLevelTemp = CurrentSelection::SelectedLevelTemp;
//   static inline bw::Ref<bw::SceneObject>& currentSelectedBus = CurrentSelection::currentSelectedBus;
#pragma once

#include <functional>

#include "platform/engine/engine.h"

class CurrentSelection {
public:
    // 0-based index of the level being played (Level_selection_UI::SelectedLevelTemp).
    static inline int SelectedLevelTemp = 0;
    // The showroom's bus object kept alive across the scene change (UI_manager::currentSelectedBus).
    static inline bw::Ref<bw::SceneObject> currentSelectedBus;

    // The menu's unlock-all callbacks (UI_manager::unlockAllCars_callback / UnlockAllLevels_callback,
    // or their stored-settings-only forms when no menu is loaded), registered by the menu group at
    // registration time. Empty until then; the development purchase buttons use them.
    static inline std::function<void()> unlockAllCars;
    static inline std::function<void()> unlockAllLevels;

    // The run-time slots go back to their start values; the registered callbacks stay.
    static void resetStatics() {
        SelectedLevelTemp = 0;
        currentSelectedBus = nullptr;
    }
};
