// The store page: its buttons pop in and its pictures spin once each time the page is shown, and its
// four purchase buttons start the purchases of the non-consumable products.
#pragma once

#include <vector>

#include "menu/motion/UiMotionTracks.h"
#include "platform/engine/engine.h"

class StoreUi : public bw::Component {
public:
    static inline bw::Ref<StoreUi> max;  // the store page created last

    std::vector<bw::Ref<bw::SceneObject>> buttons;   // pop in one after another
    std::vector<bw::Ref<bw::SceneObject>> Graphics;  // spin once about their x axis
    float StartAfter = 0;                            // s before the entry animation; also spreads the buttons

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The entry animation (a delayed call StartAfter s after the page becomes active).
    void StoreUI();
    // Purchases of non-consumable products 0 (no ads), 1 (all buses), 2 (all levels), 3 (everything).
    void NoAdsButton();
    void UnlockAllCars_BtnClick();
    void UnlockAllLevels_BtnClick();
    void UnlockAllLevelsAndCars_BtnClick();

    static void fields(bw::Fields<StoreUi>& f) {
        f("buttons", &StoreUi::buttons);
        f("Graphics", &StoreUi::Graphics);
        f("StartAfter", &StoreUi::StartAfter);
    }
    static void methods(bw::Methods<StoreUi>& m) {
        m("StoreUI", &StoreUi::StoreUI);
        m("NoAdsButton", &StoreUi::NoAdsButton);
        m("UnlockAllCars_BtnClick", &StoreUi::UnlockAllCars_BtnClick);
        m("UnlockAllLevels_BtnClick", &StoreUi::UnlockAllLevels_BtnClick);
        m("UnlockAllLevelsAndCars_BtnClick", &StoreUi::UnlockAllLevelsAndCars_BtnClick);
    }
    static void resetStatics() { max = nullptr; }

private:
    void buy(int product);
    UiMotionTracks entry_;
};
