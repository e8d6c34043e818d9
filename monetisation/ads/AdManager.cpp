/*
 * Turns page reports and reward requests into interstitials, rewarded videos, offer popups, coins
 * and shares. A page calls RunActions, which checks the popup rules and schedules ShowAd by name;
 * ShowAd applies the gate and ShowNormalAdNow picks the network by rotation. A reward request
 * parks one callback in RewardSuccessEvent, and its result comes back through delayCallCallBack a
 * frame later. Visit counters, purchases and rating marks live in PlayerPrefs, while rotation
 * positions and push flags live in the object. At start-up a latch moves from Start through
 * OpenMenuSceneQuick to Update, and onSceneLoaded then hides the loading screen.
 */
#include "AdManager.h"

#include <algorithm>

#include "core/level/EngineSlot.h"
#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/pages/bstools.h"
#include "monetisation/ads/AdController.h"
#include "monetisation/ads/CallbacksController.h"
#include "monetisation/store/InAppController.h"
#include "monetisation/RemoteValues.h"
#include "monetisation/pages/ExitPopUp.h"
#include "monetisation/pages/LevelsInAppPage.h"
#include "monetisation/pages/RatePage.h"
#include "monetisation/pages/SharePage.h"
#include "monetisation/pages/SocialBtnsController.h"
#include "monetisation/pages/UpgradesInAppPage.h"
#include "monetisation/pages/WelcomeGiftPage.h"
#include "platform/ui/ui.h"

