/*
 * Fills in the prices, plays the entry animation and passes purchases to InAppController by
 * product number. OnEnable refreshes the prices at once and schedules StoreUI; OnDisable cancels
 * that call and restores the elements.
 */
#include "StoreUi.h"

#include "core/progress/PlayerPrefs.h"
#include "monetisation/store/InAppController.h"
#include "platform/tween/tween.h"

void StoreUi::Awake() {
    max = this;
    entry_.reserve(buttons.size() + Graphics.size(), buttons.size() + Graphics.size());
}

void StoreUi::OnEnable() {
    showPrices();
    Invoke("StoreUI", StartAfter);
}

void StoreUi::showPrices() {
    for (size_t i = 0; i < PriceTxt.size(); ++i) {
        // The label's place in the list is its product number, so the order of PriceTxt matters:
        // label 2 reads "nonConsumableProducts_2".
        std::string key = "nonConsumableProducts_" + std::to_string(i);
        if (PriceTxt[i] && PlayerPrefs::HasKey(key)) PriceTxt[i]->setText(PlayerPrefs::GetString(key, ""));
    }
}

void StoreUi::OnDisable() {
    CancelInvoke("StoreUI");
    entry_.stopAndRestore();
}

void StoreUi::StoreUI() {
    // A run cut short is undone first, so the rest state recorded below is not a half-scaled
    // button.
    entry_.stopAndRestore();
    for (size_t i = 0; i < buttons.size(); ++i) {
        bw::SceneObject* b = buttons[i].get();
        if (!b) continue;
        entry_.rest(b);
        // With StartAfter 0.5, button 2 waits (0.5 + 2) * 0.2 = 0.5 s after this call.
        entry_.add(bw::Tween::scaleFrom(b, bw::TweenArgs()
                                               .scale(bw::Vec2{0.0f, 0.0f})
                                               .time(0.5f)
                                               .isLocal()
                                               .delay((StartAfter + static_cast<float>(i)) * 0.2f)
                                               .ease(bw::Ease::spring)));
    }
    for (auto& g : Graphics) {
        if (!g) continue;
        entry_.rest(g.get());
        entry_.add(bw::Tween::rotateBy(g.get(), bw::TweenArgs().x(1.0f).time(1.5f)));
    }
}

void StoreUi::buy(int product) {
    // Without a store controller the tap does nothing.
    if (InAppController* store = InAppController::instance()) store->BuyProductID(product, true, nullptr);
}

void StoreUi::NoAdsButton() { buy(0); }
void StoreUi::UnlockAllCars_BtnClick() { buy(1); }
void StoreUi::UnlockAllLevels_BtnClick() { buy(2); }
void StoreUi::UnlockAllLevelsAndCars_BtnClick() { buy(3); }
