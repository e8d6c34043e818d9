// How the menu scene reaches the long-lived services and the pieces that other work provides: the sound
// player, the ad orchestrator, purchases, the remote-configuration values and the in-game quality
// watch. Every call tests that its target is there first; members that a service has not grown yet
// are looked for at compile time, so the menu keeps its built-in defaults until they arrive (the
// remote values of the online-services manager are read directly).
#pragma once

#include <string>
#include <utility>

#include "core/level/HUDFPS.h"
#include "core/level/inGameQualityChecker.h"
#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "core/pieces/SoundManager.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/store/InAppController.h"
#include "online/firebase/Firebase_Manager_bs.h"

class MenuLinks {
public:
    // Plays a sound of the scene's sound manager by name; nothing when there is none.
    static void sound(const std::string& name) {
        if (SoundManager::_instance) SoundManager::_instance->play(name);
    }

    // A page reports itself to the ad orchestrator; nothing when the start scene was skipped.
    static void report(PageType page, int level) {
        if (AdManager::instance) AdManager::instance->RunActions(page, level);
    }

    // Asks for a rewarded video. With no orchestrator the request goes nowhere and the callback is
    // never called, so nothing is rewarded.
    static void rewardedVideo(RewardVideoCallback callback) {
        if (AdManager::instance) AdManager::instance->ShowRewardVideoWithCallback(std::move(callback));
    }

    static void toast(const std::string& text) { AdManager::ShowToast(text); }

    // Starts the purchase of a non-consumable product of the catalogue.
    static void buyNonConsumable(int index) {
        if (InAppController* store = InAppController::instance()) store->BuyProductID(index, true, nullptr);
    }

    // An interstitial through the orchestrator's gate.
    static void showInterstitial() { callShowAd(AdManager::instance.get()); }
    // Shares a text with the game's link (the share sheet itself does nothing on this platform).
    static void shareWithMessage(const std::string& text) { callShare(AdManager::instance.get(), text); }
    // Coins for one more video (the orchestrator's setting), or the fallback.
    static int rewardToWatchAnotherVideo(int fallback) {
        return anotherVideoCoins(AdManager::instance.get(), fallback);
    }

    // Remote-configuration values of the pro level, with their built-in defaults.
    static int proLevelRequireLevels() { return Firebase_Manager_bs::ProLevel_requireLevels; }
    static std::string proLevelText() { return Firebase_Manager_bs::ProLevelText; }
    static void setProLevelText(const std::string& text) { Firebase_Manager_bs::ProLevelText = text; }
    static std::string proLevelStartsDate() { return Firebase_Manager_bs::ProLevelStartsDate; }

    // The quality presets' marks on the frame-rate watch and the in-game quality checker.
    static void setTempTestFPS(int fps) { HUDFPS::tempTestFPS = fps; }
    static void setInGameQuality(int preset) { inGameQualityChecker::currentQuality = preset; }
    // The graphics-quality dropdown entry of the stored quality (-1: none), and a choice made in it.
    static int storedQualityEntry() {
        return inGameQualityChecker::entryOfStoredQuality(PlayerPrefs::GetInt(GameEnum::QualityKey, 0));
    }
    static void chooseInGameQuality(int entry) { inGameQualityChecker::rememberChoice(entry); }

private:
    template <class A>
    static void callShowAd(A* ads) {
        if constexpr (requires { ads->ShowAd(); })
            if (ads) ads->ShowAd();
    }
    template <class A>
    static void callShare(A* ads, const std::string& text) {
        if constexpr (requires { ads->newShareWithMessage(text); })
            if (ads) ads->newShareWithMessage(text);
    }
    template <class A>
    static int anotherVideoCoins(A* ads, int fallback) {
        if constexpr (requires { ads->RewardToWatchAnotherVideo; })
            if (ads) return ads->RewardToWatchAnotherVideo;
        return fallback;
    }
};