namespace {
bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
// The purchase is stored as text, so only the exact string "true" counts; a missing key reads as
// "false". It gates both interstitials and rewarded videos.
bool noAdsBought() { return PlayerPrefs::GetString("NoAds", "false") == "true"; }
// Percent-encodes every byte except ASCII letters, digits and - _ . ~ under the default C locale.
// '=' is 0x3D, so it becomes hex[3] and hex[13], giving "%3D"; '&' becomes "%26".
std::string urlEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would be invalid input for isalnum and would give
    // a negative index into hex.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

// Each string equals its member's name, so renaming one side means renaming the other and any
// stored value that uses it. Run state such as the rotation positions, SessionCount and the push
// flags is not registered.
void AdManager::fields(bw::Fields<AdManager>& f) {
    f("Loading", &AdManager::Loading);
    f("AdInPages", &AdManager::AdInPages);
    f("LsAdDelay", &AdManager::LsAdDelay);
    f("UpgradeAdDelay", &AdManager::UpgradeAdDelay);
    f("LcAdDelay", &AdManager::LcAdDelay);
    f("LfAdDelay", &AdManager::LfAdDelay);
    f("PreLfAdDelay", &AdManager::PreLfAdDelay);
    f("NormalAdsRotationType", &AdManager::NormalAdsRotationType);
    f("RewardedVRotationType", &AdManager::RewardedVRotationType);
    f("UnlockPopIn_UP_LS", &AdManager::UnlockPopIn_UP_LS);
    f("DiscountPopInMenu", &AdManager::DiscountPopInMenu);
    f("RatingPopInLevels", &AdManager::RatingPopInLevels);
    f("SharingPopInLevels", &AdManager::SharingPopInLevels);
    f("PopUpDelayTime", &AdManager::PopUpDelayTime);
    f("RateCoins", &AdManager::RateCoins);
    f("ShareCoins", &AdManager::ShareCoins);
    f("RateDesc", &AdManager::RateDesc);
    f("ShareDesc", &AdManager::ShareDesc);
    f("ShareUrl", &AdManager::ShareUrl);
    f("WelcomeGiftReward", &AdManager::WelcomeGiftReward);
    f("RewardToWatchAnotherVideo", &AdManager::RewardToWatchAnotherVideo);
    f("VideoRewardCoins", &AdManager::VideoRewardCoins);
    f("FacebookLink", &AdManager::FacebookLink);
    f("YoutubeLink", &AdManager::YoutubeLink);
    f("TwitterLink", &AdManager::TwitterLink);
    f("InstagramLink", &AdManager::InstagramLink);
}

int AdManager::UpgradeUnlocked() { return PlayerPrefs::GetInt("UpgradeUnlockedA", 0); }
void AdManager::UpgradeUnlocked(int v) { PlayerPrefs::SetInt("UpgradeUnlockedA", v); }
int AdManager::LevelsUnlocked() { return PlayerPrefs::GetInt("LevelsUnlockedA", 0); }
void AdManager::LevelsUnlocked(int v) { PlayerPrefs::SetInt("LevelsUnlockedA", v); }

// The switch has no default, so a compiler can warn when a new page lacks a name. Because pages
// also arrive as integers, a value outside the enum is possible and yields "?".
const char* pageTypeName(PageType page) {
    switch (page) {
        case PageType::Menu:
            return "Menu";
        case PageType::LvlSelection:
            return "LvlSelection";
        case PageType::Upgrade:
            return "Upgrade";
        case PageType::InGame:
            return "InGame";
        case PageType::LC:
            return "LC";
        case PageType::LF:
            return "LF";
        case PageType::PreLF:
            return "PreLF";
    }
    return "?";
}

void AdManager::Awake() {
    instance = this;
    EngineSlot::bind(&engine());
    // The object has to outlive the start scene: it starts the menu's load itself and must still
    // be there to hide the loading screen when that load ends.
    engine().DontDestroyOnLoad(gameObject());
    // Room for 64 reports before the vector has to grow; it is not a limit.
    reportedPages.reserve(64);
    LastAdShownTime = static_cast<float>(-AdDelay);
    engine().application().runInBackground = true;
    if (Loading) Loading->SetActive(true);  // start-up: the loading screen (see the end of the file)
}

// Records the report, then runs the page's popup check before scheduling its ad. The ad is only
// requested here: ShowAd tests its gate when the delay has passed, not at the time of the report.
void AdManager::RunActions(PageType CurrentPage, int LvlNo) {
    engine().log().trace(std::string("----- RunActions pageType=") + pageTypeName(CurrentPage) +
                         " LvlNo=" + std::to_string(LvlNo));
    reportedPages.emplace_back(CurrentPage, LvlNo);
    // An index beyond the list reads as 0, which matches no switch below, so a short or empty
    // remote list turns those ads off. The slots are not the enum values: LC uses slot 3 with
    // value 4, PreLF slot 4 with 5, LF slot 5 with 6. With the defaults {0, 0, 0, 4, 0, 6} only LC
    // and LF schedule an ad.
    auto page = [this](size_t k) { return k < AdInPages.size() ? AdInPages[k] : 0; };
    int car = PlayerPrefs::GetInt(GameEnum::selectedCar, 0);
    switch (CurrentPage) {
        case PageType::Menu:
            // Only one offer check runs per menu visit; a pending level discount from a push takes
            // the place of the upgrade check.
            if (IsOpenLevelDiscountFrmPush)
                CheckLevelsInAppPopUp(PageType::Menu);
            else
                CheckUpgradeInAppPopUp(PageType::Menu);
            loadForExitPageAds();
            RemoteValues::fireInMenu(car);
            break;
        case PageType::LvlSelection:
            CheckLevelsInAppPopUp(PageType::LvlSelection);
            if (page(1) == 2) Invoke("ShowAd", LsAdDelay);
            RemoteValues::fireLS(car);
            break;
        case PageType::Upgrade:
            CheckUpgradeInAppPopUp(PageType::Upgrade);
            if (page(2) == 3) Invoke("ShowAd", UpgradeAdDelay);
            RemoteValues::fireCS(car);
            break;
        case PageType::InGame:
            loadForExitPageAds();
            engine().log().trace("SetUserProperty done....!!!");
            RemoteValues::setUserProperty("LVP", std::to_string(LvlNo));
            break;
        case PageType::LC:
            // The result is ignored, so a popup and an ad can both be scheduled by one report: by
            // default the popup after 1.0 s and the ad attempt after 1.5 s.
            CheckAndDisplayPopUp(LvlNo);
            if (page(3) == 4) Invoke("ShowAd", LcAdDelay);
            RemoteValues::setUserProperty("LVC", std::to_string(LvlNo));
            break;
        case PageType::LF:
            if (page(5) == 6) Invoke("ShowAd", LfAdDelay);
            break;
        case PageType::PreLF:
            if (page(4) == 5) Invoke("ShowAd", PreLfAdDelay);
            break;
    }
}

void AdManager::loadForExitPageAds() {
    std::string need = RemoteValues::needAdOnIngameExit();
    // Loads an interstitial when the setting has at least two characters and does not contain
    // "rew", or when onExitpageShownAd() is true whatever the setting says.
    if ((need.size() > 1 && need.find("rew") == std::string::npos) || RemoteValues::onExitpageShownAd()) {
        if (AdController::instance) AdController::instance->LoadIronSourceInterstitial();
        engine().log().trace("Load E Ads..!");
    }
}

void AdManager::ShowAd() {
    // Two reasons to stay silent: ads were bought out, or the player has not rated yet and remote
    // configuration wants the rating first.
    if (noAdsBought() ||
        (PlayerPrefs::GetString("IsRated", "false") != "true" && RemoteValues::NeedtoWaitRate())) {
        engine().log().trace("----NoAds purchased so returning or rating not done..!");
        return;
    }
    // Strictly more than 10 s must have passed: after an ad at 50 s, an attempt at exactly 60 s is
    // dropped, not postponed. The time starts at 0, so nothing shows in the first 10 s of the game
    // either.
    if (engine().time().time > static_cast<double>(Last_ShowNormalAdNow) + 10.0) ShowNormalAdNow();
}

// Takes the next network in the rotation without any gate of its own; ShowAd does the checks, so a
// direct call skips them.
void AdManager::ShowNormalAdNow() {
    if (NormalAdsRotationType.empty()) return;
    // The list can be replaced by a shorter one while the position is kept, so the position is
    // checked before every use and restarts at 0.
    if (currentNormalVind < 0 || static_cast<size_t>(currentNormalVind) >= NormalAdsRotationType.size())
        currentNormalVind = 0;
    int code = NormalAdsRotationType[static_cast<size_t>(currentNormalVind)];
    AdController* ads = AdController::instance.get();
    switch (code) {
        case 1:
            if (ads) ads->TryShowIronSource_Interstitial_OrAnythingElse();
            break;
        case 2:
            if (ads) ads->TryShowAdmob_Interstitial_OrAnythingElse();
            break;
        case 3:
            if (ads) ads->TryShowUnity_NormalAd_OrAnythingElse();
            break;
        default:
            return;
    }
    // Moves on whether or not an ad appeared, as the interstitial calls return no result. With {1,
    // 2, 3}, position 2 asks network 3 and then wraps to (2 + 1) % 3 = 0. An unknown code returns
    // above and leaves the position alone.
    currentNormalVind = (currentNormalVind + 1) % static_cast<int>(NormalAdsRotationType.size());
}

// Tries three sources in order: bought ad removal, the install-for-reward list, then the video
// rotation. The callback is stored first because every path that answers finds it there. Where no
// answer comes, it stays waiting until a later result or request.
void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
    RewardSuccessEvent = std::move(SuccessCallback);
    // An empty list also ends up here with position 0, since any position is >= 0. It then gives
    // code 0, which leaves through the switch's default, so the modulo at the end never divides by
    // zero.
    if (currentRewardedVind < 0 || static_cast<size_t>(currentRewardedVind) >= RewardedVRotationType.size())
        currentRewardedVind = 0;
    int code =
        RewardedVRotationType.empty() ? 0 : RewardedVRotationType[static_cast<size_t>(currentRewardedVind)];
    engine().log().trace("currentRewardedVind=" + std::to_string(currentRewardedVind) +
                         " VideoType=" + std::to_string(code));
    if (noAdsBought()) {
        StartRoutine(delayCallCallBack(true));
        return;
    }
    std::vector<std::string> installs = RemoteValues::installGametoSaveLife();
    // While the list has entries left, each request is handled by this branch alone and no video
    // is asked for. The position is static and moves only when the package is found installed, so
    // the same game is offered until then. With two packages, videos resume once the position
    // reaches 2.
    if (!installs.empty() && currentInstallingGame < static_cast<int>(installs.size())) {
        const std::string& pkg = installs[static_cast<size_t>(currentInstallingGame)];
        engine().log().trace(std::to_string(currentInstallingGame));
        engine().log().trace(std::to_string(currentInstallingGame) + "," + pkg);
        if (bstools::isInstalled(pkg)) {
            StartRoutine(delayCallCallBack(true));
            ShowToast("Rewarded..!");
            ++currentInstallingGame;
        } else {
            ShowToast("Install Game For Reward..!");
            ExitPopUp::setExpectedFocus();
            // The referrer is encoded as a whole, so its inner '=' and '&' stay part of that one
            // value instead of splitting the store link into more parameters.
            engine().application().OpenURL(
                "market://details?id=" + pkg +
                "&referrer=" + urlEncode("utm_source=" + ReferrerSource + "&utm_medium=" + ReferrerMedium));
        }
        return;
    }
    AdController* ads = AdController::instance.get();
    if (!ads) {
        // No network controller (the start scene was skipped): nothing is ready.
        ShowToast("Video not ready to display, check Internet..!");
        engine().log().trace("BWK TryShowIronSource_RewardVideo_OrAnythingElse NoAds");
        return;
    }
    int r = 0;
    switch (code) {
        case 1:
            r = ads->TryShowIronSource_RewardVideo_OrAnythingElse();
            break;
        case 2:
            r = ads->TryShowAdmob_RewardBasedVideo_OrAnythingElse();
            break;
        case 3:
            r = ads->TryShowUnity_RewardedVideoAd_OrAnythingElse();
            break;
        default:
            return;
    }
    // Unlike interstitials, the rotation stays put when no video was available, so the next
    // request starts with the same network. With {1, 3}, a started video moves position 0 to 1,
    // and the next one back to 0.
    if (r == -1) return;
    currentRewardedVind = (currentRewardedVind + 1) % static_cast<int>(RewardedVRotationType.size());
}

