// Reading the remote values into the game, the promotion codes and the start of the ad networks.
// The targets belong to other parts; where a target has not been built yet, its value is skipped
// (the members are looked for at compile time, so this file builds before and after they arrive).
#include <charconv>

#include "Firebase_Manager_bs.h"
#include "core/level/EngineSlot.h"
#include "core/level/PreLevelFail.h"
#include "core/pieces/PoliceCar_Gameconfigs.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/pages/Level_selection_UI.h"
#include "menu/pages/UI_manager.h"
#include "menu/pages/bstools.h"
#include "menu/showroom/CarSelection_Mini_bs.h"
#include "monetisation/ads/AdController.h"
#include "monetisation/ads/AdManager.h"
#include "online/video/BWKVideoAdButton.h"
#include "platform/services/services.h"
#if __has_include("monetisation/pages/ExitPopUp.h")
#include "monetisation/pages/ExitPopUp.h"
// Set only when the header was found; readAll uses it to leave out the assignment to the class.
#define BW_HAS_EXIT_POPUP 1
#endif
#if __has_include("monetisation/pages/BWKContactUS.h")
#include "monetisation/pages/BWKContactUS.h"
#define BW_HAS_CONTACT_PAGE 1
#endif
#if __has_include("traffic/AiCars_Manager_bs.h")
#include "traffic/AiCars_Manager_bs.h"
#define BW_HAS_AI_CARS 1
#endif

namespace {

void trace(const std::string& s) { EngineSlot::trace(s); }

// Accepts the text only if all of it is one decimal int: "12" and "-3" pass, while "", "12x", "
// 12", "+5" and an out-of-range number are refused. On "12x" out has already become 12, so use it
// only after a true result.
bool parseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Same whole-text rule as parseInt. std::from_chars ignores the locale, so the decimal sign is a
// point on every device.
bool parseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Cuts at each underscore and keeps empty parts: "3_7_12" gives three parts, "3_" gives "3" and
// "". The result has at least one element, even for empty text, so parts[0] can be read without a
// check.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> parts;
    size_t i = 0;
    for (;;) {
        size_t j = s.find('_', i);
        parts.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return parts;
}

// The reading stops at a value that is not a decimal integer; the error names the key.
struct Reader {
    // May stay null when there is no engine or services system; text() then returns "" and each
    // key counts as not set.
    bw::RemoteConfig* rc = nullptr;
    bool failed = false;

