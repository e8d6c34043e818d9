// The store page: its buttons pop in and its pictures spin once each time the page is shown, and its
// four purchase buttons start the purchases of the non-consumable products and show their prices.
#pragma once

#include <vector>

#include "menu/motion/UiMotionTracks.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class StoreUi : public bw::Component {
public:
    static inline bw::Ref<StoreUi> max;  // the store page created last

    std::vector<bw::Ref<bw::SceneObject>> buttons;   // pop in one after another
    std::vector<bw::Ref<bw::SceneObject>> Graphics;  // spin once about their x axis
    float StartAfter = 0;                            // s before the entry animation; also spreads the buttons
    // Labels of the four purchase buttons: each shows the stored price text of its product when the
    // page is shown ("nonConsumableProducts_" + n); without one it keeps its scene text.
    std::vector<bw::Ref<bw::Text>> PriceTxt;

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
        f("PriceTxt", &StoreUi::PriceTxt);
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
    void showPrices();
    UiMotionTracks entry_;
};