void AdManager::VideoWatchedSuccessfully(bool _isRewarded) { StartRoutine(delayCallCallBack(_isRewarded)); }

// Waiting a frame means the requester's callback never runs inside its own request or inside the
// network's notification. With no callback waiting, the result goes to CallbacksController as the
// default reward.
bw::Routine AdManager::delayCallCallBack(bool isRewarded) {
    co_await bw::NextFrame();
    if (RewardSuccessEvent) {
        // Taken out first, so that a callback that asks for another video keeps the new request.
        RewardVideoCallback cb = std::move(RewardSuccessEvent);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
        // the test above relies on empty meaning that nobody waits.
        RewardSuccessEvent = nullptr;
        cb(isRewarded);
    } else if (CallbacksController::instance) {
        CallbacksController::instance->VideoRewardCallback(isRewarded);
    }
}

// --- Offers, rating and sharing -----------------------------------------------------------------

void AdManager::offerPage(bool levels, bool discount) {
    if (levels) {
        if (!LevelsInAppPage::instance) return;
        // Set before Open, so the page already has the right kind of offer when it opens.
        LevelsInAppPage::instance->IsShowDiscountPop = discount;
        LevelsInAppPage::instance->Open();
    } else {
        if (!UpgradesInAppPage::instance) return;
        UpgradesInAppPage::instance->IsShowDiscountPop = discount;
        UpgradesInAppPage::instance->Open();
    }
}

