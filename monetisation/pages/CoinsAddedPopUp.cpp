/*
 * Confirms a coin reward and offers one more video for extra coins. Awake builds the popup if none
 * was assigned and hides it; CallbacksController then calls Open with the amount and the reason.
 * The extra video's reward goes back through CallbacksController, under a reward type that does
 * not open this popup again.
 */
#include "CoinsAddedPopUp.h"

#include "monetisation/ads/CallbacksController.h"
#include "monetisation/pages/PageKit.h"

void CoinsAddedPopUp::Awake() {
    instance = this;
    // A PopUp that is already assigned is used as it is, and nothing is built around it.
    if (!PopUp) {
        using namespace pagekit;
        shade(&transform());
        bw::SceneObject* pop = panel(&transform(), "PopUp", {0, 0}, {560, 380});
        PopUp = pop;
        bw::Transform* p = &pop->transform();
        image(element(p, "Coin", {0, 110}, {110, 110}), kGold, "coin");
        Desc = label(p, "Desc", "", {0, 25}, {520, 50}, 34, bw::Color::white(), true);
        RewardDesc = label(p, "RewardDesc", "", {0, -25}, {520, 44}, 28, kGold, true);
        bw::Ref<CoinsAddedPopUp> self(this);
        button(p, "WatchVideo", "WATCH VIDEO +MORE", {0, -115}, {360, 76}, kOrange, [self] {
            if (self) self->WatchVideoClick();
        });
        CloseBtn = iconButton(p, "Close", "cross", {250, 160}, 64, kGrey, [self] {
                       if (self) self->Close();
                   })->gameObject();
    }
    // Hidden only after instance is set, so that AddCoins can find the inactive popup and open it.
    gameObject()->SetActive(false);
}

void CoinsAddedPopUp::Open(int Coins, RewardDescType rewardType) {
    gameObject()->SetActive(true);
    if (Desc) {
        switch (rewardType) {
            case RewardDescType::WatchVideo:
                Desc->setText("Thank you for Watching!");
                break;
            case RewardDescType::Sharing:
                Desc->setText("Thank you for Sharing!");
                break;
            case RewardDescType::Rating:
                Desc->setText("Thank you for Rating!");
                break;
            case RewardDescType::Notification:
            case RewardDescType::Other:
                Desc->setText("");
                break;
            case RewardDescType::WelcomeGift:
                // WelcomeGift leaves the text as it was, while Notification and Other clear it.
                break;
        }
    }
    if (RewardDesc) RewardDesc->setText("Your reward " + std::to_string(Coins) + " Coins");
    pagekit::slideIn(PopUp.get(), 0.4f);
    // The close button gets its own, later animation, apart from the panel's slide.
    pagekit::popIn(CloseBtn.get(), 0.5f, 2.5f);
}

void CoinsAddedPopUp::WatchVideoClick() {
    if (!AdManager::instance) return;
    bw::Ref<CoinsAddedPopUp> self(this);
    AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
        // A skipped video pays nothing and leaves the popup open, so the player can try again.
        if (!rewarded || !AdManager::instance) return;
        int coins = AdManager::instance->RewardToWatchAnotherVideo;
        if (CallbacksController::instance)
            CallbacksController::instance->AddCoins(coins, RewardDescType::WatchVideo,
                                                    RewardType::WatchVideoAgain);
        // The popup may be gone by the time the video ends, so self is tested; the coins are
        // credited before that and do not depend on it.
        if (self) self->Close();
        AdManager::ShowToast(std::to_string(coins) + " Coins added successfully");
    });
}
