// The vehicle page: its buttons pop in and the unlock-all-buses offer pulses each time it is shown,
// and it carries the page's coin offers (a 500-coin gift and more coins for a video).
#pragma once

#include <vector>

#include "menu/motion/UiMotionTracks.h"
#include "menu/showroom/car_details_bs.h"
#include "platform/engine/engine.h"

class carSelectionUI : public bw::Component {
public:
    static constexpr int kFreeGiftCoins = 500;      // coins of the free gift
    static constexpr int kMoreCoinsFallback = 100;  // coins of "more coins" without an ad manager setting

    static inline bw::Ref<carSelectionUI> max;  // the live vehicle page

    bw::Ref<bw::SceneObject> unlock_all;            // the unlock-all-buses offer
    std::vector<bw::Ref<bw::SceneObject>> buttons;  // the page's buttons, popped in when shown
    float StartAfter = 0;                           // s, spreads the buttons' pop-in
    bw::Ref<bw::SceneObject> freeGiftButton;        // the free gift, hidden once claimed
    bw::Ref<car_details_bs> currentCarDetails;      // the performance panel

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Tween_Car();
    void getMoreCoins();
    void freegiftButtonClick();
    void UnlockAllCars_BtnClick();
    void AddVideoRewardCoins(int coinsToadd);

    static void fields(bw::Fields<carSelectionUI>& f) {
        f("unlock_all", &carSelectionUI::unlock_all);
        f("buttons", &carSelectionUI::buttons);
        f("StartAfter", &carSelectionUI::StartAfter);
        f("freeGiftButton", &carSelectionUI::freeGiftButton);
        f("currentCarDetails", &carSelectionUI::currentCarDetails);
    }
    static void methods(bw::Methods<carSelectionUI>& m) {
        m("Tween_Car", &carSelectionUI::Tween_Car);
        m("getMoreCoins", &carSelectionUI::getMoreCoins);
        m("freegiftButtonClick", &carSelectionUI::freegiftButtonClick);
        m("UnlockAllCars_BtnClick", &carSelectionUI::UnlockAllCars_BtnClick);
        m("AddVideoRewardCoins", &carSelectionUI::AddVideoRewardCoins);
    }
    static void resetStatics() { max = nullptr; }

private:
    UiMotionTracks entry_;
};