// Counts visits separately for the upgrade page and the menu. The upgrade page offers by visit
// count, the menu by launch number or push, and at most once while IsUpgradeShownInMenu stays set.
void AdManager::CheckUpgradeInAppPopUp(PageType CurrentPage) {
    if (UpgradeUnlocked() == 1) return;
    SessionCount = PlayerPrefs::GetInt("SessionCount", 1);
    if (CurrentPage == PageType::Upgrade) {
        int n = PlayerPrefs::GetInt("UpgradePageNavigationCount", 0) + 1;
        PageNavigateCount = n;
        PlayerPrefs::SetInt("UpgradePageNavigationCount", n);
        // Entry 0 is the upgrade page's visit count. With the default 2, the second visit opens
        // the offer and the counter returns to 0, so the fourth visit opens it again.
        if (!UnlockPopIn_UP_LS.empty() && n == UnlockPopIn_UP_LS[0]) {
            offerPage(false, false);
            PlayerPrefs::SetInt("UpgradePageNavigationCount", 0);
        }
    } else if (CurrentPage == PageType::Menu) {
        if (IsUpgradeShownInMenu) return;
        int n = PlayerPrefs::GetInt("MenuPageNavigationCount", 0) + 1;
        PageNavigateCount = n;
        PlayerPrefs::SetInt("MenuPageNavigationCount", n);
        // The stored launch number is already raised by Start, so the default {2, 3} means the
        // second and third launches. A push opens the discount on any launch and is used up by it.
        if (IsOpenUpgradeDiscountFrmPush ||
            (!DiscountPopInMenu.empty() && contains(DiscountPopInMenu, SessionCount))) {
            offerPage(false, true);
            IsUpgradeShownInMenu = true;
            IsOpenUpgradeDiscountFrmPush = false;
        }
    }
    engine().log().trace("---CheckUpgradeInAppPopUp SessionCount=" + std::to_string(SessionCount) +
                         ":::pageNavigationCount=" + std::to_string(PageNavigateCount));
}

