/*
 * Turns the outcome of a rewarded video or a purchase into saved progress. VideoRewardCallback
 * reads the pending reward from AdManager and passes coin rewards to AddCoins, which credits them
 * through the showroom when one is found and otherwise directly in PlayerPrefs, then may open
 * CoinsAddedPopUp. InAppCallBacks finds a product by its position in the store's
 * NonConsumableProducts and runs the matching unlocks.
 */
#include "CallbacksController.h"

#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/pages/UI_manager.h"
#include "menu/showroom/carSelectionUI.h"
#include "monetisation/store/InAppController.h"
#include "monetisation/pages/CoinsAddedPopUp.h"
#include "platform/ui/ui.h"

void CallbacksController::VideoRewardCallback(bool isRewarded) {
    if (!isRewarded || !AdManager::instance) return;
    switch (AdManager::instance->VideoRewardType) {
        case RewardType::Resume:
            engine().log().trace("----- Resume Game play");
            break;
        case RewardType::DoubleCoins:
            engine().log().trace("----- Give Double coins as reward");
            break;
        case RewardType::Coins:
            engine().log().trace("------ Give coins as reward");
            AddCoins(AdManager::instance->VideoRewardCoins, RewardDescType::WatchVideo, RewardType::Coins);
            break;
        default:
            break;
    }
}

void CallbacksController::AddCoins(int coins, RewardDescType rewardDescType, RewardType rewardType) {
    AdManager::ShowToast(std::to_string(coins) + " Coins added..!");
    if (carSelectionUI* cars = engine().FindObjectOfType<carSelectionUI>()) {
        cars->AddVideoRewardCoins(coins);
    } else {
        // Without a showroom the total is updated here: a stored 300 and a reward of 150 become
        // 450, and a total not yet stored counts as 0.
        PlayerPrefs::SetInt(GameEnum::TotalCoins, PlayerPrefs::GetInt(GameEnum::TotalCoins, 0) + coins);
        if (UI_manager::_instance) {
            // The menu keeps its own copy of the total, so it is read back after the write;
            // otherwise the menu would go on showing the old number.
            UI_manager::_instance->totalCoins = PlayerPrefs::GetInt(GameEnum::TotalCoins, 0);
            if (UI_manager::_instance->totalCoinsText)
                UI_manager::_instance->totalCoinsText->setNumber(UI_manager::_instance->totalCoins);
        }
        engine().log().trace("Welcome Coins added..!");
    }
    // CoinsAddedPopUp requests the WatchVideoAgain coins itself and closes afterwards, so that
    // reward must not open it again.
    if (rewardType != RewardType::WelcomeGift && rewardType != RewardType::WatchVideoAgain &&
        CoinsAddedPopUp::instance)
        CoinsAddedPopUp::instance->Open(coins, rewardDescType);
}

void CallbacksController::InAppCallBacks(const std::string& productID) {
    PlayerPrefs::SetString("NoAds", "true");
    InAppController* iap = InAppController::instance();
    // A missing store or a position past the end of the list gives false, so a shorter product
    // list just matches fewer of the branches below.
    auto at = [iap, &productID](int i) {
        return iap && i >= 0 && static_cast<size_t>(i) < iap->NonConsumableProducts.size() &&
               iap->NonConsumableProducts[static_cast<size_t>(i)] == productID;
    };
    auto unlockCars = [] {
        if (UI_manager::_instance)
            UI_manager::_instance->unlockAllCars_callback();
        else
            UI_manager::unlockAllCars_callback_Settings();
    };
    auto unlockLevels = [] {
        if (UI_manager::_instance)
            UI_manager::_instance->UnlockAllLevels_callback();
        else
            UI_manager::UnlockAllLevels_callback_OnlySettings();
    };
    // Positions 1 and 4 both unlock the cars, 2 and 5 both unlock the levels, and 3 unlocks cars
    // and levels together.
    if (at(0)) {
        engine().log().trace("Purchase Success product ID=" + productID);
        AdManager::ShowToast("Congratulations..! Removed All Ads..!");
    } else if (at(1) || at(4)) {
        engine().log().trace("Purchase Success product ID=" + productID);
        unlockCars();
        PlayerPrefs::SetString("allCarsBaughtInapps", "true");
    } else if (at(2) || at(5)) {
        engine().log().trace("Purchase Success product ID=" + productID);
        unlockLevels();
        PlayerPrefs::SetString("allLevelsBaughtInapps", "true");
    } else if (at(3)) {
        engine().log().trace("Purchase Success product ID=" + productID);
        unlockCars();
        unlockLevels();
    }
}
