// A small menu scene for the menu controller, level selection and showroom tests: the controller with
// its six pages, ten showroom buses (plain bodies), the carousel and its camera, the thumbnails, the
// performance panel, the level page with twelve buttons, the popups; in the test world.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/progress/GameEnum.h"
#include "core/GameStatics.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/showroom/BusSelectionHandler.h"
#include "menu/showroom/Bus_Selection_Cam.h"
#include "menu/showroom/CarSelection_Mini_bs.h"
#include "menu/pages/Level_selection_UI.h"
#include "menu/pages/OnlineBattleWelcome.h"
#include "menu/pages/UI_manager.h"
#include "menu/showroom/car_details_bs.h"
#include "menu/showroom/carSelectionUI.h"
#include "monetisation/ads/AdManager.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "tests/support/test_world.h"

namespace menu_test {

struct MenuOptions {
    bool withAdManager = false;  // the start scene's orchestrator is there
    bool fromGameOver = false;   // the menu is entered from the play scene
    // Prices of buses 0..9 (the controller's carCost).
    std::string prices = "[0, 300, 600, 900, 1200, 1500, 2000, 2500, 3000, 4000]";
};

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Builds the menu scene (its first frame included) and lets the buses appear (0.1 s).
    void openMenu(const MenuOptions& options = {});

    bw::Engine& e() { return world_->engine(); }
    UI_manager& ui() { return *UI_manager::_instance; }
    BusSelectionHandler& carousel() { return *get<BusSelectionHandler>("Canvas/CarSelection/Showroom"); }
    bw::SceneObject* find(const std::string& path);
    template <class T>
    T* get(const std::string& path) {
        bw::SceneObject* o = find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool shown(const std::string& path);
    std::string text(const std::string& path);
    bool interactable(const std::string& path);
    // The buy button's label.
    std::string buyLabel() { return text("Canvas/CarSelection/BuyButton/Label"); }
    // The showroom bus on show (index into cars), -1 for none or several.
    int busOnShow();
    void seconds(double s) { e().stepSeconds(s); }
    void frames(int n) { e().stepFrames(n); }
    int coins() { return PlayerPrefs::GetInt(GameEnum::TotalCoins, 0); }
    bw::QualitySettings& quality() { return bw::RenderWorld::of(e()).quality; }
    // The ad network's answer to the waiting rewarded-video request (delivered a frame later).
    void videoAnswer(bool rewarded);
    // Toast texts shown so far (the UI's toast overlay keeps only the last; the log keeps every one).
    bool toastShown(const std::string& text);

    bw::test::TempDir dir_;
    int runs_ = 0;  // set-ups so far in this test, each with a data folder of its own
    std::optional<bw::test::TestWorld> world_;
    bw::test::LogCapture* log_ = nullptr;
    bw::ContentLibrary* content_ = nullptr;
};

// The scene the fixture builds, as JSON.
std::string menuSceneJson(const MenuOptions& options);

}  // namespace menu_test