// The level counterpart of the check above. It shares the menu counter and IsUpgradeShownInMenu,
// so either offer blocks the other in the menu, but here the menu offer comes from a push only.
void AdManager::CheckLevelsInAppPopUp(PageType CurrentPage) {
    if (LevelsUnlocked() == 1) return;
    SessionCount = PlayerPrefs::GetInt("SessionCount", 1);
    if (CurrentPage == PageType::LvlSelection) {
        int n = PlayerPrefs::GetInt("LevelsPageNavigationCount", 0) + 1;
        PageNavigateCount = n;
        PlayerPrefs::SetInt("LevelsPageNavigationCount", n);
        // Entry 1 is the level page's visit count, hence the size test for two entries. With the
        // default 3, every third visit opens the offer.
        if (UnlockPopIn_UP_LS.size() >= 2 && n == UnlockPopIn_UP_LS[1]) {
            offerPage(true, false);
            PlayerPrefs::SetInt("LevelsPageNavigationCount", 0);
        }
    } else if (CurrentPage == PageType::Menu) {
        if (IsUpgradeShownInMenu) return;
        int n = PlayerPrefs::GetInt("MenuPageNavigationCount", 0) + 1;
        PageNavigateCount = n;
        PlayerPrefs::SetInt("MenuPageNavigationCount", n);
        if (IsOpenLevelDiscountFrmPush) {
            offerPage(true, true);
            IsOpenLevelDiscountFrmPush = false;
            IsUpgradeShownInMenu = true;
        }
    }
    engine().log().trace("---CheckLevelsInAppPopUp SessionCount=" + std::to_string(SessionCount) +
                         ":::pageNavigationCount=" + std::to_string(PageNavigateCount));
}

// Schedules at most one page, rating before sharing; a level in both lists leads to sharing only
// after the rating mark is no longer "false". True means a page was scheduled, not that it has
// opened.
bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
    engine().log().trace("CheckAndDisplayPopUp" +
                         (RatingPopInLevels.empty() ? std::string() : std::to_string(RatingPopInLevels[0])) +
                         " LvlNo=" + std::to_string(LvlNo));
    if (contains(RatingPopInLevels, LvlNo) && PlayerPrefs::GetString("IsRated", "false") == "false") {
        Invoke("ShowRatePopUp", PopUpDelayTime);
        return true;
    }
    if (contains(SharingPopInLevels, LvlNo) && PlayerPrefs::GetString("IsFBShared", "false") == "false") {
        Invoke("ShowSharePopUp", PopUpDelayTime);
        return true;
    }
    return false;
}

void AdManager::ShowRatePopUp() {
    if (RatePage::instance) RatePage::instance->Open();
}

void AdManager::ShowSharePopUp() {
    if (SharePage::instance) SharePage::instance->Open();
}

bw::Routine AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
    co_await bw::Wait(waitTime);
    // Looked up after the wait, so the coins go to the controller that exists at that moment;
    // without one they are not paid.
    if (CallbacksController::instance)
        CallbacksController::instance->AddCoins(coins, TypeofDesc, RewardType::Coins);
}

void AdManager::BuyItem(int index, bool IsNonConsumable, bw::SceneObject* BuyBtn) {
    if (InAppController* store = InAppController::instance())
        store->BuyProductID(index, IsNonConsumable, BuyBtn);
}

void AdManager::newShare() {
    ExitPopUp::setExpectedFocus();
    bstools::Share2020(ShareUrl, "Invite Friends To Join");
    RemoteValues::fireShare();
}

void AdManager::newShareWithMessage(const std::string& myTextt) {
    ExitPopUp::setExpectedFocus();
    bstools::Share2020(ShareUrl, myTextt + "\n" + ShareUrl);
    RemoteValues::fireShare();
}

// Shares through newShare and pays 2 s after the request; zero or a negative amount pays nothing.
void AdManager::FacebookShare(int rewardCoins) {
    ExitPopUp::setExpectedFocus();
    if (rewardCoins > 0) StartRoutine(AddCoinsWithDelay(2.0f, rewardCoins, RewardDescType::Sharing));
    newShare();
}

void AdManager::ShareIT() {
    // The web-view activity's share exists only on the phone; the desktop shares through newShare.
    engine().log().error("ShareIT: no web-view activity on this platform");
}