    std::string text(const char* key) const { return rc ? rc->GetValue(key) : std::string(); }
    // False means either an empty value or a bad number; only failed tells them apart, so callers
    // check it afterwards. Numbers are gathered in a local list and moved to out at the end, so a
    // value such as "3_x" leaves out as it was.
    bool list(const char* key, std::vector<int>& out) {
        std::string v = text(key);
        if (v.empty()) return false;
        std::vector<int> numbers;
        for (const auto& part : split(v)) {
            int n = 0;
            if (!parseInt(part, n)) {
                fail(key, v);
                return false;
            }
            numbers.push_back(n);
        }
        out = std::move(numbers);
        return true;
    }
    // Values of longerThan characters or fewer are ignored without counting as a failure. As in
    // list(), a false result needs a look at failed.
    bool integer(const char* key, int& out, size_t longerThan = 0) {
        std::string v = text(key);
        if (v.empty() || v.size() <= longerThan) return false;
        if (!parseInt(v, out)) {
            fail(key, v);
            return false;
        }
        return true;
    }
    void fail(const char* key, const std::string& v) {
        failed = true;
        trace(std::string("remote value \"") + key + "\" is not a number: \"" + v + "\"; reading stops here");
    }
};

// Applies the values key by key, in order. An empty value normally leaves its target alone; a bad
// number ends the reading, and what was applied before it stays applied. This has to be a
// template: a requires test on a member of a template parameter is simply false when the member is
// missing, whereas with a concrete class it would not compile.
template <class Ads, class Ctl, class Video>
bool readAll(Firebase_Manager_bs& m, Reader& r, Ads* ads, Ctl* ctl) {
    using F = Firebase_Manager_bs;
    // Shared by the list keys below. An empty value leaves the numbers of an earlier key in it, so
    // it may be used only after list() returned true.
    std::vector<int> numbers;
    int n = 0;
    std::string v;
    // Parses even when ads is null, so a bad number stops the reading with or without an ad
    // manager. An empty value returns true and the reading goes on.
    auto adList = [&](const char* key, auto setter) {
        if (r.list(key, numbers) && ads) setter(numbers);
        return !r.failed;
    };

    if (!adList("rinlevels", [&](const std::vector<int>& l) {
            if constexpr (requires { ads->RatingPopInLevels; }) ads->RatingPopInLevels = l;
        }))
        return false;
    if (r.list("tinlevels", numbers)) {
        trace("thanks");
#ifdef BW_HAS_CONTACT_PAGE
        BWKContactUS::ThanksInLevels = numbers;
#endif
    }
    if (r.failed) return false;
#ifdef BW_HAS_EXIT_POPUP
    if (r.text("vExitBtn").size() > 2) ExitPopUp::needNoVideo = true;
#endif
    // Step and optional frame rate: "0.02_60" sets 0.02 and 60, "0.02" leaves the frame rate
    // alone. A step that does not parse skips both but, unlike the integer keys, does not stop the
    // reading.
    v = r.text("fixedFrameUpdate");
    if (!v.empty()) {
        auto parts = split(v);
        float step = 0;
        if (parseFloat(parts[0], step)) {
            PoliceCar_Gameconfigs::myfixedDeltaTime = step;
            if (parts.size() > 1 && parseInt(parts[1], n)) PoliceCar_Gameconfigs::mytargetFrameRate = n;
        }
    }
    if (!adList("sinlevels", [&](const std::vector<int>& l) {
            if constexpr (requires { ads->SharingPopInLevels; }) ads->SharingPopInLevels = l;
        }))
        return false;
    if (r.integer("rcoins", n)) {
        if constexpr (requires { ads->RateCoins; })
            if (ads) ads->RateCoins = n;
    }
    if (r.failed) return false;
    if (r.integer("scoins", n)) {
        if constexpr (requires { ads->ShareCoins; })
            if (ads) ads->ShareCoins = n;
    }
    if (r.failed) return false;
    if (!adList("dipopmenu", [&](const std::vector<int>& l) {
            if constexpr (requires { ads->DiscountPopInMenu; }) ads->DiscountPopInMenu = l;
        }))
        return false;
    if (!adList("diupls", [&](const std::vector<int>& l) {
            if constexpr (requires { ads->UnlockPopIn_UP_LS; }) ads->UnlockPopIn_UP_LS = l;
        }))
        return false;
    if (!adList("RotationType", [&](const std::vector<int>& l) {
            if constexpr (requires { ads->NormalAdsRotationType; }) ads->NormalAdsRotationType = l;
        }))
        return false;
    if (!adList("RotationRewardType", [&](const std::vector<int>& l) {
            if constexpr (requires { ads->RewardedVRotationType; }) ads->RewardedVRotationType = l;
        }))
        return false;
    if (v = r.text("rtdehtml"); !v.empty()) {
        if constexpr (requires { ads->RateDesc; })
            if (ads) ads->RateDesc = v;
    }
    if (v = r.text("shde"); !v.empty()) {
        if constexpr (requires { ads->ShareDesc; })
            if (ads) ads->ShareDesc = v;
    }
    // "lcaddelay", "lfaddelay", "prelfdelay" and "upldelay" are fetched and drive nothing.
    if (r.integer("Addelay", n, 1)) {
        // The length limit of 1 lets only values of two or more characters get here: "30" is
        // applied, "5" is ignored.
        if constexpr (requires { ads->AdDelay; })
            if (ads) ads->AdDelay = n;
    }
    if (r.failed) return false;
    if (!r.text("needAdsOnLSToUnlockLs").empty()) Level_selection_UI::needAdsOnLSToUnlockLs = true;
    // Has to come after "Addelay" is applied. With a delay of 30 the last ad counts as shown at
    // -30, so at time 0 the full delay has already passed.
    if constexpr (requires {
                      ads->LastAdShownTime;
                      ads->AdDelay;
                  })
        if (ads) ads->LastAdShownTime = static_cast<decltype(ads->LastAdShownTime)>(-ads->AdDelay);
    if (v = r.text("urlFB"); !v.empty()) {
        if constexpr (requires { ads->ShareUrl; })
            if (ads) ads->ShareUrl = v;
    }
    if (v = r.text("Ainpages"); !v.empty()) {
        trace("AdsInpages=" + v);
        // The value is known to be non-empty here, so false can only mean a bad number.
        if (!r.list("Ainpages", numbers)) return false;
        if constexpr (requires { ads->AdInPages; })
            if (ads) ads->AdInPages = numbers;
        for (int x : numbers) trace("AdInPages=" + std::to_string(x));
    }
    // Text containing "rew" does not load the interstitial, and neither does a value of one
    // character.
    if (v = r.text("exita"); v.size() > 1 && v.find("rew") == std::string::npos) {
        if constexpr (requires { ctl->LoadIronSourceInterstitial(); })
            if (ctl) ctl->LoadIronSourceInterstitial();
        trace("Loading IronSource ExitA");
    }
    m.cPromoCode = r.text("cpromocode");
    m.lPromoCode = r.text("lpromocode");
    // Scheduled by the name registered in methods(), after both codes are stored. A bad number
    // further down does not cancel it.
    m.Invoke("checkPromo", 5);
    // Assigned even when empty, unlike most values here; the exit links and the exit message below
    // work the same way.
    F::needAdOnIngameExit = r.text("ingexita");
    if (v = r.text("videoLink"); v.size() > 1) F::backupYLink = v;
    v = r.text("prostarts");
    trace("prostarts" + v);
    if (!v.empty()) F::ProLevelStartsDate = v;
    if (v = r.text("prolevelmessage"); !v.empty()) {
        std::string t = v;
        // A bar in the remote text stands for a line break: "Finish|5 levels" is shown on two
        // lines.
        for (char& c : t)
            if (c == '|') c = '\n';
        F::ProLevelText = t;
        // The required level count is taken from the message itself. The first match wins, so the
        // two-digit numbers come first: "Finish 10 levels" gives 10, where testing "1" earlier
        // would give 1.
        for (const char* number : {"15", "10", "5", "4", "3", "2", "1"})
            if (t.find(number) != std::string::npos) {
                F::ProLevel_requireLevels = std::atoi(number);
                break;
            }
        trace("ProLevel_requireLevels=" + std::to_string(F::ProLevel_requireLevels));
    }
    // Width and height, as in "640_360". Both must parse, otherwise the present size stays and the
    // reading goes on.
    if (v = r.text("YURect"); v.size() > 3) {
        auto parts = split(v);
        float w = 0, h = 0;
        if (parts.size() >= 2 && parseFloat(parts[0], w) && parseFloat(parts[1], h)) {
            if constexpr (requires { Video::VideoSizeFromYU; }) Video::VideoSizeFromYU = {w, h};
        }
    }
    F::fullyExitLink = r.text("fexit");
    F::fullyExitLink2 = r.text("fexit2");
    F::exitmessage = r.text("exitmessage");
    if (r.text("fexitAd").size() > 3) F::fullyExitAd = true;
    // "AdmobIsImpOnE" is fetched and drives nothing.
    if (r.text("onEPageShownAd").size() > 3) F::onExitpageShownAd = true;
    v = r.text("needUpgradeCarWatchVideo");
    if (v.size() > 3) F::needUpgradeCarWatch = true;
    v = r.text("needtoWaitRate");
    {
        // Lower-casing makes "No" and "FALSE" match too. The flag is only ever cleared here; an
        // empty value leaves it as it is.
        std::string lower = v;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("no") != std::string::npos || lower.find("false") != std::string::npos)
            F::NeedtoWaitRate = false;
    }
    trace("needUpgradeCarWatchVideo=" + r.text("needUpgradeCarWatchVideo"));
    // The parts stay text, so nothing here can stop the reading.
    if (v = r.text("BwkVInThisPage"); v.size() > 1) F::bwkVinThisLevels = split(v);
#ifdef BW_HAS_AI_CARS
    if (v = r.text("xmlServerLink"); !v.empty()) AiCars_Manager_bs::xmlServerLink = v;
#endif
    if (r.integer("VForNextLevel", n)) PreLevelFail::requiredVideosToLC = n;
    if (r.failed) return false;
    // "showLockLvs" goes to a flag of the level page that nothing reads; it is not kept.
    if (!r.text("needbanner").empty()) F::needBanner = true;
    if (!r.text("needVAdBWK").empty()) F::needBWKVForTest = true;
    // The order matters: ReadRemoteConfig checks the first three entries and uses their position,
    // counted from 1, as the game's number.
    if (v = r.text("installgame"); !v.empty()) {
        auto parts = split(v);
        for (size_t i = 0; i < parts.size(); ++i) {
            F::installGametoSaveLife.push_back(parts[i]);
            trace("temparray[" + std::to_string(i) + "]=" + parts[i]);
        }
    }
    if (!r.text("showLockCars").empty()) CarSelection_Mini_bs::showLockedCarsFirst = true;
    // Built from the saved level: with CurrentLevel 4 the key is "aicardata4c1". The value is only
    // traced, not stored.
    std::string aiKey = "aicardata" + std::to_string(PlayerPrefs::GetInt("CurrentLevel", 0)) + "c1";
    if (!r.text(aiKey.c_str()).empty()) trace("Got From Firebase ..!");
    // "YULink" is fetched and drives nothing.
    return true;
}

