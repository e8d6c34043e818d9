/*
 * Plays the page's entry animation each time it is shown and credits coins from rewarded videos.
 * Tween_Car registers each object and its tween with entry_, and both a replay and OnDisable go
 * through stopAndRestore. Coins pass through AddVideoRewardCoins, which writes PlayerPrefs first
 * and then refreshes the controller's copy and label.
 */
#include "carSelectionUI.h"

#include <string>

#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/pages/MenuLinks.h"
#include "menu/pages/UI_manager.h"
#include "platform/tween/tween.h"

void carSelectionUI::Awake() {
    max = this;
    entry_.reserve(buttons.size() + 1, buttons.size() + 1);
}

void carSelectionUI::OnEnable() { Invoke("Tween_Car", 0.0f); }

void carSelectionUI::OnDisable() {
    // The call is scheduled by name, so a pending one is cancelled too, or the tweens could start
    // on a hidden page.
    CancelInvoke("Tween_Car");
    entry_.stopAndRestore();
}

void carSelectionUI::Tween_Car() {
    // A replay first goes back to the resting scales, so that a half-grown button is not taken for
    // one at rest.
    entry_.stopAndRestore();
    if (unlock_all) {
        entry_.rest(unlock_all.get());
        entry_.add(bw::Tween::scaleBy(unlock_all.get(), bw::TweenArgs()
                                                            .scale(bw::Vec2{1.1f, 1.1f})
                                                            .time(0.2f)
                                                            .loop(bw::LoopType::pingPong)
                                                            .ease(bw::Ease::linear)
                                                            .isLocal()));
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        bw::SceneObject* b = buttons[i].get();
        if (!b) continue;
        entry_.rest(b);
        // With StartAfter 2, button 3 starts after (2 + 3) * 0.1 = 0.5 s; an empty slot still uses
        // up its turn.
        entry_.add(bw::Tween::scaleFrom(b, bw::TweenArgs()
                                               .scale(bw::Vec2{0.0f, 0.0f})
                                               .time(0.5f)
                                               .delay((StartAfter + static_cast<float>(i)) * 0.1f)
                                               .ease(bw::Ease::spring)
                                               .isLocal()));
    }
}

void carSelectionUI::AddVideoRewardCoins(int coinsToadd) {
    PlayerPrefs::SetInt(GameEnum::TotalCoins,
                        GameEnum::addCoins(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0), coinsToadd));
    if (UI_manager* ui = UI_manager::_instance.get()) {
        ui->totalCoins = PlayerPrefs::GetInt(GameEnum::TotalCoins, 0);
        if (ui->totalCoinsText) ui->totalCoinsText->setNumber(ui->totalCoins);
    }
}

void carSelectionUI::getMoreCoins() {
    // The callback can run after this component is gone, so it holds a Ref it can test instead of
    // a bare this.
    bw::Ref<carSelectionUI> self(this);
    MenuLinks::rewardedVideo([self](bool rewarded) {
        if (!self || !rewarded) return;
        const int coins = MenuLinks::rewardToWatchAnotherVideo(kMoreCoinsFallback);
        self->AddVideoRewardCoins(coins);
        MenuLinks::toast(std::to_string(coins) + " Coins added successfully");
    });
}

void carSelectionUI::freegiftButtonClick() {
    bw::Ref<carSelectionUI> self(this);
    MenuLinks::rewardedVideo([self](bool rewarded) {
        if (!self || !rewarded) return;
        self->AddVideoRewardCoins(kFreeGiftCoins);
        // The amount is spelled out in the text, so it has to change together with kFreeGiftCoins.
        MenuLinks::toast("500 Coins added successfully");
        if (self->freeGiftButton) self->freeGiftButton->SetActive(false);
    });
}

void carSelectionUI::UnlockAllCars_BtnClick() {
    const bw::Application& app = engine().application();
    // Android asks for the purchase, the editor unlocks at once when a controller is live, and
    // elsewhere the click does nothing.
    if (app.isAndroid())
        MenuLinks::buyNonConsumable(1);
    else if (app.isEditor() && UI_manager::_instance)
        UI_manager::_instance->unlockAllCars_callback();
}
