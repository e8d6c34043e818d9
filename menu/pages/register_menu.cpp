// Registers the component classes of the menu scene, level selection, the showroom and the UI motion kit, and
// resets their statics.
#include "core/level/CurrentSelection.h"
#include "core/GameStatics.h"
#include "menu/showroom/BusSelectionHandler.h"
#include "menu/showroom/Bus_Selection.h"
#include "menu/showroom/Bus_Selection_Cam.h"
#include "menu/showroom/Buy.h"
#include "menu/showroom/CarSelection_Mini_bs.h"
#include "menu/pages/Level_selection_UI.h"
#include "menu/pages/LevelsThemePage.h"
#include "menu/pages/MenuLinks.h"
#include "menu/pages/OnlineBattleWelcome.h"
#include "menu/pages/ProLevelButton.h"
#include "menu/pages/UI_manager.h"
#include "menu/showroom/carSelectionUI.h"
#include "menu/showroom/car_details_bs.h"
#include "menu/motion/ButtonAnims.h"
#include "menu/motion/ButtonClickEffect.h"
#include "menu/motion/FadeImage.h"
#include "menu/motion/Indication_arrows.h"
#include "menu/pages/LoadingScreenAd.h"
#include "menu/motion/MainMenuAnims.h"
#include "menu/pages/MenuUI.h"
#include "menu/motion/MoveUIBase.h"
#include "menu/pages/OnMouseButtonClick_bs.h"
#include "menu/motion/PingPong.h"
#include "menu/motion/RateAnim_bs.h"
#include "menu/pages/SettingsUI.h"
#include "menu/pages/StoreUi.h"
#include "menu/pages/Toast.h"
#include "menu/motion/fadeanim.h"
#include "menu/motion/longSooth.h"
#include "menu/pages/playerPrefDeletor.h"
#include "menu/pages/sample.h"
#include "platform/engine/engine.h"

// --- Menu controller, level selection and showroom (UI_manager, Level_selection_UI, LevelsThemePage,
// OnlineBattleWelcome, ProLevelButton, BusSelectionHandler, Bus_Selection_Cam, Bus_Selection,
// CarSelection_Mini_bs, car_details_bs, carSelectionUI, Buy): their registrations and resets go in the
// two functions below, in the marked blocks.
static void registerMenuControllerTypes(bw::ComponentRegistry& registry) {
    registry.add<UI_manager>();
    registry.add<Level_selection_UI>();
    registry.add<LevelsThemePage>();
    registry.add<OnlineBattleWelcome>();
    registry.add<ProLevelButton>();
    registry.add<BusSelectionHandler>();
    registry.add<Bus_Selection_Cam>();
    registry.add<Bus_Selection>();
    registry.add<CarSelection_Mini_bs>();
    registry.add<car_details_bs>();
    registry.add<carSelectionUI>();
    registry.add<Buy>();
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
static void resetMenuControllerStatics() {
    UI_manager::resetStatics();
    Level_selection_UI::resetStatics();
    OnlineBattleWelcome::resetStatics();
    BusSelectionHandler::resetStatics();
    CarSelection_Mini_bs::resetStatics();
    carSelectionUI::resetStatics();
    MenuLinks::proLevelTextFallback().clear();
}
// --- end of the menu controller's block

static void registerMotionKitAndPageTypes(bw::ComponentRegistry& registry) {
    // The UI motion kit.
    registry.add<MoveUIBase>();
    registry.add<ButtonAnims>();
    registry.add<ButtonClickEffect>();
    registry.add<longSooth>();
    registry.add<fadeanim>();
    registry.add<PingPong>();
    registry.add<Indication_arrows>();
    registry.add<RateAnim_bs>();
    registry.add<FadeImage>();
    registry.add<MainMenuAnims>();
    // Menu pages and utilities.
    registry.add<MenuUI>();
    registry.add<SettingsUI>();
    registry.add<StoreUi>();
    registry.add<Toast>();
    registry.add<LoadingScreenAd>();
    registry.add<OnMouseButtonClick_bs>();
    registry.add<playerPrefDeletor>();
    registry.add<sample>();
}

static void resetMotionKitAndPageStatics() {
    MainMenuAnims::resetStatics();
    RateAnim_bs::resetStatics();
    StoreUi::resetStatics();
    LoadingScreenAd::resetStatics();
}

void registerMenuTypes(bw::ComponentRegistry& registry) {
    registerMenuControllerTypes(registry);
    registerMotionKitAndPageTypes(registry);
}

void resetMenuStatics() {
    resetMenuControllerStatics();
    resetMotionKitAndPageStatics();
}