template <class A>
void setCurrentInstallingGame(int position) {
    if constexpr (requires { A::currentInstallingGame; }) A::currentInstallingGame = position;
}

// The pointer is used without a check, so the caller must pass a live controller. Start_Init runs
// before the first ads are loaded.
template <class C>
void startAdsOf(C* c) {
    if constexpr (requires { c->Start_Init(); }) c->Start_Init();
    if constexpr (requires { c->loadAllAdsFirstTime(); }) c->loadAllAdsFirstTime();
}

// Accepts null, as checkPromo passes the ad manager without testing it.
template <class A>
void showRatePopUp(A* ads) {
    if constexpr (requires { ads->ShowRatePopUp(); })
        if (ads) ads->ShowRatePopUp();
}

}  // namespace

// Without an engine or services the reader sees only empty values, so the reading still completes
// and returns true. When readAll stops early, readingDone and nowMenuCanLoad are left unchanged
// and the installed-games check is skipped.
bool Firebase_Manager_bs::ReadRemoteConfig() {
    Reader r;
    if (EngineSlot::current)
        if (auto* s = EngineSlot::current->system<bw::ServicesSystem>()) r.rc = &s->remoteConfig();
    if (!readAll<AdManager, AdController, BWKVideoAdButton>(*this, r, AdManager::instance.get(),
                                                            AdController::instance.get()))
        return false;
    trace("Remote Config REading Done..!");
    readingDone = 1;
    // Moves only from 0 to 1, so a state already reached is not set back.
    if (AdManager::nowMenuCanLoad == 0) AdManager::nowMenuCanLoad = 1;
    // The installed-games check: the last installed one of the first three wins.
    for (size_t i = 0; i < installGametoSaveLife.size() && i < 3; ++i)
        if (bstools::isInstalled(installGametoSaveLife[i]))
            setCurrentInstallingGame<AdManager>(static_cast<int>(i) + 1);
    return true;
}

