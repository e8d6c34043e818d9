/*
 * Runs one pop-up in three modes: a coin gift, a new car for a video, and a booster. Each Open
 * method sets the two static mode flags, the texts and the visible buttons, and claimBtnClick()
 * later branches on those flags. Both the claim and the unlock click go through CloseNow(), which
 * hides the page and asks AdController for the banner. The page starts hidden and is reached
 * through the static instance.
 */
#include "WelcomeGiftPage.h"

#include "core/level/EngineSlot.h"
#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/pages/Level_selection_UI.h"
#include "monetisation/ads/AdController.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/ads/CallbacksController.h"
#include "monetisation/pages/PageKit.h"

void WelcomeGiftPage::Awake() {
    instance = this;
    // Builds the widgets when none are present. Setting PopUp beforehand skips all of this, so the
    // other references would have to be set with it; the Open methods test them one by one for
    // that reason.
    if (!PopUp) {
        using namespace pagekit;
        shade(&transform());
        bw::SceneObject* pop = panel(&transform(), "PopUp", {0, 0}, {680, 440});
        PopUp = pop;
        bw::Transform* p = &pop->transform();
        image(element(p, "Gift", {0, 140}, {120, 120}), kOrange, "gift");
        label(p, "Title", "WELCOME GIFT", {0, 60}, {600, 50}, 38, kGold, true);
        Desc = label(p, "Desc", "", {0, -20}, {620, 110}, 24, bw::Color::white());
        bw::Ref<WelcomeGiftPage> self(this);
        bw::Button* claim = button(
            p, "Claim", "CLAIM", {0, -140}, {300, 84}, kGreen,
            [self] {
                if (self) self->claimBtnClick();
            },
            32);
        ClaimBtn = claim->gameObject();
        // Keeps the caption's text object, since the same button reads "CLAIM", "Watch Video" or
        // "Get Booster" depending on the mode.
        ClaimButtonTxt = captionOf(claim->gameObject());
        UnlockAllCarsBtn = button(
                               p, "UnlockAllCars", "ALL BUSES", {230, -140}, {180, 70}, kOrange,
                               [self] {
                                   if (self) self->InappUnlockAllCarClick();
                               },
                               22)
                               ->gameObject();
        closeButton = iconButton(p, "Close", "cross", {310, 190}, 64, kGrey, [self] {
                          if (self) self->CloseNow();
                      })->gameObject();
    }
    gameObject()->SetActive(false);
}

void WelcomeGiftPage::Open() {
    // Both flags must be cleared: they are static and keep the mode of the previous opening, which
    // would send the claim down the wrong branch.
    forUnlockCar = forBooster = false;
    engine().log().trace("----------- welcomegift open");
    gameObject()->SetActive(true);
    // Without an ad manager the text offers 0 coins, in line with the claim, which then adds none.
    int reward = AdManager::instance ? AdManager::instance->WelcomeGiftReward : 0;
    if (Desc)
        Desc->setText("Thank You For Downloading,\n Claim Your Welcome Bonus Of " + std::to_string(reward) +
                      " Coins,\nCome back tomorrow for surprising GIFT.");
    if (ClaimButtonTxt) ClaimButtonTxt->setText("CLAIM");
    pagekit::slideIn(PopUp.get(), 0.1f);
    if (UnlockAllCarsBtn) UnlockAllCarsBtn->SetActive(false);
    // The gift is left through the claim button, so the close button stays hidden and no timer is
    // started for it.
    if (closeButton) closeButton->SetActive(false);
}

void WelcomeGiftPage::Open_UnlockNewCar() {
    if (ClaimButtonTxt) ClaimButtonTxt->setText("Watch Video");
    forUnlockCar = true;
    forBooster = false;
    gameObject()->SetActive(true);
    if (Desc) Desc->setText("This level require to upgrade New Car\nWatch Video to get New Bus..!");
    pagekit::slideIn(PopUp.get(), 0.4f);
    if (UnlockAllCarsBtn) UnlockAllCarsBtn->SetActive(true);
    if (closeButton) closeButton->SetActive(false);
    // The close button is hidden first and returns after 2 s. The call goes by name, so the string
    // must stay the same as the entry in methods().
    Invoke("delayshowClose", 2.0f);
}

void WelcomeGiftPage::Open_Booster() {
    if (ClaimButtonTxt) ClaimButtonTxt->setText("Get Booster");
    forBooster = true;
    forUnlockCar = false;
    gameObject()->SetActive(true);
    if (Desc) Desc->setText("Watch Video And Get Free Booster Now..!");
    pagekit::slideIn(PopUp.get(), 0.4f);
    if (UnlockAllCarsBtn) UnlockAllCarsBtn->SetActive(false);
}

void WelcomeGiftPage::delayshowClose() {
    if (closeButton) closeButton->SetActive(true);
}

void WelcomeGiftPage::CloseNow() {
    gameObject()->SetActive(false);
    AdController::showBannerAnyway();
}

void WelcomeGiftPage::claimBtnClick() {
    // Closing first is harmless to the branches below, because CloseNow() leaves the mode flags as
    // they are.
    CloseNow();
    if (forUnlockCar) {
        if (Level_selection_UI::max) {
            if (AdManager::instance)
                AdManager::instance->ShowRewardVideoWithCallback([](bool rewarded) {
                    if (!rewarded) return;
                    // The selected level's number becomes the car's number: with level 4 selected,
                    // car 4 is chosen. A missing entry counts as level 1.
                    int n = PlayerPrefs::GetInt(GameEnum::SelectedLevel, 1);
                    PlayerPrefs::SetInt(GameEnum::selectedCar, n);
                    EngineSlot::trace("New Purchased Car=" + std::to_string(n));
                });
            Level_selection_UI::max->delayLoadGameWithNewCar();
        }
    } else if (forBooster) {
        // The booster's claim only closes the page.
    } else if (CallbacksController::instance && AdManager::instance) {
        CallbacksController::instance->AddCoins(AdManager::instance->WelcomeGiftReward,
                                                RewardDescType::WelcomeGift, RewardType::WelcomeGift);
    }
}

void WelcomeGiftPage::InappUnlockAllCarClick() {
    CloseNow();
    if (Level_selection_UI::max) Level_selection_UI::max->delayLoadGameWithNewCar();
}
