// Registers the component classes of the menu controller, level selection and the menu pages and
// their utilities, and resets their statics.
#include "core/GameStatics.h"
#include "core/level/CurrentSelection.h"
#include "menu/pages/Level_selection_UI.h"
#include "menu/pages/LevelsThemePage.h"
#include "menu/pages/LoadingScreenAd.h"
#include "menu/pages/MenuLinks.h"
#include "menu/pages/MenuUI.h"
#include "menu/pages/OnMouseButtonClick_bs.h"
#include "menu/pages/OnlineBattleWelcome.h"
#include "menu/pages/WaitingTime.h"
#include "menu/pages/ProLevelButton.h"
#include "menu/pages/SettingsUI.h"
#include "menu/pages/StoreUi.h"
#include "menu/pages/Toast.h"
#include "menu/pages/UI_manager.h"
#include "menu/pages/playerPrefDeletor.h"
#include "menu/pages/sample.h"
#include "platform/engine/engine.h"

void registerMenuPageTypes(bw::ComponentRegistry& registry) {
    // The menu controller and level selection.
    registry.add<UI_manager>();
    registry.add<Level_selection_UI>();
    registry.add<LevelsThemePage>();
    registry.add<OnlineBattleWelcome>();
    registry.add<WaitingTime>();
    registry.add<ProLevelButton>();
    // Menu pages and utilities.
    registry.add<MenuUI>();
    registry.add<SettingsUI>();
    registry.add<StoreUi>();
    registry.add<Toast>();
    registry.add<LoadingScreenAd>();
    registry.add<OnMouseButtonClick_bs>();
    registry.add<playerPrefDeletor>();
    registry.add<sample>();
    // The unlock-all callbacks as the purchases and rewards outside the menu reach them: the live
    // controller's, or the stored-settings-only forms when no menu scene is loaded.
    CurrentSelection::unlockAllCars = [] {
        if (UI_manager::_instance)
            UI_manager::_instance->unlockAllCars_callback();
        else
            UI_manager::unlockAllCars_callback_Settings();
    };
    CurrentSelection::unlockAllLevels = [] {
        if (UI_manager::_instance)
            UI_manager::_instance->UnlockAllLevels_callback();
        else
            UI_manager::UnlockAllLevels_callback_OnlySettings();
    };
}

void resetMenuPageStatics() {
    UI_manager::resetStatics();
    Level_selection_UI::resetStatics();
    OnlineBattleWelcome::resetStatics();
    WaitingTime::resetStatics();
    StoreUi::resetStatics();
    LoadingScreenAd::resetStatics();
}