void Firebase_Manager_bs::startAds() {
    if (AdController* c = AdController::instance.get()) startAdsOf(c);
}

// Runs after the delay set in readAll and looks for each code anywhere in the stored link. The
// length test matters because find() with an empty code matches any link, which would unlock
// everything when no code is set. The two codes are tested separately, so a link holding both
// unlocks cars and levels.
void Firebase_Manager_bs::checkPromo() {
    if (cPromoCode.size() > 1 && myDynamicLink.find(cPromoCode) != std::string::npos) {
        // With no live menu the static variant is called instead, so the unlock does not depend on
        // the scene.
        if (UI_manager::_instance)
            UI_manager::_instance->unlockAllCars_callback();
        else
            UI_manager::unlockAllCars_callback_Settings();
        AdManager::ShowToast("Congratulation..!\nAll Cars are unlocked..! Enjoy..!");
        showRatePopUp(AdManager::instance.get());
    }
    if (lPromoCode.size() > 1 && myDynamicLink.find(lPromoCode) != std::string::npos) {
        if (UI_manager::_instance)
            UI_manager::_instance->UnlockAllLevels_callback();
        else
            UI_manager::UnlockAllLevels_callback_OnlySettings();
        AdManager::ShowToast("Congratulation..!\nAll Levels are unlocked..! Enjoy..!");
        showRatePopUp(AdManager::instance.get());
    }
}