namespace {
// Shared by the four social buttons: opens the link, records the visit under the service's own
// key, and pays a positive reward after 2 s. The key is only written here, so the caller decides
// through rewardCoins whether a visit pays.
void socialVisit(AdManager& ads, const std::string& link, const char* key, int rewardCoins) {
    ExitPopUp::setExpectedFocus();
    ads.engine().application().OpenURL(link);
    PlayerPrefs::SetString(key, "true");
    if (rewardCoins > 0) ads.StartRoutine(ads.AddCoinsWithDelay(2.0f, rewardCoins, RewardDescType::Sharing));
}
}  // namespace

void AdManager::YoutubeSubscribe(int rewardCoins) {
    socialVisit(*this, YoutubeLink, "YoutubeUsed", rewardCoins);
}
void AdManager::TwitterFollow(int rewardCoins) {
    socialVisit(*this, TwitterLink, "TwitterUsed", rewardCoins);
}
void AdManager::FBLike(int rewardCoins) { socialVisit(*this, FacebookLink, "FacebookUsed", rewardCoins); }
void AdManager::InstagramFollow(int rewardCoins) {
    socialVisit(*this, InstagramLink, "InstagramUsed", rewardCoins);
}

void AdManager::ShowSocialBtns() {
    if (SocialBtnsController::instance) SocialBtnsController::instance->Open();
}
void AdManager::HideSocialBtns() {
    if (SocialBtnsController::instance) SocialBtnsController::instance->Close();
}

void AdManager::GoToPush() { engine().LoadScene("PushController"); }

// Static, so it works without an orchestrator instance; it reaches the interface through
// EngineSlot and falls back to the trace when there is no engine or no UI system.
void AdManager::ShowToast(const std::string& msg) {
    bw::Engine* engine = EngineSlot::current;
    if (bw::UISystem* ui = engine ? engine->system<bw::UISystem>() : nullptr) {
        ui->showToast(msg);
        return;
    }
    EngineSlot::trace("Toast=" + msg);
}

// --- Start-up: the loading screen and the menu-load latch ------------------------------------------

void AdManager::OnEnable() {
    // Id 0 means not subscribed, which keeps a second enable from adding a second listener.
    if (sceneLoadedListener_ == 0)
        sceneLoadedListener_ = engine().addSceneLoadedListener(
            [this](const std::string& name, int buildIndex) { onSceneLoaded(name, buildIndex); });
}

void AdManager::OnDisable() {
    // The listener captures this, so it must be removed before the object goes away. Clearing the
    // id lets the next enable subscribe again.
    if (sceneLoadedListener_ != 0) engine().removeSceneLoadedListener(sceneLoadedListener_);
    sceneLoadedListener_ = 0;
}

void AdManager::Start() {
    if (!PlayerPrefs::HasKey("IsGotWelcomeGift")) {
        // Stored before the page opens, so the gift page is offered on one launch only, even if
        // the game is closed while it is showing.
        PlayerPrefs::SetString("IsGotWelcomeGift", "true");
        if (WelcomeGiftPage::instance) WelcomeGiftPage::instance->Open();
    }
    Invoke("OpenMenuSceneQuick", kMenuLoadAfter);
    // The member keeps the count before this launch while the stored value includes it: on the
    // first launch 0 and 1. The offer checks read the stored value again, so they see 1.
    SessionCount = PlayerPrefs::GetInt("SessionCount", 0);
    PlayerPrefs::SetInt("SessionCount", SessionCount + 1);
    gameObject()->setName("AdManager");
    RemoteValues::fireAnyEvent("game_start");
}

void AdManager::Update() {
    if (nowMenuCanLoad != 1) return;
    // Leaving 1 before the load starts keeps the next frame from starting a second one, and 100
    // also makes later calls of OpenMenuSceneQuick do nothing.
    nowMenuCanLoad = 100;
    engine().LoadSceneAsync(kMenuSceneIndex);
}

void AdManager::OpenMenuSceneQuick() {
    // Both the timer and the remote configuration may call this; the first one wins because only 0
    // changes. The load itself waits for the next Update.
    if (nowMenuCanLoad == 0) nowMenuCanLoad = 1;
}

void AdManager::onSceneLoaded(const std::string& name, int buildIndex) {
    engine().log().trace("OnSceneLoaded: " + name + " mode=Single");
    // Runs for every loaded scene, but only the menu's index hides the loading screen; a scene
    // loaded earlier leaves it up.
    if (buildIndex == kMenuSceneIndex && Loading) Loading->SetActive(false);
}
